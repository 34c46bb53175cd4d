#include "store/product_Variants.module.h"
#include "exceptions/request_abandoned_exception.h"
#include "models/course_records_reader.h"
#include "platform/preference_store.h"
#include "services/product_variant.service.h"
#include "services/user.service.h"
#include "store/statuses.h"
#include "utils/Logger.h"
#include "utils/guarded.h"
#include "utils/heap.h"
#include "utils/worker.h"
#include <QPointer>
#include <algorithm>
#include <stdexcept>

QCoro::Task<void> ProductVariantState::getCurrentUserProductVariants(bool cachedCopyRead)
{
    QPointer<ProductVariantState> self(this);
    // The cached copy is read on a worker while the listeners take the new status; a list just
    // read from it stays on show while the user's list is asked for.
    std::optional<QCoro::Task<CachedList>> reading;
    if (!cachedCopyRead)
        reading = readCachedList();
    if (!cachedCopyRead || status() != Status::Fetched) {
        setStatus(Status::Fetching);
        notifyListeners();
    }
    std::exception_ptr failure;
    try {
        CachedList cached;
        if (reading)
            cached = co_await keepingOwners([&reading] { return std::move(*reading); });
        if (!self)
            co_return;
        takeCachedList(std::move(cached));
        std::optional<UserModel> user = co_await UserService::getCurrentUserDetail();
        if (!self)
            co_return;
        // No user or no list is a failed load: the cached or earlier list stays and the screen
        // can offer its retry instead of loading forever.
        if (!user || !user->productVariants)
            throw std::runtime_error("the user record holds no course list");
        m_productVariants = std::move(user->productVariants);
        setStatus(Status::Fetched);
        notifyListeners();
        co_await setlocalStorage();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        fail(failure, QStringLiteral("ProductVariantState.getCurrentUserProductVariants"));
}

QCoro::Task<void> ProductVariantState::getFromLocalStorageIfAvailable()
{
    QPointer<ProductVariantState> self(this);
    CachedList cached = co_await readCachedList();
    if (self)
        takeCachedList(std::move(cached));
}

QCoro::Task<ProductVariantState::CachedList> ProductVariantState::readCachedList()
{
    PreferenceStore *preferences = co_await PreferenceStore::getInstance();
    std::optional<QByteArray> stored = co_await preferences->readOwnFile(kCacheKey);
    if (!stored)
        co_return CachedList();
    // A long list takes a while to read: the text is read into records on a worker thread.
    auto reading = onWorker([text = std::move(*stored)] { return CourseRecordsReader::courseList(text); });
    CachedList cached;
    cached.stored = true;
    cached.courses = co_await std::move(reading);
    co_return cached;
}

void ProductVariantState::takeCachedList(CachedList cached)
{
    if (!cached.stored)
        return;
    m_productVariants = std::move(cached.courses);
    if (m_productVariants && !m_productVariants->isEmpty()) {
        setStatus(Status::Fetched);
        notifyListeners();
    }
}

QCoro::Task<void> ProductVariantState::setlocalStorage()
{
    if (!m_productVariants || m_productVariants->isEmpty())
        co_return;
    QPointer<ProductVariantState> self(this);
    const int ticket = ++m_cacheWrites;
    try {
        // A long list takes a while to write out: it is done on a worker thread, over a copy.
        auto writing = onWorker([courses = *m_productVariants] {
            Json list = Json::array();
            for (const ProductVariantModel &course : courses)
                list.push_back(course.toJson());
            return QByteArray::fromStdString(list.dump());
        });
        QByteArray text = co_await std::move(writing);
        if (!self || ticket != m_cacheWrites)
            co_return; // a later load writes its own list
        PreferenceStore *preferences = co_await PreferenceStore::getInstance();
        // Signed out while the list was on its way: it belongs to nobody now, and the next
        // student must not be shown it.
        if (!preferences->getString(PreferenceStore::kTokenKey))
            co_return;
        co_await preferences->writeOwnFile(kCacheKey, std::move(text));
        // Reading the reply and writing the copy freed megabytes that the allocator would
        // otherwise keep.
        releaseFreedHeapWhenIdle();
    } catch (...) {
        // A copy that cannot be saved only costs the quick start of the next run.
    }
}

QCoro::Task<std::optional<ProductVariantModel>> ProductVariantState::getProductVariantByID(QString id)
{
    QPointer<ProductVariantState> self(this);
    setStatus(Status::Fetching);
    notifyListeners();
    std::exception_ptr failure;
    try {
        std::optional<ProductVariantModel> course = co_await ProductVariantService::getProductVariantByID(id);
        if (!self)
            co_return course;
        setStatus(course ? Status::Fetched : Status::NotFound);
        notifyListeners();
        co_return course;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        fail(failure, QStringLiteral("ProductVariantState.getProductVariantByID"));
    co_return std::nullopt;
}

void ProductVariantState::tabContentLoading()
{
    setStatus(Status::Fetching);
}

void ProductVariantState::tabContentLoaded()
{
    setStatus(Status::Fetched);
}

void ProductVariantState::loadTrainersByIDs(const Json &ids)
{
    m_trainerQueue.clear();
    try {
        for (const Json &id : ids.get_ref<const Json::array_t &>())
            m_trainerQueue.append(id.is_string() ? toQ(id.get<std::string>()) : toQ(id.dump()));
    } catch (const std::exception &e) {
        Logger::Log(QStringLiteral("ProductVariantState.loadTrainersByIDs"), QString::fromUtf8(e.what()));
    }
    const qsizetype lookups = std::min(kTrainerLookups - m_trainerLookups, m_trainerQueue.size());
    for (qsizetype i = 0; i < lookups; ++i)
        runTrainerLookups();
}

QCoro::Task<void> ProductVariantState::runTrainerLookups()
{
    QPointer<ProductVariantState> self(this);
    ++m_trainerLookups;
    while (!m_trainerQueue.isEmpty()) {
        const QString id = m_trainerQueue.takeFirst();
        std::optional<UserModel> user;
        try {
            user = co_await keepingOwners([&] { return UserService::getUserByID(id); });
        } catch (const RequestAbandonedException &) {
            break; // the course screen that asked has closed
        }
        // A store that has gone (its screen closed) sends nothing more.
        if (!self)
            co_return;
        if (user) {
            m_trainers.append(std::move(*user));
            notifyListeners();
        }
    }
    --m_trainerLookups;
}
