#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

class SavedMaterials;

// What the sign-out confirmation says when the student has saved files (they go at sign-out):
// "" when there are none, and then no confirmation is asked for.
QString signOutWarning();

// "Save for offline" of one study material, for its row and its viewer page: whether the
// material is saved, queued or downloading (with its progress), and the actions to save,
// remove and open the saved file. The saving itself is the student's SavedMaterials.
class SavedMaterialAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString contentId READ contentId WRITE setContentId NOTIFY contentIdChanged)
    Q_PROPERTY(int state READ state NOTIFY changed)
    Q_PROPERTY(bool saved READ saved NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
public:
    explicit SavedMaterialAction(QObject *parent = nullptr);

    QString contentId() const { return m_contentId; }
    void setContentId(const QString &id);
    int state() const;
    bool saved() const;
    // Queued or under way.
    bool downloading() const;
    double progress() const;
    QString failure() const;

    // Queues the download when the institution allows it; a toast says when it cannot be saved.
    Q_INVOKABLE bool save(const QString &courseId, const QString &courseTitle, const QString &title,
                          const QString &sourceUrl, bool allowDownload, const QString &type);
    // Removes the saved file, or stops its download.
    Q_INVOKABLE void remove();
    // Opens the saved file: a PDF in the in-app viewer, another document with the desktop's
    // application for its type. False when it is not saved.
    Q_INVOKABLE bool open(const QString &title);
    static bool openSaved(SavedMaterials *store, const QString &contentId, const QString &title);

signals:
    void contentIdChanged();
    void changed();

private:
    QString m_contentId;
    QPointer<SavedMaterials> m_store;
};
