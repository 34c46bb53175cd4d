/*
 * Fetches the system parameters and returns a copy of the payload object; it does not go through
 * logged(), so a failure reaches the caller without a log line from here.
 */
#include "services/system_parameters.service.h"
#include "models/json_fields.h"
#include "net/api.h"
#include <stdexcept>

QCoro::Task<Json> SystemParametersService::fetchSystemParameters()
{
    auto request = APIHelper::makeAPICall(APIHelper::url("/systemparameters"));
    const auto reply = co_await std::move(request);
    const Json *payload = JsonFields::payload(reply);
    if (!payload || !payload->is_object())
        throw std::runtime_error("system parameters reply has no payload object");
    co_return *payload;
}
