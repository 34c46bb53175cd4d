/*
 * Requests one product variant and reads the reply's payload into a model; the work runs in a
 * coroutine that logged() awaits, so a failure is logged there and thrown on to the caller.
 */
#include "services/product_variant.service.h"
#include "models/json_fields.h"
#include "net/api.h"
#include "services/service_call.h"
#include "utils/Logger.h"

namespace {
QCoro::Task<std::optional<ProductVariantModel>> productVariantWork(QString id)
{
    const auto reply = co_await APIHelper::makeAPICall(APIHelper::url("/productvariant/" + APIHelper::pathSegment(id)),
                                                       ApiCallOptions::authorized());
    // An "error" key gives nothing even when the reply also has a payload, and without a log line.
    if (!reply || !reply->is_object() || reply->contains("error"))
        co_return std::nullopt;
    const Json *payload = JsonFields::payload(reply);
    if (!payload)
        co_return std::nullopt;
    co_return ProductVariantModel::fromJson(*payload);
}
} // namespace

QCoro::Task<std::optional<ProductVariantModel>> ProductVariantService::getProductVariantByID(QString id)
{
    return logged("ProductVariantService.getProductVariantByID", OnFailure::Rethrow, productVariantWork(std::move(id)));
}
