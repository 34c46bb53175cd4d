/*
 * Connects one material's buttons and labels to the shared SavedMaterials store. The object holds
 * only the content id and a guarded pointer to the store; state, progress and failure are read
 * from the store on every call, so nothing here can go stale. Store signals are passed on as
 * changed(), which makes QML read the properties again. openSaved is static so that a material row
 * can open a saved file without an action object.
 */
#include "content/saved_material_action.h"
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "router/navigator.h"
#include "store/saved_materials.h"
#include "store/store_registry.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

QString signOutWarning()
{
    const SavedMaterials *saved = StoreRegistry::instance().savedMaterials();
    if (saved->count() == 0)
        return {};
    return QCoreApplication::translate("SavedMaterialAction",
                                       "Signing out removes the materials saved for offline reading from this "
                                       "computer (%1 saved).")
        .arg(saved->count());
}

SavedMaterialAction::SavedMaterialAction(QObject *parent)
    : QObject(parent), m_store(StoreRegistry::instance().savedMaterials())
{
    connect(m_store, &SavedMaterials::changed, this, &SavedMaterialAction::changed);
    // Progress is reported per material, so reports for other ids are dropped here instead of
    // refreshing every row.
    connect(m_store, &SavedMaterials::progressChanged, this, [this](const QString &id) {
        if (id == m_contentId)
            emit changed();
    });
}

void SavedMaterialAction::setContentId(const QString &id)
{
    if (m_contentId == id)
        return;
    m_contentId = id;
    // State, progress and failure all depend on the id, so a new id also announces them as
    // changed.
    emit contentIdChanged();
    emit changed();
}

int SavedMaterialAction::state() const
{
    // Without a store or an id the material counts as not saved, which the other getters rely on.
    return m_store && !m_contentId.isEmpty() ? m_store->state(m_contentId) : int(SavedMaterials::NotSaved);
}

bool SavedMaterialAction::saved() const
{
    return state() == SavedMaterials::Saved;
}

bool SavedMaterialAction::downloading() const
{
    return state() == SavedMaterials::Queued || state() == SavedMaterials::Downloading;
}

double SavedMaterialAction::progress() const
{
    return m_store && !m_contentId.isEmpty() ? m_store->progress(m_contentId) : 0;
}

QString SavedMaterialAction::failure() const
{
    // state() gives Failed only when the store exists and the id is set, so the pointer needs no
    // second check.
    return state() == SavedMaterials::Failed ? m_store->message(m_contentId) : QString();
}

bool SavedMaterialAction::save(const QString &courseId, const QString &courseTitle, const QString &title,
                               const QString &sourceUrl, bool allowDownload, const QString &type)
{
    // A download that is not allowed is refused silently; the toast is kept for a refusal by the
    // store itself.
    if (!m_store || !allowDownload)
        return false;
    if (!m_store->save(m_contentId, courseId, courseTitle, title, sourceUrl, allowDownload, type)) {
        CustomToast::ShowMessage(tr("This material cannot be saved"));
        return false;
    }
    return true;
}

void SavedMaterialAction::remove()
{
    if (!m_store)
        return;
    // A queued or running download has to be cancelled; the other states go to remove.
    if (downloading())
        m_store->cancel(m_contentId);
    else
        m_store->remove(m_contentId);
}

bool SavedMaterialAction::open(const QString &title)
{
    return m_store && openSaved(m_store, m_contentId, title);
}

bool SavedMaterialAction::openSaved(SavedMaterials *store, const QString &contentId, const QString &title)
{
    const QString path = store->localFile(contentId);
    // False tells the caller that nothing was opened, and StudyMaterialItem::tap then fetches the
    // material instead.
    if (path.isEmpty())
        return false;
    // The file's own suffix decides, not the material's type; "Notes.PDF" counts as a PDF.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("pdf")) {
        Navigator::instance()->pushNamed(
            Route::StudyMaterial,
            QVariantMap{{"localFile", path}, {"contentId", contentId}, {"type", "pdf"}, {"title", title}});
        return true;
    }
    // The result is true even when no application opens the file: the toast has already told the
    // user, and a false would make the row fetch the material as well.
    if (!UrlLauncher::open(QUrl::fromLocalFile(path).toString()))
        CustomToast::ShowMessage(tr("No application on this computer opens this document"));
    return true;
}
