#include "utils/address_policy.h"
#include "utils/app_config.h"
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Which addresses from the backend the app may open on the desktop, load in a web view or fetch,
// and which origin receives the credential headers.
class TestAddressPolicy : public QObject
{
    Q_OBJECT

private slots:
    void uses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("https") << "https://example.test/a?b=1#c" << true;
        QTest::newRow("https, port") << "https://example.test:8443/a" << true;
        QTest::newRow("uppercase scheme and host") << "HTTPS://Example.TEST/a" << true;
        QTest::newRow("https to this machine") << "https://127.0.0.1/a" << true;
        QTest::newRow("http, loopback IPv4") << "http://127.0.0.1:8080/a" << true;
        QTest::newRow("http, loopback 127/8") << "http://127.3.4.5/a" << true;
        QTest::newRow("http, localhost") << "http://localhost:8080/a" << true;
        QTest::newRow("http, LOCALHOST") << "HTTP://LOCALHOST/a" << true;
        QTest::newRow("http, IPv6 loopback") << "http://[::1]:9000/a" << true;
        QTest::newRow("http, remote host") << "http://example.test/a" << false;
        QTest::newRow("http, any address") << "http://0.0.0.0:8080/a" << false;
        QTest::newRow("http, IPv6 other") << "http://[2001:db8::1]/a" << false;
        QTest::newRow("http, localhost as a prefix") << "http://localhost.evil.test/a" << false;
        QTest::newRow("http, loopback as a prefix") << "http://127.0.0.1.evil.test/a" << false;
        QTest::newRow("http, localhost with a dot") << "http://localhost.:8080/a" << false;
        QTest::newRow("user-info") << "https://user:secret@example.test/a" << false;
        QTest::newRow("user name only") << "https://user@example.test/a" << false;
        QTest::newRow("user-info on loopback") << "http://u:p@127.0.0.1:8080/a" << false;
        QTest::newRow("empty host") << "https:///a" << false;
        QTest::newRow("scheme only") << "https:" << false;
        QTest::newRow("relative path") << "/files/a.pdf" << false;
        QTest::newRow("no scheme") << "example.test/a" << false;
        QTest::newRow("scheme-relative") << "//example.test/a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("malformed host") << "https://exa mple.test/a" << false;
        QTest::newRow("malformed IPv6") << "http://[::1/a" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("FILE") << "FILE:///etc/passwd" << false;
        QTest::newRow("file on localhost") << "file://localhost/etc/passwd" << false;
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("JavaScript") << "JavaScript://example.test/%0Aalert(1)" << false;
        QTest::newRow("view-source") << "view-source:https://example.test/" << false;
        QTest::newRow("blob") << "blob:https://example.test/5f1c" << false;
        QTest::newRow("about") << "about:blank" << false;
        QTest::newRow("smb") << "smb://server/share/run.exe" << false;
        QTest::newRow("ftp") << "ftp://example.test/a" << false;
        QTest::newRow("ws") << "wss://example.test/a" << false;
        QTest::newRow("custom scheme") << "zoommtg://zoom.us/join?confno=1" << false;
        QTest::newRow("custom scheme with https inside") << "x-open:https://example.test/" << false;
    }
    void uses()
    {
        QFETCH(QString, address);
        QFETCH(bool, admitted);
        const QUrl url(address);
        QCOMPARE(AddressPolicy::mayOpen(url), admitted);
        QCOMPARE(AddressPolicy::mayLoadInWebView(url), admitted);
        QCOMPARE(AddressPolicy::mayFetch(url), admitted);
        QCOMPARE(AddressPolicy::isSafeRemote(address), admitted);
    }

    // Only the API base's own scheme, host and port (default ports filled in) get credentials.
    void apiOrigin_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("credentials");
        const QString api = "https://api.example.test";
        QTest::newRow("same origin") << api << "https://api.example.test/user/login" << true;
        QTest::newRow("default port written") << api << "https://API.example.test:443/x" << true;
        QTest::newRow("other port") << api << "https://api.example.test:8443/x" << false;
        QTest::newRow("plain http") << api << "http://api.example.test/x" << false;
        QTest::newRow("other host") << api << "https://logs.example.test/x" << false;
        QTest::newRow("host as a prefix") << api << "https://api.example.test.evil.test/x" << false;
        QTest::newRow("sub-domain") << api << "https://a.api.example.test/x" << false;
        QTest::newRow("relative") << api << "/x" << false;
        const QString demo = "http://127.0.0.1:4000";
        QTest::newRow("loopback base") << demo << "http://127.0.0.1:4000/logs" << true;
        QTest::newRow("loopback, other port") << demo << "http://127.0.0.1:4001/logs" << false;
        QTest::newRow("loopback, other name") << demo << "http://localhost:4000/logs" << false;
        QTest::newRow("loopback, https") << demo << "https://127.0.0.1:4000/logs" << false;
    }
    void apiOrigin()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        AppConfig config;
        config.apiBaseUrl = base;
        AppConfig::setCurrent(config);
        QTEST(AddressPolicy::isApiOrigin(QUrl(address)), "credentials");
    }

    // The desktop may be handed a file the app wrote itself: one of the listed types, directly
    // in the app's own files folder. Web views and fetches never take a local file.
    void ownFiles_data()
    {
        QTest::addColumn<QString>("address"); // %1: the own files folder, %2: another folder
        QTest::addColumn<bool>("opened");
        QTest::newRow("own .ics") << "file://%1/live-classes.ics" << true;
        QTest::newRow("own .ics, dotted folder path") << "file://%1/../own-files/live-classes.ics" << true;
        QTest::newRow("own file of another type") << "file://%1/notes.txt" << false;
        QTest::newRow("own file named .ics.sh") << "file://%1/run.ics.sh" << false;
        QTest::newRow("own .ics not written") << "file://%1/missing.ics" << false;
        QTest::newRow("own .ics in a sub-folder") << "file://%1/sub/inner.ics" << false;
        QTest::newRow("folder itself") << "file://%1" << false;
        QTest::newRow("link to an .ics elsewhere") << "file://%1/link.ics" << false;
        QTest::newRow("link named .ics to a script") << "file://%1/script-link.ics" << false;
        QTest::newRow(".ics elsewhere") << "file://%2/other.ics" << false;
        QTest::newRow("own .ics with a host") << "file://example.test%1/live-classes.ics" << false;
        QTest::newRow("own .ics with a query") << "file://%1/live-classes.ics?x=1" << false;
        QTest::newRow("own .ics with a fragment") << "file://%1/live-classes.ics#x" << false;
        QTest::newRow("system file") << "file:///etc/passwd" << false;
    }
    void ownFiles()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QStandardPaths::setTestModeEnabled(true);
        const QString own = AddressPolicy::ownFilesFolder();
        QVERIFY(QDir(own).removeRecursively() && QDir().mkpath(own + "/sub"));
        QTemporaryDir other;
        const auto touch = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("BEGIN:VCALENDAR\r\n") > 0;
        };
        for (const char *name : {"live-classes.ics", "notes.txt", "run.ics.sh", "sub/inner.ics"})
            QVERIFY(touch(own + '/' + name));
        QVERIFY(touch(other.filePath("other.ics")) && touch(other.filePath("script.sh")));
        QVERIFY(QFile::link(other.filePath("other.ics"), own + "/link.ics"));
        QVERIFY(QFile::link(other.filePath("script.sh"), own + "/script-link.ics"));

        const QUrl url(QString(address).replace("%1", own).replace("%2", other.path()));
        QCOMPARE(AddressPolicy::mayOpen(url), opened);
        QVERIFY(!AddressPolicy::mayLoadInWebView(url));
        QVERIFY(!AddressPolicy::mayFetch(url));
        QVERIFY(!AddressPolicy::isSafeRemote(url));
    }
};

QTEST_GUILESS_MAIN(TestAddressPolicy)
#include "tst_address_policy.moc"
