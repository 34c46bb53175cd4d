#include "content/pdf_viewer_controller.h"
#include "services/document_cache.h"
#include <QPointer>

void PdfViewerController::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    m_localFile.clear();
    setState(State::Downloading);
    download(source);
}

QCoro::Task<void> PdfViewerController::download(QString source)
{
    QPointer<PdfViewerController> self = this;
    const std::optional<QString> file = co_await DocumentCache::fetch(source);
    if (!self || source != m_source)
        co_return;
    if (!file) {
        setState(State::Failed);
        co_return;
    }
    m_localFile = QUrl::fromLocalFile(*file);
    setState(State::Ready);
}

void PdfViewerController::documentUnreadable()
{
    DocumentCache::forget(m_source);
    m_localFile.clear();
    setState(State::Failed);
}

void PdfViewerController::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}
