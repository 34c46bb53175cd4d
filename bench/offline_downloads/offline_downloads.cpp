// bench-offline-downloads [MEGABYTES]   (default 50)
//  A study material of MEGABYTES saved for offline reading from a loopback server in this
//  process, the transfer cut by the server at half the file:
//  1. cut, then the same file: the download resumes (goal: at most 1.1 x the file's size fetched);
//  2. cut, then the file changes (a new ETag): the download starts again and ends with the new
//     file (goal: the saved bytes are the new file's);
//  3. the app closes at half the file and starts again: the queued download resumes from the
//     partial file (goal: at most 1.1 x the file's size fetched, both runs together).
#include "fake_backend.h"
#include "net/material_downloader.h"
#include "net/offline_files.h"
#include "store/saved_materials.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <memory>

namespace {
using Request = FakeBackend::Request;

QByteArray fileOf(qint64 size, quint32 seed)
{
    QByteArray body(size, Qt::Uninitialized);
    quint32 x = seed * 2654435761u + 1;
    for (qint64 i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        body[i] = char(x >> 24);
    }
    return body;
}

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::unique_ptr<SavedMaterials> openStore()
{
    auto saved = std::make_unique<SavedMaterials>();
    saved->downloader()->setRetryDelayMs(10);
    saved->setStudent("bench-student");
    return saved;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

struct Outcome
{
    qint64 fetched = 0;
    bool saved = false;
    QByteArray digest;
    qint64 ms = 0;
};

// Saves "/files/pack.pdf" once the server is set up; `closeApp` ends the first store at the cut.
Outcome run(FakeBackend &backend, bool closeApp)
{
    const QString url = backend.baseUrl() + "/files/pack.pdf";
    QElapsedTimer timer;
    timer.start();
    Outcome outcome;
    auto saved = openStore();
    saved->save("pack", "course", "Course", "Course pack", url, true, "pdf");
    if (closeApp) {
        waitUntil([&] { return backend.requests().size() == 1 && saved->progress("pack") >= 0.5; });
        outcome.fetched += saved->downloader()->bytesReceived();
        saved = openStore();
    }
    waitUntil([&] { return saved->isSaved("pack") || saved->state("pack") == SavedMaterials::Failed; });
    outcome.fetched += saved->downloader()->bytesReceived();
    outcome.ms = timer.elapsed();
    outcome.saved = saved->isSaved("pack");
    QFile file(saved->localFile("pack"));
    if (file.open(QIODevice::ReadOnly))
        outcome.digest = digestOf(file.readAll());
    saved->removeAll();
    return outcome;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 size = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 50) * 1024 * 1024;
    FakeBackend backend;
    TestEnv env(backend.baseUrl());
    QTemporaryDir dir;
    OfflineFiles::setRootForTests(dir.filePath("saved"));
    const QByteArray first = fileOf(size, 1);
    const QByteArray second = fileOf(size, 2);
    const qint64 cut = size / 2;

    std::printf("Saving a %lld MB material, the transfer cut at half by the server\n", size / (1024 * 1024));
    std::printf("%-34s %12s %8s %10s %s\n", "case", "fetched MB", "x size", "time ms", "result (goal)");

    auto serve = [&](bool changes, bool silentCut) {
        backend.clearRequests();
        auto calls = std::make_shared<int>(0);
        backend.on("GET", "/files/pack.pdf", [=, &first, &second](const Request &request) {
            const bool replaced = changes && *calls > 0;
            FakeBackend::ServedFile file{replaced ? second : first, replaced ? "\"v2\"" : "\"v1\""};
            FakeBackend::Reply reply = FakeBackend::serveFile(request, file);
            if ((*calls)++ == 0) {
                reply.truncateAt = int(cut);
                reply.closeAfterTruncate = !silentCut;
            }
            return reply;
        });
    };
    bool ok = true;
    auto report = [&](const char *name, const Outcome &o, const QByteArray &expected, double goalFactor) {
        const double factor = double(o.fetched) / double(size);
        const bool right = o.saved && o.digest == digestOf(expected);
        const bool met = right && (goalFactor <= 0 || factor <= goalFactor);
        ok = ok && met;
        std::printf("%-34s %12.1f %8.3f %10lld %s\n", name, double(o.fetched) / (1024 * 1024), factor, o.ms,
                    goalFactor > 0 ? (met ? "resumed, file intact (<= 1.10 x): met" : "NOT MET")
                                   : (met ? "ended with the new file: met" : "NOT MET"));
    };

    serve(false, false);
    report("cut, same file (range resume)", run(backend, false), first, 1.1);
    serve(true, false);
    report("cut, file changed (new ETag)", run(backend, false), second, 0);
    serve(false, true);
    report("app closed at half, restarted", run(backend, true), first, 1.1);
    return ok ? 0 : 1;
}
