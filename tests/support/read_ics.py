#!/usr/bin/python3
"""Reads a calendar file with the icalendar package and prints what it holds as JSON: the
calendar's properties and, per event, its UID, SEQUENCE, SUMMARY, URL and its times (ISO 8601,
"utc": whether both carry the UTC zone). A file the reader refuses exits 1 with its message."""
import datetime
import json
import sys

import icalendar


def when(value):
    if value is None:
        return None
    dt = value.dt
    return {"iso": dt.isoformat(), "utc": isinstance(dt, datetime.datetime) and dt.utcoffset() == datetime.timedelta(0)
            and str(dt.tzinfo) == "UTC"}


def main(path):
    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    events = []
    for event in calendar.walk("VEVENT"):
        events.append({
            "uid": str(event.get("UID")),
            "sequence": int(event.get("SEQUENCE", -1)),
            "summary": str(event.get("SUMMARY", "")),
            "url": str(event["URL"]) if "URL" in event else None,
            "start": when(event.get("DTSTART")),
            "end": when(event.get("DTEND")),
            "stamp": when(event.get("DTSTAMP")),
        })
    print(json.dumps({
        "prodid": str(calendar.get("PRODID", "")),
        "version": str(calendar.get("VERSION", "")),
        "calscale": str(calendar.get("CALSCALE", "")),
        "method": str(calendar.get("METHOD", "")),
        "events": events,
    }))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except Exception as error:  # the reader's refusal is the test's failure message
        print(error, file=sys.stderr)
        sys.exit(1)
