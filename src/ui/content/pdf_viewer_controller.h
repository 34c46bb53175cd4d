#pragma once
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// The in-app PDF viewer's file: downloaded once into the document cache, then read from there.
// A file that cannot be had, or that the viewer cannot read, ends in Failed (and an unreadable
// copy leaves the cache, so the next open downloads it again).
class PdfViewerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QUrl localFile READ localFile NOTIFY stateChanged)
public:
    enum class State { Downloading, Ready, Failed };
    Q_ENUM(State)
    using QObject::QObject;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    State state() const { return m_state; }
    QUrl localFile() const { return m_localFile; }
    // The viewer could not read the file.
    Q_INVOKABLE void documentUnreadable();

signals:
    void sourceChanged();
    void stateChanged();

private:
    QCoro::Task<void> download(QString source);
    void setState(State state);

    QString m_source;
    State m_state = State::Downloading;
    QUrl m_localFile;
};
