#include "net/material_downloader.h"

struct MaterialDownloader::Running
{
    DownloadJob job;
};

MaterialDownloader::MaterialDownloader(QObject *parent) : QObject(parent)
{}

MaterialDownloader::~MaterialDownloader() = default;

void MaterialDownloader::enqueue(const DownloadJob &job)
{
    m_queue.append(job);
}

bool MaterialDownloader::cancel(const QString &id)
{
    return m_queue.removeIf([&](const DownloadJob &job) { return job.id == id; }) > 0;
}

void MaterialDownloader::cancelAll()
{
    m_queue.clear();
}

void MaterialDownloader::suspendAll()
{
    m_queue.clear();
}

bool MaterialDownloader::isQueued(const QString &id) const
{
    return std::any_of(m_queue.begin(), m_queue.end(), [&](const DownloadJob &job) { return job.id == id; });
}

bool MaterialDownloader::isRunning(const QString &id) const
{
    return m_running.contains(id);
}

int MaterialDownloader::runningCount() const
{
    return int(m_running.size());
}

void MaterialDownloader::setMaxParallel(int count)
{
    m_maxParallel = std::max(1, count);
}

void MaterialDownloader::setFreeSpaceProbe(std::function<qint64(const QString &)> probe)
{
    m_freeSpace = std::move(probe);
}
