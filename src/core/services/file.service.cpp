/*
 * Uploads one picture as a form with fixed fields and returns the text the server sends as
 * payload.
 */
#include "services/file.service.h"
#include "models/json_fields.h"
#include "net/api.h"
#include "services/service_call.h"
#include "utils/Logger.h"
#include <stdexcept>

namespace {
// Built outside the coroutine (the rule at ApiCallOptions).
QList<QPair<QString, QString>> uploadFields()
{
    return {{"Type", "Image"}, {"Entity", "User"}};
}
QCoro::Task<std::optional<QString>> uploadWork(QString filePath)
{
    auto upload = APIHelper::makeFileUploadCall(APIHelper::url("/file/upload"), uploadFields(), filePath);
    const auto reply = co_await std::move(upload);
    // Thrown rather than returned, so that logged() records it and the caller can tell a rejected
    // upload from a reply without a payload.
    if (!reply)
        throw std::runtime_error("the upload was not accepted");
    const Json *payload = JsonFields::payload(reply);
    // get() throws when the payload is not a string, and that is passed on too.
    co_return payload ? std::optional<QString>(toQ(payload->get<std::string>())) : std::nullopt;
}

} // namespace

QCoro::Task<std::optional<QString>> FileService::upload(QString filePath)
{
    return logged("FileService.upload", OnFailure::Rethrow, uploadWork(std::move(filePath)));
}
