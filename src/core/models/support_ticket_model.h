#pragma once
#include "utils/dates.h"
#include "utils/json.h"
#include <QString>
#include <optional>

// One support ticket as the ticket list gives it.
struct SupportTicketModel
{
    std::optional<qint64> id;
    std::optional<QString> service; // the title of the ticket's service
    std::optional<QString> subject;
    std::optional<QString> body;
    std::optional<QString> lastPersonToInterveneFirstName;
    std::optional<QString> lastPersonToInterveneLastName;
    std::optional<DateTime> lastTicketReply; // when the last reply was written
    std::optional<DateTime> createdAt;
    std::optional<QString> status; // "Opened" / "Closed", any case

    // Throws when a member (or the "service", "lastTicketReply" or its "user" object) holds
    // another JSON type than the one it is read as, or a date text does not parse.
    static SupportTicketModel fromJson(const Json &json);
    // A flat object, not the shape fromJson reads: "id", "service", "subject", "body",
    // "lastPersonToInterveneFirstName", "lastPersonToInterveneLastName", "lastTicketReply",
    // "createdAt", "status". Date-times are written with Dates::toText (JSON has no date-time
    // type; the text reads back to the same instant).
    Json toJson() const;

    // The status counts as open when it reads "OPENED" once upper-cased.
    bool isOpen() const { return status && status->toUpper() == u"OPENED"; }
};

// One reply of a ticket's correspondence.
struct SupportTicketReplyModel
{
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> type; // "Management" marks a reply by staff
    std::optional<QString> reply;
    std::optional<DateTime> createdAt;

    static SupportTicketReplyModel fromJson(const Json &json);
    // "firstName", "lastName", "type", "reply", "createdAt", flat.
    Json toJson() const;

    bool isByManagement() const { return type && *type == u"Management"; }
};

// A service (category) a ticket can be filed under. Its id is a text.
struct SupportTicketServiceModel
{
    std::optional<QString> id;
    std::optional<QString> title;

    static SupportTicketServiceModel fromJson(const Json &json);
    Json toJson() const;
};
