/*
 * Opens study materials from a chapter row and works out the address that the viewer page loads. A
 * tap tries the saved file first; otherwise performAction fetches the content, and
 * StudyMaterial::fromContent turns it into an address, a download flag and a type. On macOS these
 * become one address for the web view sheet, and elsewhere they are passed to the viewer page.
 * There StudyMaterialViewController chooses between the web view and the in-app PDF viewer.
 */
#include "content/study_material_item.h"
#include "components/url_launcher.h"
#include "content/saved_material_action.h"
#include "router/navigator.h"
#include "store/content.module.h"
#include "store/saved_materials.h"
#include "store/store_registry.h"
#include "utils/Logger.h"
#include "utils/app_config.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"
#include <QUrl>

namespace {
QString officeViewer(const QString &source)
{
    return StudyMaterialItem::viewerAddress(AppConfig::current().officeViewerUrl, "/op/embed.aspx", "src", source);
}
} // namespace

QString StudyMaterialItem::viewerAddress(const QString &base, const QString &path, const QString &parameter,
                                         const QString &document)
{
    // Every character but the unreserved ones is percent-encoded ("+" included, which a form
    // decoder would read as a blank), so the whole address stays one parameter value.
    QUrl url(base + path);
    // The document "a b+c.pdf" becomes "a%20b%2Bc.pdf", and an "&" in it becomes "%26", so it
    // cannot start a second parameter. The value is already encoded, hence StrictMode, and
    // FullyEncoded keeps the escapes in the returned text.
    url.setQuery(parameter + "=" + QString::fromLatin1(QUrl::toPercentEncoding(document)), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

StudyMaterial StudyMaterial::fromContent(const ContentModel &content)
{
    // Checked before anything is read, so a caller gets either a complete material or an
    // exception.
    if (!content.externalService.is_object())
        throw std::runtime_error("no external service");
    StudyMaterial material;
    material.source = ContentRowItem::memberText(content.data, "Source");
    material.allowDownload =
        ContentRowItem::memberText(content.data, "AllowDownload").toLower() == QLatin1String("true");
    material.type = ContentRowItem::memberText(content.data, "Type");
    // This provider's address is in another member, so it replaces the "Source" read above; the
    // download flag and type are kept.
    if (ContentRowItem::memberText(content.externalService, "serviceProvider") == QLatin1String("VSS"))
        material.source = ContentRowItem::memberText(content.data, "viewUrl");
    return material;
}

StudyMaterialItem::StudyMaterialItem(QObject *parent) : ContentRowItem(parent), m_store(new ContentState(this))
{}

// The type is compared without regard to case. A "PDF" that may be downloaded keeps its own
// address, and one that may not goes through the viewer page. A document goes to the office viewer
// whatever the flag says.
QString StudyMaterialItem::parseByType(const QString &source, const QString &type, bool allowDownload)
{
    const QString kind = type.toLower();
    if (kind == QLatin1String("document"))
        return officeViewer(source);
    if (kind == QLatin1String("pdf") && !allowDownload)
        return viewerAddress(AppConfig::current().pdfViewerUrl, "/pdf_application/web/viewer.html", "pdfUrl", source);
    return source;
}

void StudyMaterialItem::readContent()
{
    // setMaterial leaves the old value in place when the content has no usable material, so it is
    // cleared here for a row that gets new content.
    m_material.reset();
    setMaterial(m_content);
}

// Called for the listed content and again for the one a tap fetches, which may bring data the list
// lacked. When the content cannot be used, the material known so far stays and no signal is sent.
void StudyMaterialItem::setMaterial(const ContentModel &content)
{
    if (!content.data.is_object())
        return;
    try {
        m_material = StudyMaterial::fromContent(content);
    } catch (const std::exception &) {
        return; // not a material that opens (no external service)
    }
    emit materialChanged();
}

void StudyMaterialItem::tap()
{
    SavedMaterials *saved = StoreRegistry::instance().savedMaterials();
    const QString id = m_content.id.value_or(QString());
    // An openSaved that finds no file yields false, and the tap goes on to fetch the material.
    if (!id.isEmpty() && saved->isSaved(id) && SavedMaterialAction::openSaved(saved, id, title()))
        return;
    performAction();
}

QCoro::Task<void> StudyMaterialItem::performAction()
{
    const std::optional<ContentModel> content = co_await guarded(this, [this] { return fetchForTap(m_store); });
    if (!content)
        co_return;
    setMaterial(*content);
    try {
        // Read a second time because setMaterial swallows the failure. Here the exception is
        // logged and no viewer opens.
        const StudyMaterial material = StudyMaterial::fromContent(*content);
        if (DevicePlatform::isMacOS()) {
            emit launchUrlInSheet(parseByType(material.source, material.type, material.allowDownload));
        } else {
            Navigator::instance()->pushNamed(Route::StudyMaterial,
                                             QVariantMap{{"sourceUrl", material.source},
                                                         {"allowDownload", material.allowDownload},
                                                         {"type", material.type},
                                                         {"title", m_content.title.value_or(QString())},
                                                         {"contentId", m_content.id.value_or(QString())},
                                                         {"courseId", m_courseId},
                                                         {"courseTitle", m_courseTitle}});
        }
    } catch (const std::exception &e) {
        Logger::Log("StudyMaterialItem.performAction", QString::fromUtf8(e.what()));
    }
    // Placed after the catch, so the spinner ends on success and on failure.
    setLoading(false);
}

QString StudyMaterialViewController::parseByType(const QString &source, const QString &type)
{
    // Unlike the row's parseByType, this one has no download flag, and a PDF keeps its own
    // address.
    return type.toLower() == QLatin1String("document") ? officeViewer(source) : source;
}

bool StudyMaterialViewController::pdfViewer() const
{
    // The type has to be "pdf" in both cases. Away from Android a PDF without a saved file is left
    // to the web view.
    return m_type.toLower() == QLatin1String("pdf") && (DevicePlatform::isAndroid() || !m_localFile.isEmpty());
}

void StudyMaterialViewController::launchUrl() const
{
    if (!UrlLauncher::open(m_sourceUrl))
        Logger::Log("StudyMaterialContentView", QStringLiteral("Could not launch the study material"));
}
