#pragma once
#include "models/user_model.h"
#include <QCoroTask>
#include <QString>
#include <optional>

// The user and form requests. Stateless.
class UserService
{
public:
    // GET /user/me. Failures are logged and passed on.
    static QCoro::Task<std::optional<UserModel>> getCurrentUserDetail();
    // GET /user/<id>. Failures are logged and give nothing.
    static QCoro::Task<std::optional<UserModel>> getUserByID(QString id);
    // PUT /user/profile with the record; on success the record refilled from the reply (every
    // member overwritten; a key missing from the reply leaves its member absent). Failures are
    // logged and passed on.
    static QCoro::Task<std::optional<UserModel>> updateUserDetail(UserModel user);
    // POST /Form?Entity=user&Event=login: the forms the backend asks for. Failures give nothing.
    static QCoro::Task<std::optional<Json>> getForm();
    // POST /Form/Submission with {"formID": formId, "data": data}, in that order: the reply's
    // top-level "status". Failures are logged and passed on.
    static QCoro::Task<std::optional<QString>> submitForm(QString formId, QString data);
};
