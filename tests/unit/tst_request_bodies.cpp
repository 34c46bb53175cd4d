/*
 * Calls service functions one at a time and compares the member names in the request each one
 * sends, order included, with a written list. A row of the table holds the method, the path, a
 * Call that makes the request and the names expected. The test body signs in, scripts a reply for
 * that path, runs the Call and hands the one request received to memberNames. Names and order are
 * compared, not values. What the service makes of the reply is ignored, since send() swallows its
 * exceptions.
 */
#include "fake_backend.h"
#include "models/user_model.h"
#include "services/auth.service.h"
#include "services/content.service.h"
#include "services/device.service.h"
#include "services/file.service.h"
#include "services/support_ticket.service.h"
#include "services/user.service.h"
#include "test_support.h"
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>
#include <functional>

namespace {
// Makes one request against the backend at `base`; its outcome does not matter here.
using Call = std::function<void(const QString &base)>;

// Waits for the task to end, so the request has been made by the time the test looks for it.
// Exceptions derived from std::exception are dropped, because the bare "{}" sent in reply need not
// satisfy the service.
template <typename T> void send(QCoro::Task<T> &&task)
{
    try {
        awaitTask(std::move(task));
    } catch (const std::exception &) {
        // Only the body that went out is looked at.
    }
}

// The member names of a JSON object body (of its first element for an array), in the order
// they were sent; the part names of a multipart body.
QStringList memberNames(const FakeBackend::Request &request)
{
    QStringList names;
    // An upload's body is not JSON, so its part names stand in for member names.
    if (request.header("content-type").startsWith("multipart/")) {
        // Matches a name that directly follows "form-data;", so the file name given later in the
        // same header is not taken for a part. Case is ignored because header names may be written
        // either way.
        static const QRegularExpression partName("Content-Disposition: form-data; name=\"([^\"]+)\"",
                                                 QRegularExpression::CaseInsensitiveOption);
        // The picture's bytes need not be valid UTF-8; a garbled file part does no harm, as only
        // the part headers are matched.
        for (const QRegularExpressionMatch &m : partName.globalMatch(QString::fromUtf8(request.body)))
            names << m.captured(1);
        return names;
    }
    // This relies on Json keeping members as they arrived. A type that sorted them would turn
    // "verificationID", "resetPassword" round and fail a correct body.
    Json body = parseJson(request.body.toStdString());
    // For a list of records the first one stands for all; an empty array gives no names.
    if (body.is_array() && !body.empty())
        body = body.front();
    for (auto it = body.begin(); it != body.end(); ++it)
        names << toQ(it.key());
    return names;
}
} // namespace

// Lets a row carry a function in its QVariant, so that the request is made in the test body and
// not while the table is being built.
Q_DECLARE_METATYPE(Call)

// Every JSON body the app sends, read back from the wire: its members come in the written order.
class TestRequestBodies : public QObject
{
    Q_OBJECT

private slots:
    void membersInWrittenOrder_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Call>("call");
        QTest::addColumn<QStringList>("members");

        QTest::newRow("sign-in") << "POST"
                                 << "/user/login"
                                 << Call([](const QString &) { send(AuthService::login("ada", "pw")); })
                                 << QStringList{"Username", "Password"};
        QTest::newRow("code check") << "POST"
                                    << "/user/verificationcode/verify"
                                    << Call([](const QString &) { send(AuthService::verifyCode("v1", "123456")); })
                                    << QStringList{"verificationID", "verificationToken"};
        QTest::newRow("password reset") << "POST"
                                        << "/user/verificationcode/resetpassword" << Call([](const QString &) {
                                               send(AuthService::resetPassword("t1", "secret"));
                                           })
                                        << QStringList{"verificationID", "resetPassword"};
        QTest::newRow("profile save") << "PUT"
                                      << "/user/profile" << Call([](const QString &) {
                                             // Three fields are set but twelve names are expected:
                                             // the unset ones must be sent as members too.
                                             UserModel user;
                                             user.id = "u1";
                                             user.countryCode = "PK";
                                             send(UserService::updateUserDetail(user));
                                         })
                                      << QStringList{"id",    "username",    "firstName",      "lastName",
                                                     "email", "mobile",      "role",           "status",
                                                     "city",  "countryCode", "profilePicture", "extraProperties"};
        // The second argument is itself JSON text, but its "name" is not reported, since
        // memberNames reads the outer object only.
        QTest::newRow("form submission") << "POST"
                                         << "/Form/Submission" << Call([](const QString &) {
                                                send(UserService::submitForm("7", "{\"name\":\"Ada\"}"));
                                            })
                                         << QStringList{"formID", "data"};
        // The expected order is that of the body, not of the arguments: the username is passed
        // first and sent second.
        QTest::newRow("device reset") << "POST"
                                      << "/device/reset"
                                      << Call([](const QString &) { send(DeviceService::resetDevice("ada", 3)); })
                                      << QStringList{"deviceID", "username"};
        QTest::newRow("new ticket") << "POST"
                                    << "/support/ticket" << Call([](const QString &) {
                                           send(SupportTicketService::createSupportTicket("s1", "Subject", "Text"));
                                       })
                                    << QStringList{"subject", "serviceID", "body"};
        QTest::newRow("ticket reply") << "POST"
                                      << "/support/ticket/t1/reply" << Call([](const QString &) {
                                             send(SupportTicketService::createSupportTicketReply("t1", "abc"));
                                         })
                                      << QStringList{"reply"};
        // This service function takes a full URL, so this is the one row that uses the base
        // address; its path must match the path column.
        QTest::newRow("playback log") << "POST"
                                      << "/logs/pb1" << Call([](const QString &base) {
                                             send(ContentService::logRecordedVideo(base + "/logs/pb1", "pb1",
                                                                                   Json::parse("[[0,5]]"), 5));
                                         })
                                      << QStringList{"playbackID", "played", "currentPlaybackTimeInSeconds"};
        QTest::newRow("attendance") << "POST"
                                    << "/LiveClassAttendance/Mark" << Call([](const QString &) {
                                           // The record is wrapped in an array, so the names
                                           // listed are those of its first element.
                                           const Json records = Json::array(
                                               {liveClassAttendanceRecord("c1", "u1", QDateTime::currentDateTime())});
                                           send(ContentService::markLiveClassAttendance(records));
                                       })
                                    << QStringList{"contentID", "userID",     "status",     "attendedFrom",
                                                   "timeIn",    "isMarkLate", "isLeftEarly"};
        QTest::newRow("picture upload") << "POST"
                                        << "/file/upload" << Call([](const QString &) {
                                               // The file is removed when this object is destroyed,
                                               // so it has to live until send() returns.
                                               QTemporaryFile picture;
                                               // On failure this leaves just the lambda; no request
                                               // is sent, and the count in the test body then fails
                                               // as well.
                                               QVERIFY(picture.open());
                                               picture.write("\x89PNG");
                                               // The upload is given a file name, not this object,
                                               // so buffered bytes have to be on disk first.
                                               picture.flush();
                                               send(FileService::upload(picture.fileName()));
                                           })
                                        << QStringList{"Type", "Entity", "file"};
    }
    void membersInWrittenOrder()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(Call, call);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn("{\"id\":\"u1\"}");
        // The reply is registered before the call; the upload is answered with 201 and the other
        // paths with 200.
        backend.on(method, path, FakeBackend::payload("{}", path == "/file/upload" ? 201 : 200));

        call(backend.baseUrl());

        const QList<FakeBackend::Request> sent = backend.requestsTo(path);
        // Also guards the next line, since a mismatch returns before first() is called on an empty
        // list.
        QCOMPARE(sent.size(), 1);
        // QTEST takes the expected names straight from the "members" column, which is why that
        // column is not fetched above.
        QTEST(memberNames(sent.first()), "members");
    }
};

QTEST_GUILESS_MAIN(TestRequestBodies)
#include "tst_request_bodies.moc"
