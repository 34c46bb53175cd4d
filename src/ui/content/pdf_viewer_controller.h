#pragma once
#include "components/screen_controller.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

// The in-app PDF viewer's file: downloaded once into the document cache, then opened in the
// viewer's `document` (a PdfDocument). A file that cannot be had, or that the document cannot
// read, ends in Failed (and an unreadable copy leaves the cache, so the next open downloads it
// again). Its state is Loading, Loaded or Failed.
class PdfViewerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    // A file the app saved itself; when set, it is opened instead of downloading `source`.
    Q_PROPERTY(QString localFile READ localFile WRITE setLocalFile NOTIFY sourceChanged)
    Q_PROPERTY(QObject *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(ScreenController::LoadState state READ state NOTIFY stateChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY stateChanged)
public:
    using LoadState = ScreenController::LoadState;
    using QObject::QObject;
    // The page images are drawn on a worker from the document: it outlives the viewer a moment,
    // so that no drawing still under way reads a deleted document.
    ~PdfViewerController() override;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QString localFile() const { return m_savedFile; }
    void setLocalFile(const QString &path);
    QObject *document() const { return m_document; }
    void setDocument(QObject *document);
    // Downloads the file again after a failure.
    Q_INVOKABLE void retry();
    LoadState state() const { return m_state; }
    int pageCount() const { return m_pageCount; }

signals:
    void sourceChanged();
    void documentChanged();
    void stateChanged();

private slots:
    void documentStatusChanged();

private:
    QCoro::Task<void> download(QString source);
    void setState(LoadState state);
    void open(const QUrl &file);

    void reopen();

    QString m_source;
    QString m_savedFile;
    QPointer<QObject> m_document;
    LoadState m_state = LoadState::Loading;
    QUrl m_localFile;
    int m_pageCount = 0;
};
