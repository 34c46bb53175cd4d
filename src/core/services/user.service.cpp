/*
 * Sends the user and form requests and reads the replies into a user record, raw JSON or a status
 * text. Each public method hands its coroutine to logged(), where Absent turns a failure into
 * nothing and Rethrow lets it reach the caller. The current user's record arrives as text and is
 * parsed on a worker thread; the other replies arrive as parsed JSON.
 */
#include "services/user.service.h"
#include "models/course_records_reader.h"
#include "models/json_fields.h"
#include "net/api.h"
#include "services/service_call.h"
#include "utils/Logger.h"
#include "utils/worker.h"

namespace {

// Built outside the coroutine (the rule at ApiCallOptions).
ApiCallOptions submissionOptions(const QString &formId, const QString &data)
{
    Json body = Json::object();
    body["formID"] = toStd(formId);
    body["data"] = toStd(data);
    return ApiCallOptions::authorized("POST", toQ(body.dump()));
}

// Shared by the lookup by id and the profile update; without a payload fromJson is not called and
// the result is nothing.
std::optional<UserModel> userOf(const std::optional<Json> &reply)
{
    const Json *payload = JsonFields::payload(reply);
    return payload ? std::optional<UserModel>(UserModel::fromJson(*payload)) : std::nullopt;
}

QCoro::Task<std::optional<UserModel>> getCurrentUserDetailWork()
{
    // The record holds the student's whole course list: the reply's text is read straight into
    // it on a worker thread.
    auto request = APIHelper::makeAPICallForText(APIHelper::url("/user/me"), ApiCallOptions::authorized());
    std::optional<QByteArray> text = co_await std::move(request);
    if (!text)
        co_return std::nullopt;
    // The text is moved into the lambda, so the worker owns the bytes it reads and shares nothing
    // with this coroutine, whose own copy must not be used afterwards.
    auto reading = onWorker([text = std::move(*text)] { return CourseRecordsReader::userOfReply(text); });
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<UserModel>> getUserByIDWork(QString id)
{
    auto request =
        APIHelper::makeAPICall(APIHelper::url("/user/" + APIHelper::pathSegment(id)), ApiCallOptions::authorized());
    const auto reply = co_await std::move(request);
    co_return userOf(reply);
}

QCoro::Task<std::optional<UserModel>> updateUserDetailWork(UserModel user)
{
    auto request = APIHelper::makeAPICall(APIHelper::url("/user/profile"),
                                          ApiCallOptions::authorized("PUT", toQ(user.toJson().dump())));
    const auto reply = co_await std::move(request);
    co_return userOf(reply);
}

QCoro::Task<std::optional<Json>> getFormWork()
{
    auto request =
        APIHelper::makeAPICall(APIHelper::url("/Form?Entity=user&Event=login"), ApiCallOptions::authorized("POST"));
    const auto reply = co_await std::move(request);
    // A refusal or a missing payload is an ordinary empty result here, not an exception, so
    // logged() writes no failure line for it.
    const bool refused = reply && reply->is_object() && reply->contains("error");
    const Json *payload = JsonFields::payload(reply);
    if (refused || !payload) {
        qCDebug(lcLms) << "NULL";
        co_return std::nullopt;
    }
    co_return *payload;
}

QCoro::Task<std::optional<QString>> submitFormWork(QString formId, QString data)
{
    auto request = APIHelper::makeAPICall(APIHelper::url("/Form/Submission"), submissionOptions(formId, data));
    const auto reply = co_await std::move(request);
    // The payload test must come first: it covers an absent reply, so contains() is reached only
    // when there is one to look into.
    if (!JsonFields::payload(reply) || reply->contains("error"))
        co_return std::nullopt;
    // The status is read beside the payload, not inside it. {"payload": {}, "status": "ok"} gives
    // "ok"; the same reply without the payload gives nothing.
    const std::optional<QString> status = optString(*reply, "status");
    qCDebug(lcLms) << status.value_or("null");
    co_return status;
}

} // namespace

QCoro::Task<std::optional<UserModel>> UserService::getCurrentUserDetail()
{
    // The three user requests log under this same label, so a log line does not tell which of them
    // failed.
    return logged("UserModel.UserService", OnFailure::Rethrow, getCurrentUserDetailWork());
}

QCoro::Task<std::optional<UserModel>> UserService::getUserByID(QString id)
{
    return logged("UserModel.UserService", OnFailure::Absent, getUserByIDWork(std::move(id)));
}

QCoro::Task<std::optional<UserModel>> UserService::updateUserDetail(UserModel user)
{
    return logged("UserModel.UserService", OnFailure::Rethrow, updateUserDetailWork(std::move(user)));
}

QCoro::Task<std::optional<Json>> UserService::getForm()
{
    return logged("UserModel.getForm", OnFailure::Absent, getFormWork());
}

QCoro::Task<std::optional<QString>> UserService::submitForm(QString formId, QString data)
{
    return logged("UserModel.submitForm", OnFailure::Rethrow, submitFormWork(std::move(formId), std::move(data)));
}
