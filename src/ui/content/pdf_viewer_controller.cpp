/*
 * Brings a PDF from a local file, a cached copy or a download into the attached document object
 * and follows its state and page count. A new source, a new local file or a retry goes through
 * reopen, and open then sets the document's source. The document's status signal decides between
 * Loaded and Failed. The document may be attached before or after the file is known, as both open
 * and setDocument hand the file over.
 */
#include "content/pdf_viewer_controller.h"
#include "net/document_cache.h"
#include "utils/guarded.h"
#include <QMetaProperty>
#include <QTimer>

namespace {
// QPdfDocument::Status, as the document reports it.
enum DocumentStatus { Null, Loading, Ready, Unloading, Error };
constexpr int kDocumentGraceMs = 3000;
} // namespace

PdfViewerController::~PdfViewerController()
{
    if (!m_document)
        return;
    // The document outlives the controller by three seconds: its signals are cut and its parent
    // removed, so it is not destroyed along with that parent.
    m_document->disconnect(this);
    m_document->setParent(nullptr);
    QTimer::singleShot(kDocumentGraceMs, m_document, &QObject::deleteLater);
}

void PdfViewerController::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    reopen();
}

void PdfViewerController::retry()
{
    if (m_state == LoadState::Failed)
        reopen();
}

void PdfViewerController::setLocalFile(const QString &path)
{
    if (m_savedFile == path)
        return;
    m_savedFile = path;
    emit sourceChanged();
    reopen();
}

void PdfViewerController::reopen()
{
    // Empties m_localFile first, so status changes from closing the old file are ignored.
    open({});
    setState(LoadState::Loading);
    if (!m_savedFile.isEmpty()) {
        open(QUrl::fromLocalFile(m_savedFile));
        return;
    }
    if (m_source.isEmpty())
        return;
    // A cached copy opens at once: the viewer then draws no frame of the loading indicator.
    if (const std::optional<QString> copy = DocumentCache::cached(m_source))
        open(QUrl::fromLocalFile(*copy));
    else
        download(m_source);
}

void PdfViewerController::setDocument(QObject *document)
{
    if (m_document == document)
        return;
    if (m_document)
        m_document->disconnect(this);
    m_document = document;
    if (document) {
        // Keeps the QML engine from collecting the document, whose deletion the destructor
        // arranges.
        QQmlEngine::setObjectOwnership(document, QQmlEngine::CppOwnership);
        const QMetaObject *type = document->metaObject();
        // The document is reached by property names alone, so it must have a "status" with a
        // notify signal.
        const QMetaProperty status = type->property(type->indexOfProperty("status"));
        connect(document, status.notifySignal(), this,
                metaObject()->method(metaObject()->indexOfSlot("documentStatusChanged()")));
        if (!m_localFile.isEmpty())
            document->setProperty("source", m_localFile);
    }
    emit documentChanged();
}

QCoro::Task<void> PdfViewerController::download(QString source)
{
    const std::optional<QString> file = co_await guarded(this, [&] { return DocumentCache::fetch(source); });
    // A newer source or a local file set during the download makes this answer stale.
    if (source != m_source || !m_savedFile.isEmpty())
        co_return;
    if (!file) {
        setState(LoadState::Failed);
        co_return;
    }
    open(QUrl::fromLocalFile(*file));
}

void PdfViewerController::open(const QUrl &file)
{
    m_localFile = file;
    m_pageCount = 0;
    if (m_document)
        m_document->setProperty("source", file);
}

void PdfViewerController::documentStatusChanged()
{
    if (!m_document || m_localFile.isEmpty())
        return;
    const int status = m_document->property("status").toInt();
    if (status == Ready) {
        m_pageCount = m_document->property("pageCount").toInt();
        setState(LoadState::Loaded);
        // setState is silent when the state is already Loaded; this makes sure the new page count
        // is announced.
        emit stateChanged();
    } else if (status == Error) {
        // Only a cached copy is forgotten, so that a retry does not open the same broken file.
        if (m_savedFile.isEmpty())
            DocumentCache::forget(m_source);
        // Not while the document is still reporting its failure: closing the file it reads from
        // would change its source inside that report.
        const QUrl file = m_localFile;
        QMetaObject::invokeMethod(
            this,
            [this, file] {
                // Another file may have been opened before this queued call runs, and its state
                // must stand.
                if (file != m_localFile)
                    return;
                open({});
                setState(LoadState::Failed);
            },
            Qt::QueuedConnection);
    }
}

void PdfViewerController::setState(LoadState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}
