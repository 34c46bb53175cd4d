#pragma once
#include "content/content_row_item.h"
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

class ContentState;

// What a fetched study material opens: its address, whether it may be downloaded, and its kind
// ("pdf", "document", or anything else for a web page).
struct StudyMaterial
{
    QString source;
    bool allowDownload = false;
    QString type;

    // Reads the content's `data` and `externalService`; a "VSS" material is shown from its
    // "viewUrl". Throws when `externalService` is not an object.
    static StudyMaterial fromContent(const ContentModel &content);
};

// One study material row of a chapter: on tap (also while a tap is still running) a fresh fetch,
// then the viewer page, or on macOS the web view sheet with the address `parseByType` gives.
// The row keeps a content store of its own.
class StudyMaterialItem : public ContentRowItem
{
    Q_OBJECT
    QML_ELEMENT
    // What saving for offline needs: whether the institution allows the download (known from the
    // listed content, or from a tap's fetch), the file's address and kind.
    Q_PROPERTY(QString contentId READ contentIdText NOTIFY contentChanged)
    Q_PROPERTY(bool allowDownload READ allowDownload NOTIFY materialChanged)
    Q_PROPERTY(QString sourceUrl READ sourceUrl NOTIFY materialChanged)
    Q_PROPERTY(QString type READ type NOTIFY materialChanged)
    // The course the material is listed in, kept with it when it is saved.
    Q_PROPERTY(QString courseId MEMBER m_courseId NOTIFY materialChanged)
    Q_PROPERTY(QString courseTitle MEMBER m_courseTitle NOTIFY materialChanged)
public:
    explicit StudyMaterialItem(QObject *parent = nullptr);

    // The address the macOS sheet opens: a document through the office viewer, a PDF that may not
    // be downloaded through the PDF viewer page, anything else as it is.
    static QString parseByType(const QString &source, const QString &type, bool allowDownload);
    // A viewer's page for a document: `base` and `path`, with the document's address, percent-
    // encoded, as the only value of the query's `parameter`; the viewer decodes it back exactly.
    static QString viewerAddress(const QString &base, const QString &path, const QString &parameter,
                                 const QString &document);

    // A saved material opens from its saved file; any other is fetched and shown.
    Q_INVOKABLE void tap();
    QCoro::Task<void> performAction();

    QString contentIdText() const { return m_content.id.value_or(QString()); }
    bool allowDownload() const { return m_material && m_material->allowDownload; }
    QString sourceUrl() const { return m_material ? m_material->source : QString(); }
    QString type() const { return m_material ? m_material->type : QString(); }

signals:
    // macOS: the row opens `url` in the web view sheet.
    void launchUrlInSheet(const QString &url);
    void materialChanged();

protected:
    void readContent() override;

private:
    void setMaterial(const ContentModel &content);

    ContentState *m_store;
    std::optional<StudyMaterial> m_material;
    QString m_courseId;
    QString m_courseTitle;
};

// The viewer page of a study material: the address its web view loads, whether the in-app PDF
// viewer shows it instead (a PDF on Android, or one saved for offline), and the download button.
class StudyMaterialViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sourceUrl MEMBER m_sourceUrl NOTIFY changed)
    Q_PROPERTY(QString type MEMBER m_type NOTIFY changed)
    // The saved file, when the material opens from it (a PDF then opens in the in-app viewer).
    Q_PROPERTY(QString localFile MEMBER m_localFile NOTIFY changed)
    Q_PROPERTY(QString pageUrl READ pageUrl NOTIFY changed)
    Q_PROPERTY(bool pdfViewer READ pdfViewer NOTIFY changed)
public:
    using QObject::QObject;

    // A document through the office viewer; anything else as it is.
    static QString parseByType(const QString &source, const QString &type);
    QString pageUrl() const { return parseByType(m_sourceUrl, m_type); }
    bool pdfViewer() const;
    // The download button: the source opened outside the app. A refusal only reaches the debug log.
    Q_INVOKABLE void launchUrl() const;

signals:
    void changed();

private:
    QString m_sourceUrl;
    QString m_type;
    QString m_localFile;
};
