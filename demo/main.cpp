// lms-demo-server: the demo backend. Prints its base URL as the first line of standard output.
#include "demo_server.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// Values apply in order: built-in defaults, the settings file, then the options that were given.
// The exit status is 2 for a bad --port or --live-soon value and 1 when the port cannot be bound;
// otherwise it comes from the event loop.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lms-demo-server");

    QCommandLineParser cli;
    cli.setApplicationDescription("Demo backend for Quillbrook LMS, on 127.0.0.1 only.");
    cli.addHelpOption();
    const QCommandLineOption port("port", "Port to listen on (default: a free one).", "N", "0");
    const QCommandLineOption settings("settings", "Settings file (INI, the app's key names).", "FILE",
                                      demo::DemoSettings::defaultFile());
    const QCommandLineOption media("media", "Folder of generated media.", "DIR");
    const QCommandLineOption lifetime("token-lifetime", "Session lifetime in seconds.", "SECONDS");
    const QCommandLineOption renewal("renewal-demo", "Sessions expire after 60 seconds, to show renewal.");
    const QCommandLineOption code("code", "Fixed verification code (empty: random codes).", "CODE");
    const QCommandLineOption liveSoon("live-soon", "One more live class, starting MINUTES after the server starts.",
                                      "MINUTES");
    cli.addOptions({port, settings, media, lifetime, renewal, code, liveSoon});
    cli.process(app);

    demo::DemoSettings config;
    config.load(cli.value(settings));
    if (cli.isSet(media))
        config.mediaDir = cli.value(media);
    if (cli.isSet(renewal))
        config.tokenLifetimeMs = 60 * 1000;
    // Applied after --renewal-demo, so an explicit lifetime wins when both are given.
    if (cli.isSet(lifetime))
        config.tokenLifetimeMs = cli.value(lifetime).toLongLong() * 1000;
    // Tests isSet() and not the text, because an empty value is how random codes are chosen.
    if (cli.isSet(code))
        config.verificationCode = cli.value(code);
    if (cli.isSet(liveSoon)) {
        // toInt() gives 0 for text that is no number, and 0 is a valid value here, so the flag
        // tells them apart.
        bool minutesOk = false;
        config.liveSoonMinutes = cli.value(liveSoon).toInt(&minutesOk);
        if (!minutesOk || config.liveSoonMinutes < 0) {
            std::fprintf(stderr, "--live-soon must be a number of minutes, 0 or more\n");
            return 2;
        }
    }

    bool portOk = false;
    const uint wanted = cli.value(port).toUInt(&portOk);
    // The range is checked before the cast to quint16, where 65536 would wrap to 0 and mean a free
    // port.
    if (!portOk || wanted > 65535) {
        std::fprintf(stderr, "--port must be a number from 0 to 65535\n");
        return 2;
    }
    demo::DemoServer server(config);
    if (!server.listen(quint16(wanted))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", wanted);
        return 1;
    }
    std::fprintf(stdout, "%s\n", qPrintable(server.baseUrl()));
    // Output to a pipe is buffered, so without the flush a program waiting for the address might
    // not get it.
    std::fflush(stdout);
    // The media folder is read from the server's copy of the settings, where an empty one has been
    // replaced by the default; config still holds the empty text.
    std::fprintf(stdout,
                 "Demo accounts: student, teacher, newmail, newphone, devices, form (password demo1234); "
                 "codes: %s; sessions last %llds; media: %s\n",
                 config.verificationCode.isEmpty() ? "random" : qPrintable(config.verificationCode),
                 config.tokenLifetimeMs / 1000, qPrintable(server.settings().mediaDir));
    std::fflush(stdout);
    return app.exec();
}
