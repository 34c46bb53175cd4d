#pragma once
#include "components/screen_controller.h"
#include "models/user_model.h"
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class AuthState;
class UserState;

// The edit profile screen. It edits a copy of the signed-in user: "Update" saves the copy and
// reloads the user as stored, "Cancel" leaves the signed-in record as it was.
class EditProfileController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool uploading READ uploading NOTIFY changed)
    Q_PROPERTY(QString phoneRegion READ phoneRegion NOTIFY filled)
public:
    explicit EditProfileController(QObject *parent = nullptr);

    bool hasUser() const { return m_user.has_value(); }
    // The record being edited (a copy of the signed-in user).
    const std::optional<UserModel> &user() const { return m_user; }
    QString pictureUrl() const;
    // A save or an upload is running: the buttons and the upload button give way to spinners.
    bool busy() const;
    bool uploading() const;
    // The phone box's country: the stored number's, else "PK".
    QString phoneRegion() const { return m_phoneRegion; }

    // What a box shows after a (re)load: "firstName", "lastName", "username", "email", "city",
    // "countryCode" from the record, "phone" the stored number's national significant number.
    Q_INVOKABLE QString fieldText(const QString &field) const;
    // A box's new value: "firstName", "lastName", "username", "mobile", "city", "countryCode".
    Q_INVOKABLE void edit(const QString &field, const QString &value);
    // One "Fields must not be empty" toast per empty required field; true when none is empty.
    Q_INVOKABLE bool isValidate();
    Q_INVOKABLE void submit() { save(); }
    Q_INVOKABLE void cancel();
    // The picked picture (a path or a file URL); empty when the student cancelled the picker.
    Q_INVOKABLE void uploadImageAndSave(const QString &file) { uploadImage(file); }
    // The camera was asked for where the device has none: the student is told so.
    Q_INVOKABLE void cameraUnavailable();
    // Where the camera saves its next photo: a new name in a folder of this screen's own,
    // readable by the user only. A photo from there is removed once its upload has ended
    // (uploaded or not), and whatever is left goes with the screen.
    Q_INVOKABLE QString cameraPhotoPath();

    QCoro::Task<void> save();
    QCoro::Task<void> uploadImage(QString file);

signals:
    // The boxes are to be refilled from fieldText().
    void filled();

protected:
    void onStart() override;

private:
    void onAuthChanged();
    bool isCameraPhoto(const QString &path) const;

    QPointer<AuthState> m_auth;
    QPointer<UserState> m_userState;
    std::optional<UserModel> m_user;
    QString m_phoneNational;
    QString m_phoneRegion = QStringLiteral("PK");
    std::unique_ptr<QTemporaryDir> m_cameraFolder;
    int m_cameraPhotos = 0;
};
