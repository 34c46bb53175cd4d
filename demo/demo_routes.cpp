// The JSON endpoints the app calls, grouped as the app uses them.
#include "demo_data.h"
#include "demo_server.h"
#include <QHttpServerRequest>
#include <QUrlQuery>

namespace demo {

using M = QHttpServerRequest::Method;
using A = DemoServer::Access;
using Call = DemoServer::Call;

namespace {
// Body check shared by the handlers that expect a JSON object. Anything else, such as a list, a
// number or null, ends the request with code 1001, so callers can go straight on to look up
// members.
Json objectBody(const Call &c)
{
    Json b = c.json();
    if (!b.is_object())
        throw ApiError{400, 1001, "The request body must be a JSON object."};
    return b;
}

// Missing, null, non-string and empty members all fail with code 1002, and the error names the key
// under "field". Numbers are not converted: "12" passes, 12 does not. The text is returned
// untrimmed, so a single space counts as present.
QString requiredText(const Json &body, const char *key)
{
    auto it = body.find(key);
    if (it == body.end() || !it->is_string() || it->get<std::string>().empty())
        throw ApiError{400, 1002, QString("The member \"%1\" is missing or not a text.").arg(key), {{"field", key}}};
    return q(it->get<std::string>());
}

// Shows a secret on the console without giving it away.
QString masked(const QString &secret)
{
    return secret.left(4) + "...";
}

// The header is upper-cased first, so "Android" and "ANDROID" give the same result. Every other
// value, including a missing header, falls through to "desktop_web".
QString platformOf(const Call &c)
{
    const QByteArray p = c.header("Platform").toUpper();
    return p == "ANDROID" ? "android" : p == "IOS" ? "ios" : "desktop_web";
}

// Text that is not a number gets the same kind of 404 as an id that does not exist. Values beyond
// the int range also fail here, for example "3000000000".
int parseId(const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok)
        throw ApiError{404, 1004, "Not found: " + text};
    return id;
}
} // namespace

// Recovery is a three-step chain held in m_data: VerificationCode stores a code under an id,
// verify swaps that id and code for a token in resetTokens, and resetpassword spends the token.
// Sign-in is separate and creates the sessions that token/regenerate later extends.
void DemoServer::addAuthRoutes()
{
    // The checks run in a fixed order: credentials, e-mail, phone, then device limit. Each has its
    // own error code, and nothing is stored until all of them pass, so a refused sign-in leaves no
    // device or session behind.
    on(M::Post, "/user/login", A::System, [this](Call &c) {
        const Json b = objectBody(c);
        const QString login = requiredText(b, "Username"), password = requiredText(b, "Password");
        User *u = m_data->userByLogin(login);
        if (!u || u->password != password)
            throw ApiError{400, 100, "Invalid username or password."};
        if (!u->emailVerified)
            throw ApiError{400, 149, "Please verify your e-mail address to sign in.", {{"email", s(u->email)}}};
        if (!u->phoneVerified)
            throw ApiError{400, 150, "Please verify your phone number to sign in.", {{"phone", s(u->phone)}}};
        // A token returned by an earlier sign-in identifies a device already on the account. An
        // empty header matches nothing and leads to a new device.
        const QString sentDevice = QString::fromUtf8(c.header("DeviceToken"));
        Device *device = nullptr;
        const QList<Device *> own = m_data->devicesOf(u->id);
        for (Device *d : own)
            if (!sentDevice.isEmpty() && d->token == sentDevice)
                device = d;
        if (!device) {
            // A limit of zero or less means no limit. With a limit of 2 and two devices on the
            // account, a third device gets code 102, while a sign-in from either known device
            // skips this branch and still works.
            if (u->deviceLimit > 0 && own.size() >= u->deviceLimit)
                throw ApiError{
                    400, 102, "You have reached your maximum number of devices.", {{"deviceLimit", u->deviceLimit}}};
            // nextId is one counter shared by devices, verifications, uploads and form
            // submissions. It is incremented before use, so these ids do not repeat across the
            // four kinds.
            const QString id = QString::number(++m_data->nextId);
            m_data->devices << Device{
                id, u->id,         "Unknown",          QString::fromUtf8(c.header("User-Agent")).left(40),
                "", platformOf(c), "dev-" + newToken()};
            // Appending can move the list's elements, so the pointer is taken from the list
            // afterwards and the pointers in own are not used again.
            device = &m_data->devices.last();
        }
        const QString token = newToken();
        // The expiry is an absolute time in milliseconds since the epoch: a lifetime of 60000 ends
        // one minute from now. Other sessions of the same user stay in the map.
        m_data->sessions.insert(token, {u->id, QDateTime::currentMSecsSinceEpoch() + m_settings.tokenLifetimeMs});
        say(QString("Signed in %1 (user %2) on device %3, session %4")
                .arg(u->username, u->id, device->id, masked(token)));
        return payload({{"token", s(token)}, {"deviceToken", s(device->token)}, {"user", m_data->userJson(*u, false)}});
    });

    // The old token comes from its own header, and this handler tests only that it is in the map,
    // not its expiry time. The old entry is kept beside the new one.
    on(M::Get, "/token/regenerate", A::System, [this](Call &c) {
        const QString old = QString::fromUtf8(c.header("OldUserAuthenticationToken"));
        const auto it = m_data->sessions.constFind(old);
        if (old.isEmpty() || it == m_data->sessions.constEnd())
            throw ApiError{401, 1012, "Unknown session token."};
        const QString token = newToken();
        // The user id is read through the iterator while the arguments are built, before insert
        // changes the container and may invalidate that iterator.
        m_data->sessions.insert(token, {it->userId, QDateTime::currentMSecsSinceEpoch() + m_settings.tokenLifetimeMs});
        say(QString("Session %1 renewed as %2").arg(masked(old), masked(token)));
        return payload({{"token", s(token)}});
    });

    on(M::Get, "/user/VerificationCode", A::System, [this](Call &c) {
        const QString type = c.query("Type"), email = c.query("Email"), phone = c.query("Phone");
        // A user verification accepts an e-mail address or a phone number, but a forgotten
        // password needs the e-mail address. Type=forgotpassword with only Phone is therefore
        // refused.
        if ((type != "userverification" && type != "forgotpassword") || (email.isEmpty() && phone.isEmpty())
            || (type == "forgotpassword" && email.isEmpty()))
            throw ApiError{400, 1002, "Type and Email (or Phone) are required.", {{"field", "Type"}}};
        // When both are given the e-mail address wins, and the stored channel below follows the
        // same rule. The two must agree, because the channel later decides which flag is set.
        const QString address = email.isEmpty() ? phone : email;
        User *u = m_data->userByLogin(address);
        if (!u)
            throw ApiError{404, 1020, "No account was found for " + address + "."};
        const QString id = "vf-" + QString::number(++m_data->nextId);
        const QString code = newCode();
        m_data->verifications.insert(id, {id, code, type, u->id, email.isEmpty() ? "phone" : "email"});
        say(QString("Verification code for %1 (%2): %3").arg(address, type, code));
        // The reply holds only the id. The code itself goes out through the console message above,
        // and the client must send both back to verify.
        return payload({{"verificationID", s(id)}});
    });

    on(M::Post, "/user/verificationcode/verify", A::System, [this](Call &c) {
        const Json b = objectBody(c);
        const QString id = requiredText(b, "verificationID"), code = requiredText(b, "verificationToken");
        if (!m_data->verifications.contains(id))
            throw ApiError{404, 1021, "This verification has expired. Please ask for a new code."};
        // This is a copy, because the entry is removed below while its user, purpose and channel
        // are still needed.
        const Verification v = m_data->verifications.value(id);
        // A wrong code leaves the entry in place, so the same id can be tried again. A correct one
        // removes it, and repeating the request then gives the 404 above.
        if (v.code != code)
            throw ApiError{400, 1022, "The code is not correct."};
        m_data->verifications.remove(id);
        User *u = m_data->userById(v.userId);
        // Only a user verification changes the account, and only for the channel the code was
        // requested on. An account that needs both checks goes through this twice before login
        // accepts it.
        if (v.purpose == "userverification")
            (v.channel == "email" ? u->emailVerified : u->phoneVerified) = true;
        const QString token = "rs-" + newToken();
        m_data->resetTokens.insert(token, v.userId);
        say(QString("Code accepted for user %1 (%2)").arg(v.userId, v.purpose));
        return payload({{"token", s(token)}});
    });

    // The member called verificationID here carries the token returned by the verify step, the one
    // starting with "rs-", not the "vf-" id from the first step.
    on(M::Post, "/user/verificationcode/resetpassword", A::System, [this](Call &c) {
        const Json b = objectBody(c);
        const QString token = requiredText(b, "verificationID"), password = requiredText(b, "resetPassword");
        if (!m_data->resetTokens.contains(token))
            throw ApiError{400, 1023, "This password reset link is no longer valid."};
        // take removes the token as it reads it, so each token changes a password once. The
        // contains check has to come first, since take returns an empty value for an unknown key.
        m_data->userById(m_data->resetTokens.take(token))->password = password;
        return payload({{"message", "Your password has been changed."}});
    });

    // The account is found by the Username query value instead of a session, so a user refused at
    // login with code 102 can still list devices and pick one to remove.
    on(M::Get, "/devices", A::System, [this](Call &c) {
        User *u = m_data->userByLogin(c.query("Username"));
        if (!u)
            throw ApiError{404, 1024, "No account was found for this user name."};
        Json list = Json::array();
        for (const Device *d : m_data->devicesOf(u->id))
            list.push_back(m_data->deviceJson(*d));
        return payload(list);
    });

    on(M::Post, "/device/reset", A::System, [this](Call &c) {
        const Json b = objectBody(c);
        const QString id = requiredText(b, "deviceID");
        User *u = m_data->userByLogin(requiredText(b, "username"));
        // The test of u in the loop condition makes an unknown user skip the loop and end in the
        // same 404 as an unknown device. An index is used because removeAt needs one.
        for (qsizetype i = 0; u && i < m_data->devices.size(); ++i) {
            Device &d = m_data->devices[i];
            if (d.id != id || d.userId != u->id)
                continue;
            if (d.refuseResetOnce) {
                // The flag is cleared before the throw, so the first reset of such a device fails
                // with code 137 and the next attempt removes it.
                d.refuseResetOnce = false;
                throw ApiError{400, 137, "A device was removed recently. Please try again later."};
            }
            say(QString("Device %1 removed from %2").arg(id, u->username));
            // d refers to an element of this list and must not be used after the removal.
            m_data->devices.removeAt(i);
            return payload({{"deviceID", s(id)}, {"removed", true}});
        }
        throw ApiError{404, 1025, "No such device on this account."};
    });
}

void DemoServer::addCatalogRoutes()
{
    // TenantInfo and Theme are JSON objects dumped to text, so the client has to parse them a
    // second time. Banners is the four-letter text "null", while FaviconPath is a real JSON null.
    on(M::Get, "/systemparameters", A::System, [this](Call &) {
        return payload({
            {"Banners", "null"},
            {"FaviconPath", nullptr},
            {"LogoPath", s(m_base + "/media/pictures/logo.png")},
            {"NextDeviceResetAfterMin", "60"},
            {"TenantInfo", Json{{"name", "Quillbrook Academy"}}.dump()},
            {"Theme", Json{{"PrimaryColor", "#1E5AA8"}, {"SecondaryColor", "#F2A900"}}.dump()},
            {"PrivacyPolicyUrl", s(m_base + "/pages/privacy")},
            {"AndroidAppVersion", s(m_settings.appVersion)},
            {"IOSAppVersion", s(m_settings.appVersion)},
            {"AndroidAppUpdateUrl", s(m_base + "/pages/update")},
            {"IOSAppUpdateUrl", s(m_base + "/pages/update")},
            {"SupportTicketsMenuLabel", "Help Desk"},
        });
    });

    on(M::Get, "/productvariant/<arg>", A::Session, [this](Call &c) {
        const Json course = m_data->courseById(c.arg);
        if (course.is_null())
            throw ApiError{404, 1004, "No course with the id " + c.arg + "."};
        return payload(course);
    });

    // This path also fits the pattern /content/<arg> registered below, whose parseId would answer
    // "upcoming" with a 404.
    on(M::Get, "/content/upcoming", A::Session, [this](Call &c) {
        auto when = [&](const char *key) {
            // YYYY-MM-DD HH:MM:SS.mmm in local time, maybe with three more digits.
            const QDateTime t = QDateTime::fromString(c.query(key).left(23), "yyyy-MM-dd HH:mm:ss.zzz");
            // A missing parameter arrives here as an invalid date too. The milliseconds are
            // required: "2024-03-05 10:00:00" fails, while "2024-03-05 10:00:00.123456" is cut to
            // ".123" and passes.
            if (!t.isValid())
                throw ApiError{400,
                               1002,
                               QString("%1 must be a date such as 2024-03-05 10:00:00.000.").arg(key),
                               {{"field", key}}};
            return t;
        };
        const QDateTime from = when("StartDate"), to = when("EndDate");
        QList<const Content *> found;
        for (const Content &content : m_data->contents)
            if (content.type == "LiveClass" && content.availableFrom <= to && content.availableTo >= from)
                found << &content;
        std::sort(found.begin(), found.end(), [](auto a, auto b) { return a->availableFrom < b->availableFrom; });
        Json list = Json::array();
        for (const Content *content : found)
            list.push_back(m_data->contentJson(*content, false));
        return payload(list);
    });

    on(M::Get, "/content/<arg>", A::Session, [this](Call &c) {
        const auto it = m_data->contents.constFind(parseId(c.arg));
        if (it == m_data->contents.constEnd())
            throw ApiError{404, 1004, "No content with the id " + c.arg + "."};
        Json content = m_data->contentJson(*it, true);
        const QString action = c.query("action");
        if (!action.isEmpty()) {
            // Actions exist only for exams, so even a known action on other content is refused.
            // Without an action the content is returned as it is.
            if (it->type != "Exam" || (action != "attempt_test" && action != "view_testwise_report"))
                throw ApiError{400, 1003, "Unknown action " + action + " for this content."};
            const QString mode = action == "attempt_test" ? "attempt" : "report";
            // Adds the page address to the reply only; the stored content is unchanged. For
            // content 12, attempt_test gives /pages/exam/12?mode=attempt and view_testwise_report
            // gives mode=report.
            content["data"]["redirectUrl"] = s(m_base + "/pages/exam/" + c.arg + "?mode=" + mode);
        }
        return payload(content);
    });

    on(M::Post, "/content/<arg>/playbacklog", A::System, [this](Call &c) {
        const Json b = objectBody(c);
        const QString playback = requiredText(b, "playbackID");
        // The position must be sent as text, "90" and not 90, whereas the ranges below must hold
        // integers.
        const QString second = requiredText(b, "currentPlaybackTimeInSeconds");
        const auto played = b.find("played");
        if (played == b.end() || !played->is_array())
            throw ApiError{400, 1002, "The member \"played\" must be a list of ranges.", {{"field", "played"}}};
        // [[0,30],[45,90]] passes and so does an empty list, while [0,30.5] or a range with three
        // members is refused. All ranges are checked before anything is stored.
        for (const Json &range : *played)
            if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer()
                || !range[1].is_number_integer())
                throw ApiError{
                    400, 1002, "Each played range must be [start, end] in whole seconds.", {{"field", "played"}}};
        Json entry = b;
        // The id from the path replaces a contentID the body may already hold.
        entry["contentID"] = s(c.arg);
        m_data->playbackLogs << entry;
        say(QString("Playback log for content %1 (%2): at %3 s, played %4")
                .arg(c.arg, playback, second, q(played->dump())));
        return payload({{"received", true}});
    });

    on(M::Post, "/LiveClassAttendance/Mark", A::System, [this](Call &c) {
        const Json b = c.json();
        if (!b.is_array() || b.empty())
            throw ApiError{400, 1001, "The body must be a non-empty list of attendance records."};
        // Records are stored one at a time as they pass. If the third one fails, the request ends
        // with an error and the first two remain in the attendance list.
        for (const Json &record : b) {
            if (!record.is_object())
                throw ApiError{400, 1001, "Each attendance record must be an object."};
            const QString content = requiredText(record, "contentID"), user = requiredText(record, "userID");
            // These two calls are made only for their checks; the returned text is not needed.
            requiredText(record, "status");
            requiredText(record, "timeIn");
            m_data->attendance << record;
            say(QString("Attendance: user %1 %2 in live class %3")
                    .arg(user, q(record["status"].get<std::string>()), content));
        }
        return payload({{"marked", b.size()}});
    });
}

void DemoServer::addAccountRoutes()
{
    on(M::Get, "/user/me", A::Session, [this](Call &c) { return payload(m_data->userJson(*c.user, true)); });

    on(M::Put, "/user/profile", A::Session, [this](Call &c) {
        const Json b = objectBody(c);
        // The id is optional, and null counts as absent. The contains test must come first,
        // because b is const and reading a missing key from a const object is not allowed.
        if (b.contains("id") && !b["id"].is_null() && b["id"] != s(c.user->id))
            throw ApiError{403, 1030, "You can only change your own profile."};
        // Null members leave the stored value alone: a picture-only save sends nulls for the rest.
        const std::pair<const char *, QString User::*> editable[] = {{"firstName", &User::firstName},
                                                                     {"lastName", &User::lastName},
                                                                     {"email", &User::email},
                                                                     {"mobile", &User::phone},
                                                                     {"city", &User::city},
                                                                     {"countryCode", &User::countryCode},
                                                                     {"profilePicture", &User::profilePicture},
                                                                     {"extraProperties", &User::extraProperties}};
        // Changes are made on a copy and written back after the loop, so a member of the wrong
        // type late in the table leaves the whole profile untouched. Members outside the table,
        // such as a password, are ignored, and an empty text does overwrite the stored value.
        User updated = *c.user;
        for (const auto &[key, member] : editable) {
            const auto it = b.find(key);
            if (it == b.end() || it->is_null())
                continue;
            if (!it->is_string())
                throw ApiError{400, 1002, QString("The member \"%1\" must be a text.").arg(key), {{"field", key}}};
            updated.*member = q(it->get<std::string>());
        }
        *c.user = updated;
        say(QString("Profile of %1 saved").arg(c.user->username));
        return payload(m_data->userJson(*c.user, false));
    });

    on(M::Get, "/user/<arg>", A::Session, [this](Call &c) {
        const User *u = m_data->userById(c.arg);
        if (!u)
            throw ApiError{404, 1004, "No user with the id " + c.arg + "."};
        return payload(m_data->userJson(*u, false));
    });

    on(M::Post, "/Form", A::Session, [this](Call &c) {
        Json forms = Json::array();
        // The form is offered for as long as formPending is set, which ends with a submission.
        // Other entities or events get an empty list, not an error.
        if (c.query("Entity") == "user" && c.query("Event") == "login" && c.user->formPending)
            forms.push_back(m_data->loginForm());
        return payload(forms);
    });

    on(M::Post, "/Form/Submission", A::Session, [this](Call &c) {
        const Json b = objectBody(c);
        const QString form = requiredText(b, "formID");
        if (form != m_data->loginForm()["id"].get<std::string>().c_str())
            throw ApiError{404, 1031, "No form with the id " + form + "."};
        // The answers arrive as JSON text inside the JSON body, so they need a second parse and
        // their own check for an object.
        const Json answers = parseRequestJson(requiredText(b, "data").toStdString());
        if (!answers.is_object())
            throw ApiError{400, 1002, "The member \"data\" must hold a JSON object.", {{"field", "data"}}};
        // Cleared only after all checks have passed, so a rejected submission leaves the form
        // pending.
        c.user->formPending = false;
        m_data->formSubmissions << Json{{"userID", s(c.user->id)}, {"formID", s(form)}, {"data", answers}};
        say(QString("Form %1 from %2: %3").arg(form, c.user->username, q(answers.dump())));
        return envelope(
            {{"payload", {{"submissionID", s("sub-" + QString::number(++m_data->nextId))}}}, {"status", "Success"}});
    });

    // Splits the body at each delimiter, takes the part named "file" as the upload and collects
    // the others as fields. The fields serve only the console message; the reply is the address
    // under which the upload is served.
    on(M::Post, "/file/upload", A::Session, [this](Call &c) {
        // multipart/form-data: find the "file" part and the text fields.
        const QByteArray type = c.header("Content-Type");
        const int at = type.indexOf("boundary=");
        if (at < 0)
            throw ApiError{400, 1040, "Expected a multipart/form-data body."};
        // The 9 is the length of "boundary=". The value may be quoted or followed by more
        // parameters, so both "XyZ" in quotes and XyZ; charset=utf-8 come down to XyZ.
        QByteArray boundary = type.mid(at + 9);
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
        const QByteArray delimiter = "--" + boundary.split(';').first().trimmed();
        const QByteArray body = c.request.body();
        QHash<QByteArray, QByteArray> fields;
        Upload file;
        qsizetype pos = body.indexOf(delimiter);
        while (pos >= 0) {
            const qsizetype start = pos + delimiter.size();
            // Two dashes straight after a delimiter mark the end of the body. If no further
            // delimiter follows, the body was cut short and its last part is dropped.
            if (body.mid(start, 2) == "--")
                break;
            const qsizetype next = body.indexOf(delimiter, start);
            if (next < 0)
                break;
            QByteArray part = body.mid(start, next - start);
            // The line break after the delimiter and the one before the next belong to the
            // framing. Just one is removed at each end, so a newline that ends the file itself is
            // kept.
            if (part.startsWith("\r\n"))
                part = part.mid(2);
            if (part.endsWith("\r\n"))
                part.chop(2);
            // A blank line separates a part's headers from its content, and the 4 skips those two
            // line breaks. Parts without one are passed over.
            const qsizetype split = part.indexOf("\r\n\r\n");
            if (split >= 0) {
                const QByteArray head = part.left(split), content = part.mid(split + 4);
                auto param = [&](const QByteArray &key) {
                    // Takes the first match. The text name=" also occurs inside filename=", so
                    // name has to stand before filename in the header for the right value to be
                    // found.
                    const qsizetype k = head.indexOf(key + "=\"");
                    if (k < 0)
                        return QByteArray();
                    const qsizetype from = k + key.size() + 2;
                    return head.mid(from, head.indexOf('"', from) - from);
                };
                const QByteArray name = param("name");
                if (name == "file") {
                    // Keeps only the last path segment for either kind of slash, so C:\pics\a.png
                    // becomes a.png.
                    file.name = QString::fromUtf8(param("filename")).section('/', -1).section('\\', -1);
                    file.bytes = content;
                } else {
                    fields.insert(name, content);
                }
            }
            // The delimiter that closes this part also opens the next, so the search resumes on it
            // and not after it.
            pos = next;
        }
        // A file part with no bytes ends here as well, with the same error as a missing one.
        if (file.bytes.isEmpty())
            throw ApiError{400, 1041, "The upload holds no file part named \"file\"."};
        if (file.name.isEmpty())
            file.name = "upload.bin";
        const QString id = QString::number(++m_data->nextId);
        m_data->uploads.insert(id, file);
        // The id in the path keeps uploads with equal names apart. The name is percent-encoded, so
        // "my photo.png" becomes my%20photo.png.
        const QString url =
            m_base + "/media/uploads/" + id + "/" + QString::fromLatin1(QUrl::toPercentEncoding(file.name));
        say(QString("Upload %1 (%2 bytes, Type=%3, Entity=%4) from %5")
                .arg(file.name)
                .arg(file.bytes.size())
                .arg(QString::fromUtf8(fields.value("Type")), QString::fromUtf8(fields.value("Entity")),
                     c.user->username));
        return payload(s(url), 201);
    });
}

void DemoServer::addTicketRoutes()
{
    // Finds the ticket in the path for the signed-in user. Another user's ticket gives the same
    // 404 as a missing one, and the result is never null. The handlers capture this lambda by
    // value because they outlive this function.
    auto own = [this](Call &c) {
        Ticket *t = m_data->ticket(parseId(c.arg));
        if (!t || t->userId != c.user->id)
            throw ApiError{404, 1004, "No ticket with the id " + c.arg + "."};
        return t;
    };

    on(M::Get, "/support/ticket/service", A::Session, [this](Call &) {
        Json list = Json::array();
        for (const Json &service : m_data->ticketServices)
            list.push_back(service);
        return payload(list);
    });

    on(M::Get, "/support/ticket", A::Session, [this](Call &c) {
        const QString service = c.query("TicketServiceID"), status = c.query("Status");
        Json list = Json::array();
        // New tickets are appended, so walking backwards lists the newest first. An empty filter
        // is not applied; the status is compared without regard to case, the service exactly.
        for (auto it = m_data->tickets.crbegin(); it != m_data->tickets.crend(); ++it) {
            if (it->userId != c.user->id || (!service.isEmpty() && it->serviceId != service)
                || (!status.isEmpty() && it->status.compare(status, Qt::CaseInsensitive) != 0))
                continue;
            list.push_back(m_data->ticketJson(*it));
        }
        return payload(list);
    });

    on(M::Post, "/support/ticket", A::Session, [this](Call &c) {
        const Json b = objectBody(c);
        const QString subject = requiredText(b, "subject"), service = requiredText(b, "serviceID"),
                      text = requiredText(b, "body");
        if (std::none_of(m_data->ticketServices.cbegin(), m_data->ticketServices.cend(),
                         [&](const Json &sv) { return sv["id"] == s(service); }))
            throw ApiError{400, 1050, "Unknown service " + service + ".", {{"field", "serviceID"}}};
        // One more than the last ticket's id, so after 7 comes 8. This relies on the list staying
        // in ascending order, which appending at the end preserves.
        const int id = m_data->tickets.isEmpty() ? 1 : m_data->tickets.last().id + 1;
        m_data->tickets << Ticket{id, c.user->id, service, subject, text, "Opened", QDateTime::currentDateTime()};
        say(QString("Ticket %1 opened by %2: %3").arg(id).arg(c.user->username, subject));
        return payload(m_data->ticketJson(m_data->tickets.last()));
    });

    on(M::Get, "/support/ticket/<arg>/reply", A::Session, [this, own](Call &c) {
        Json list = Json::array();
        for (const TicketReply &r : own(c)->replies)
            list.push_back(m_data->replyJson(r));
        return payload(list);
    });

    // The app sends replies without asking for session renewal, so an expired session still counts.
    on(M::Post, "/support/ticket/<arg>/reply", A::AnySession, [this, own](Call &c) {
        const Json b = objectBody(c);
        const QString text = requiredText(b, "reply");
        Ticket *t = own(c);
        // The body is checked before the ticket is looked up, so an empty reply gets code 1002
        // even for an unknown ticket. A closed ticket can still be read but takes no more replies.
        if (t->status.compare("Closed", Qt::CaseInsensitive) == 0)
            throw ApiError{400, 1051, "This ticket is closed."};
        t->replies << TicketReply{c.user->firstName, c.user->lastName, "Student", text, QDateTime::currentDateTime()};
        return payload(m_data->replyJson(t->replies.last()));
    });

    on(M::Post, "/support/ticket/<arg>/closed", A::Session, [this, own](Call &c) {
        Ticket *t = own(c);
        // The current status is not checked, so closing a closed ticket again succeeds with the
        // same result. From here on the reply route refuses new text.
        t->status = "Closed";
        say(QString("Ticket %1 closed").arg(t->id));
        return payload(m_data->ticketJson(*t));
    });
}

} // namespace demo
