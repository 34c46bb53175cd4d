#include "profile/edit_profile_controller.h"
#include "components/toaster.h"
#include "exceptions/generic_message_exception.h"
#include "profile/profile_fields.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "store/user.module.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

EditProfileController::EditProfileController(QObject *parent) : ScreenController(parent)
{}

QString EditProfileController::pictureUrl() const
{
    if (m_user && m_user->profilePicture)
        return *m_user->profilePicture;
    return QString();
}

bool EditProfileController::busy() const
{
    if (!m_userState)
        return false;
    const QString status = m_userState->status();
    return status == Status::Fetching || status == Status::Uploading;
}

bool EditProfileController::uploading() const
{
    return m_userState && m_userState->status() == Status::Uploading;
}

QString EditProfileController::fieldText(const QString &field) const
{
    if (!m_user)
        return QString();
    const UserModel &u = *m_user;
    if (field == u"firstName")
        return u.firstName.value_or(QString());
    if (field == u"lastName")
        return u.lastName.value_or(QString());
    if (field == u"username")
        return u.username.value_or(QString());
    if (field == u"email")
        return u.email.value_or(QString());
    if (field == u"phone")
        return m_phoneNational;
    if (field == u"city")
        return u.city.value_or(QString());
    if (field == u"countryCode")
        return u.countryCode.value_or(QString());
    return QString();
}

void EditProfileController::edit(const QString &field, const QString &value)
{
    if (!m_user)
        return;
    UserModel &u = *m_user;
    if (field == u"firstName")
        u.firstName = value;
    else if (field == u"lastName")
        u.lastName = value;
    else if (field == u"username")
        u.username = value;
    else if (field == u"mobile")
        u.mobile = value;
    else if (field == u"city")
        u.city = value;
    else if (field == u"countryCode")
        u.countryCode = value;
}

bool EditProfileController::isValidate()
{
    if (!m_user)
        return false;
    const std::optional<QString> required[] = {m_user->firstName, m_user->lastName, m_user->username, m_user->city};
    bool valid = true;
    for (const std::optional<QString> &value : required) {
        if (value.value_or(QString()).isEmpty()) {
            CustomToast::ShowMessage(tr("Fields must not be empty"));
            valid = false;
        }
    }
    return valid;
}

void EditProfileController::cancel()
{
    Navigator::instance()->pop();
}

void EditProfileController::cameraUnavailable()
{
    CustomToast::ShowMessage(tr("No camera was found on this device"));
}

QString EditProfileController::cameraPhotoPath()
{
    if (!m_cameraFolder) {
        // QTemporaryDir makes the folder 0700.
        m_cameraFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quillbrook-camera-XXXXXX");
        if (!m_cameraFolder->isValid()) {
            m_cameraFolder.reset();
            return QString();
        }
    }
    return m_cameraFolder->filePath(QString("photo-%1.jpg").arg(++m_cameraPhotos));
}

bool EditProfileController::isCameraPhoto(const QString &path) const
{
    return m_cameraFolder && !path.isEmpty()
        && QFileInfo(path).canonicalPath() == QFileInfo(m_cameraFolder->path()).canonicalFilePath();
}

void EditProfileController::onStart()
{
    m_auth = StoreRegistry::instance().authState();
    m_userState = StoreRegistry::instance().userState();
    connect(m_userState, &UserState::changed, this, &EditProfileController::changed);
    m_auth->checkIsAuthenticated();
    connect(m_auth, &AuthState::changed, this, &EditProfileController::onAuthChanged);
    // A session check that answered at once has notified before the connection.
    onAuthChanged();
}

void EditProfileController::onAuthChanged()
{
    if (!m_auth || m_auth->status() != Status::Authenticated || !m_auth->user())
        return;
    m_user = *m_auth->user();
    const auto phone = ProfileFields::parsePhone(m_user->mobile.value_or(QString()));
    m_phoneNational = phone ? phone->national : QString();
    m_phoneRegion = phone && !phone->region.isEmpty() ? phone->region : QStringLiteral("PK");
    emit filled();
    emit changed();
}

QCoro::Task<void> EditProfileController::save()
{
    if (!m_user || !isValidate())
        co_return;
    QPointer<UserState> store = m_userState;
    QPointer<AuthState> auth = m_auth;
    const UserModel edited = *m_user;
    try {
        auto saving = store->updateUserProfile(edited);
        co_await std::move(saving);
    } catch (const GenericMessageException &e) {
        CustomToast::ShowMessage(e.message);
        co_return;
    }
    if (auth)
        auth->checkIsAuthenticated();
}

QCoro::Task<void> EditProfileController::uploadImage(QString file)
{
    QPointer<EditProfileController> self = this;
    const QString path = file.startsWith("file:") ? QUrl(file).toLocalFile() : file;
    const bool cameraPhoto = isCameraPhoto(path);
    if (cameraPhoto)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!m_user) {
        if (cameraPhoto)
            QFile::remove(path);
        co_return;
    }
    QPointer<UserState> store = m_userState;
    QPointer<AuthState> auth = m_auth;
    const std::optional<QString> picked = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    const UserModel current = *m_user;
    auto upload = store->uploadProfilePicture(picked, current);
    const std::optional<QString> url = co_await std::move(upload);
    // Also when the screen has gone meanwhile (its folder may be gone with it): the upload and
    // what follows it are not the screen's to abandon.
    if (cameraPhoto)
        QFile::remove(path);
    if (!self || !url || url->isEmpty())
        co_return;
    if (m_user)
        m_user->profilePicture = *url;
    emit changed();
    if (auth)
        auth->checkIsAuthenticated();
}
