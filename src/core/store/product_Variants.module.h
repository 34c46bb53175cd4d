#pragma once
#include "models/product_variant_model.h"
#include "models/user_model.h"
#include "store/base_state.h"
#include "store/statuses.h"
#include "utils/json.h"
#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <optional>

// The student's courses (kept in memory and under "user_product_variants" so the list shows at
// once on the next start), one course by id, and a course's trainers. Operations never throw.
class ProductVariantState : public BaseState
{
    Q_OBJECT
public:
    // Kept by the preference store in a file of its own (PreferenceStore::ownFileKeys()).
    static constexpr const char *kCacheKey = "user_product_variants";

    explicit ProductVariantState(QObject *parent = nullptr) : BaseState(Status::None, parent) {}

    const std::optional<QList<ProductVariantModel>> &productVariants() const { return m_productVariants; }
    const QList<UserModel> &trainers() const { return m_trainers; }

    // The cached copy first (unless the caller has just read it, getFromLocalStorageIfAvailable),
    // then the list of the signed-in user. Also the pull-to-refresh.
    QCoro::Task<void> getCurrentUserProductVariants(bool cachedCopyRead = false);
    // One course; returned, not stored.
    QCoro::Task<std::optional<ProductVariantModel>> getProductVariantByID(QString id);
    // Looks up the users of `ids` in order, kTrainerLookups at a time; each user is appended to
    // trainers() as its reply arrives. Ids still waiting when the store goes are never asked for.
    void loadTrainersByIDs(const Json &ids);
    static constexpr qsizetype kTrainerLookups = 4;

    // The course screen loads a tab's content through the content store: this store shows
    // "Fectching" until the content is there, then "Fectched".
    void tabContentLoading();
    void tabContentLoaded();

    // Reads the cached copy into productVariants(); throws when it cannot be read.
    QCoro::Task<void> getFromLocalStorageIfAvailable();
    // Writes a non-empty productVariants() to the cached copy.
    QCoro::Task<void> setlocalStorage();

private:
    // The persistent copy as read: `stored` false when there is none, `courses` absent for a
    // stored null.
    struct CachedList
    {
        bool stored = false;
        std::optional<QList<ProductVariantModel>> courses;
    };
    // Reads and decodes the persistent copy without touching the store; throws when it cannot
    // be read.
    static QCoro::Task<CachedList> readCachedList();
    // Puts a read copy in productVariants() and announces a non-empty one.
    void takeCachedList(CachedList cached);
    QCoro::Task<void> runTrainerLookups();

    std::optional<QList<ProductVariantModel>> m_productVariants;
    QList<UserModel> m_trainers;
    QStringList m_trainerQueue;     // ids not asked for yet
    qsizetype m_trainerLookups = 0; // lookups running
    int m_cacheWrites = 0;
};
