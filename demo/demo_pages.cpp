/*
 * Answers the demo server's requests for browser pages and media files. addPageRoutes registers
 * the handlers; one that concerns a content looks it up by id, builds a body with a page function,
 * and htmlPage wraps that in the shared layout. Media requests take another path: an uploaded file
 * is answered from memory, anything else is read from the media directory through serveRange,
 * which lets a download resume.
 */
#include "demo_pages.h"
#include "demo_data.h"
#include "demo_server.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QLocale>
#include <QUrl>

namespace demo {

// The title is escaped here but body is inserted as markup, so callers must escape the values they
// put into it. Both go in through a single arg() call, which replaces the markers in one pass;
// with two chained calls a "%2" inside the title would be taken for a marker.
QByteArray htmlPage(const QString &title, const QString &body)
{
    return QString(R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>%1</title>
<style>
body { font-family: sans-serif; margin: 0; background: #f4f6fa; color: #1d2433; }
header { background: #1E5AA8; color: white; padding: 14px 20px; font-size: 20px; }
main { padding: 20px; max-width: 900px; margin: auto; }
.card { background: white; border-radius: 8px; padding: 16px; margin-bottom: 16px; box-shadow: 0 1px 3px #0002; }
button { background: #1E5AA8; color: white; border: 0; border-radius: 6px; padding: 10px 18px; font-size: 15px; }
video, iframe, embed { width: 100%; border: 0; background: black; }
</style></head>
<body><header>%1</header><main>%2</main></body></html>
)")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

QByteArray videoPage(const QString &title, const QString &videoUrl)
{
    return htmlPage(title,
                    QString(R"(<div class="card"><video controls autoplay playsinline src="%1"></video>
<p>Demo lecture recording. The player reports nothing; the in-app player sends playback logs.</p></div>)")
                        .arg(videoUrl.toHtmlEscaped()));
}

// Both variants are fixed. Submitting the attempt form sends nothing: the handler reveals the
// hidden paragraph and returns false, which keeps the browser on the page.
QByteArray examPage(const QString &title, bool attempt)
{
    if (attempt)
        return htmlPage(title,
                        R"(<form class="card" onsubmit="document.getElementById('done').hidden=false;return false;">
<p><b>1.</b> Solve 2x + 3 = 11.</p>
<label><input type="radio" name="q1"> x = 3</label><br><label><input type="radio" name="q1"> x = 4</label><br>
<label><input type="radio" name="q1"> x = 7</label>
<p><b>2.</b> What is the slope of y = 5x - 2?</p><input name="q2" placeholder="Your answer">
<p><button type="submit">Submit answers</button></p>
<p id="done" hidden>Your answers were recorded. You may close this page.</p></form>)");
    return htmlPage(title, R"(<div class="card"><h3>Your results</h3>
<table><tr><td>Score</td><td><b>8 / 10</b></td></tr><tr><td>Rank</td><td>4 of 27</td></tr>
<tr><td>Time taken</td><td>14 min</td></tr></table></div>)");
}

QByteArray materialPage(const QString &title)
{
    return htmlPage(title, R"(<article class="card"><h2>Practice makes progress</h2>
<p>Work through each problem on paper before checking the answer key.</p>
<ol><li>Solve 3x - 7 = 14.</li><li>Find the line through (1, 2) and (3, 8).</li>
<li>Factor x&sup2; + 5x + 6.</li></ol></article>)");
}

QByteArray meetingPage(const QString &title, const QString &password)
{
    return htmlPage(title,
                    QString(R"(<div class="card"><h3>Waiting for the host</h3>
<p>This demo meeting room stands in for the video meeting service.</p>
<p>Meeting password: <b>%1</b></p><button onclick="this.textContent='Joined'">Join with computer audio</button></div>)")
                        .arg(password.isEmpty() ? QString("none") : password.toHtmlEscaped()));
}

// The document at source is not opened; the text is the same for any address, and source appears
// just as the link.
QByteArray officeViewerPage(const QString &source)
{
    return htmlPage("Document viewer",
                    QString(R"(<div class="card"><h2>Course syllabus</h2>
<p>Week 1: Linear equations. Week 2: Graphing lines. Week 3: Quadratics. Week 4: Review and midterm.</p>
<p>Assessment: quizzes 30%%, midterm 30%%, final project 40%%.</p></div>
<p>Source: <a href="%1">%1</a></p>)")
                        .arg(source.toHtmlEscaped()));
}

QByteArray pdfViewerPage(const QString &pdfUrl)
{
    return htmlPage(
        "PDF viewer",
        QString(R"(<embed src="%1" type="application/pdf" style="height: 80vh">)").arg(pdfUrl.toHtmlEscaped()));
}

QByteArray privacyPage()
{
    return htmlPage("Privacy policy", R"(<div class="card"><p>Quillbrook Academy keeps your name, e-mail address,
phone number and course progress to run your courses. This is a demo server: nothing leaves this computer.</p></div>)");
}

// Goes by the part after the last dot, in lower case, so "PHOTO.JPG" gives image/jpeg. An unknown
// or missing extension falls back to a generic binary type.
QByteArray mimeTypeFor(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const QHash<QString, QByteArray> types = {
        {"webm", "video/webm"},
        {"mp4", "video/mp4"},
        {"m4s", "video/iso.segment"},
        {"mpd", "application/dash+xml"},
        {"m3u8", "application/vnd.apple.mpegurl"},
        {"ts", "video/mp2t"},
        {"pdf", "application/pdf"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"}};
    return types.value(ext, "application/octet-stream");
}

namespace {
// A media file as a file server sends it: validators (ETag, Last-Modified), the whole file's
// checksum (Repr-Digest), and one byte range ("bytes=N-" or "bytes=N-M") when asked for under the
// current validator (If-Range), so an interrupted download can continue.
void serveRange(const DemoServer::Call &call, QFile &f, DemoServer::Reply &reply)
{
    const QFileInfo info(f);
    const qint64 total = info.size();
    const QDateTime modified = info.lastModified().toUTC();
    // Size and modification time in hexadecimal, inside the quotes an ETag requires; a size of
    // 1000 gives "3e8-...". Either one changing makes a new validator.
    const QByteArray etag =
        "\"" + QByteArray::number(total, 16) + "-" + QByteArray::number(modified.toMSecsSinceEpoch(), 16) + "\"";
    const QByteArray lastModified =
        QLocale::c().toString(modified, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
    // Checksums of the files already read, by path and validator.
    static QHash<QString, QPair<QByteArray, QByteArray>> digests;
    // The digest is computed again only when the validator has changed, so repeated range requests
    // don't hash a large file each time. addData() reads from the current position to the end, so
    // f must arrive freshly opened.
    auto &digest = digests[info.absoluteFilePath()];
    if (digest.first != etag) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&f);
        digest = {etag, hash.result().toBase64()};
    }
    reply.headers = {{"Accept-Ranges", "bytes"},
                     {"ETag", etag},
                     {"Last-Modified", lastModified},
                     {"Repr-Digest", "sha-256=:" + digest.second + ":"}};
    const QByteArray range = call.header("Range").trimmed();
    const QByteArray ifRange = call.header("If-Range").trimmed();
    // Without If-Range the range counts as wanted. If the validator sent matches neither header,
    // the file has changed since, and the whole of it is sent so that old and new bytes are not
    // joined.
    const bool current = ifRange.isEmpty() || ifRange == etag || ifRange == lastModified;
    qint64 first = 0, last = total - 1;
    bool partial = false;
    // For 1000 bytes, "bytes=200-" gives 200 to 999, and an end past the file is cut to 999.
    // Several ranges, a suffix form such as "bytes=-500" or an unreadable number leave partial
    // false, and the whole file is sent.
    if (range.startsWith("bytes=") && !range.contains(',') && current) {
        const QList<QByteArray> bounds = range.mid(6).split('-');
        bool okFirst = false, okLast = true;
        first = bounds.value(0).toLongLong(&okFirst);
        if (!bounds.value(1).isEmpty())
            last = std::min(total - 1, bounds.value(1).toLongLong(&okLast));
        partial = okFirst && okLast && bounds.size() == 2;
        // A well-formed range that selects nothing, such as "bytes=1000-" of 1000 bytes, gets 416
        // and the real size, with no body.
        if (partial && (first >= total || first > last)) {
            reply.status = 416;
            reply.headers.append({"Content-Range", "bytes */" + QByteArray::number(total)});
            return;
        }
    }
    if (!partial) {
        // Hashing may have left the position at the end, so rewind before reading.
        f.seek(0);
        reply.body = f.readAll();
        return;
    }
    // Both bounds are inclusive, hence the + 1: 200 to 999 is 800 bytes. Repr-Digest still covers
    // the whole file.
    f.seek(first);
    reply.body = f.read(last - first + 1);
    reply.status = 206;
    reply.headers.append(
        {"Content-Range",
         "bytes " + QByteArray::number(first) + "-" + QByteArray::number(last) + "/" + QByteArray::number(total)});
}
} // namespace

void DemoServer::addPageRoutes()
{
    using M = QHttpServerRequest::Method;
    // The route handlers outlive this method, so they must capture these local helpers by value; a
    // reference would dangle.
    auto html = [](const QByteArray &page) {
        Reply r;
        r.mime = "text/html; charset=utf-8";
        r.body = page;
        return r;
    };
    // The explicit return type makes this a reference into contents instead of a copy. Text that
    // is not a number fails through ok and ends in the same 404 as an unknown id.
    auto content = [this](const QString &id) -> const Content & {
        bool ok = false;
        const auto it = m_data->contents.constFind(id.toInt(&ok));
        if (!ok || it == m_data->contents.constEnd())
            throw ApiError{404, 1004, "No content with the id " + id + "."};
        return *it;
    };
    on(M::Get, "/pages/video/<arg>", Access::Open,
       [=, this](Call &c) { return html(videoPage(content(c.arg).title, m_base + "/media/video.webm")); });
    on(M::Get, "/pages/exam/<arg>", Access::Open,
       [=](Call &c) { return html(examPage(content(c.arg).title, c.query("mode") != "report")); });
    on(M::Get, "/pages/material/<arg>", Access::Open,
       [=](Call &c) { return html(materialPage(content(c.arg).title)); });
    on(M::Get, "/pages/meeting/<arg>", Access::Open,
       [=](Call &c) { return html(meetingPage(content(c.arg).title, c.query("pwd"))); });
    on(M::Get, "/pages/privacy", Access::Open, [=](Call &) { return html(privacyPage()); });
    on(M::Get, "/pages/update", Access::Open, [=](Call &) {
        return html(htmlPage("Update", "<div class=\"card\">You already have the latest demo build.</div>"));
    });
    on(M::Get, "/op/embed.aspx", Access::Open, [=](Call &c) { return html(officeViewerPage(c.query("src"))); });
    on(M::Get, "/pdf_application/web/viewer.html", Access::Open,
       [=](Call &c) { return html(pdfViewerPage(c.query("pdfUrl"))); });

    // The address document of a Premium video: its DASH and HLS renditions. Players fetch it bare.
    on(M::Get, "/stream/<arg>", Access::Open, [=, this](Call &c) {
        const Content &video = content(c.arg);
        if (video.type != "RecordedVideos")
            throw ApiError{404, 1004, "No video with the id " + c.arg + "."};
        return envelope({{"dashMaster", s(m_base + "/media/stream/dash/master.mpd")},
                         {"hlsMaster", s(m_base + "/media/stream/hls/master.m3u8")}});
    });

    // Generated media and uploaded pictures. The rest of the path may hold several segments.
    m_http.route("/media/<arg>", M::Get, [this](const QUrl &path, const QHttpServerRequest &request) {
        const Reply r = dispatch(request, path.path(), Access::Open, [this](Call &c) {
            Reply file;
            const QStringList parts = c.arg.split('/');
            // Expects uploads/<id>/<name>; the name in the address is not compared, as the type
            // comes from the stored name. contains() must come first, because operator[] would
            // insert an empty upload for an unknown id.
            if (parts.size() == 3 && parts[0] == "uploads" && m_data->uploads.contains(parts[1])) {
                const Upload &u = m_data->uploads[parts[1]];
                file.mime = mimeTypeFor(u.name);
                file.body = u.bytes;
                return file;
            }
            const QString root = QDir(m_settings.mediaDir).absolutePath();
            // cleanPath resolves ".." before the prefix test, so a path that climbs out of the
            // root gets a 404. The added "/" matters: with root /srv/media, /srv/media-old/a.png
            // would otherwise pass.
            const QString full = QDir::cleanPath(root + "/" + c.arg);
            QFile f(full);
            if (!full.startsWith(root + "/") || !QFileInfo(full).isFile() || !f.open(QIODevice::ReadOnly))
                throw ApiError{404, 1004, "No media file " + c.arg + " (run demo/generate-media)."};
            file.mime = mimeTypeFor(full);
            serveRange(c, f, file);
            return file;
        });
        // The status and headers have to be carried over by hand, or a 206 or 416 from serveRange
        // would lose its Content-Range.
        QHttpServerResponse response(r.mime, r.body, QHttpServerResponse::StatusCode(r.status));
        for (const auto &[name, value] : r.headers)
            response.addHeader(name, value);
        return response;
    });
}

} // namespace demo
