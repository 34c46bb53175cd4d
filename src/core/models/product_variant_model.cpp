/*
 * Reads and writes courses and answers questions about their state. Both public fromJson overloads
 * first make sure that "product" is not JSON text and then hand over to read, which fills the
 * fields. The state methods combine those stored fields with the current time, read anew on each
 * call, so an answer can change while the model stays the same.
 */
#include "models/product_variant_model.h"
#include "models/json_fields.h"
#include "utils/clock.h"

using namespace JsonFields;

Product Product::fromJson(const Json &json)
{
    Product p;
    p.productID = optString(json, "productID");
    p.productTitle = optString(json, "productTitle");
    p.isFeaturedProduct = optBool(json, "isFeaturedProduct");
    p.productThumbnailType = optString(json, "productThumbnailType");
    p.productThumbnailPath = optString(json, "productThumbnailPath");
    return p;
}

Json Product::toJson() const
{
    Json json = Json::object();
    json["productID"] = optToJson(productID);
    json["productTitle"] = optToJson(productTitle);
    json["isFeaturedProduct"] = boolToJson(isFeaturedProduct);
    json["productThumbnailType"] = optToJson(productThumbnailType);
    json["productThumbnailPath"] = optToJson(productThumbnailPath);
    return json;
}

// Both dates stay text, so one that is no valid date does not throw here.
AccessDates AccessDates::fromJson(const Json &json)
{
    return {optString(json, "startDate"), optString(json, "endDate")};
}

Json AccessDates::toJson() const
{
    Json json = Json::object();
    json["startDate"] = optToJson(startDate);
    json["endDate"] = optToJson(endDate);
    return json;
}

ProductVariantModel ProductVariantModel::fromJson(Json &json)
{
    auto it = json.find("product");
    // Only a text is decoded here; an object passes straight on, and read rejects other types.
    if (it != json.end() && it->is_string()) {
        Json decoded = parseJson(it->get<std::string>());
        // A text such as "[1]" or "null" throws here, before the assignment below, so the caller's
        // `json` is still unchanged.
        if (!decoded.is_object())
            throw std::invalid_argument("product text is not a JSON object");
        *it = std::move(decoded);
    }
    return read(json);
}

ProductVariantModel ProductVariantModel::fromJson(const Json &json)
{
    auto it = json.find("product");
    // The copy is made only when there is text to decode; otherwise the input is read in place.
    if (it != json.end() && it->is_string()) {
        Json copy = json;
        // `copy` is not const, so this picks the overload above and does not call itself.
        return fromJson(copy);
    }
    return read(json);
}

// Expects "product" to be an object, null or missing by now, so the callers must decode a text
// first.
ProductVariantModel ProductVariantModel::read(const Json &json)
{
    ProductVariantModel m;
    m.productVariantID = optString(json, "productVariantID");
    m.productVariantTitle = optString(json, "productVariantTitle");
    m.properties = any(json, "properties");
    m.isFeaturedProductVariant = optBool(json, "isFeaturedProductVariant");
    m.rating = optString(json, "rating");
    m.productVariantStatus = optString(json, "productVariantStatus");
    m.pricingStatus = optString(json, "pricingStatus");
    m.shortDescription = optString(json, "shortDescription");
    m.longDescription = optString(json, "longDescription");
    m.productVariantThumbnailType = optString(json, "productVariantThumbnailType");
    m.productVariantThumbnailPath = optString(json, "productVariantThumbnailPath");
    // Kept as text, so a bad start date does not stop the course from loading, while a bad endDate
    // or expiresAt throws.
    m.startDate = optString(json, "startDate");
    m.endDate = optDate(json, "endDate");
    m.productVariantIsVisible = optBool(json, "productVariantIsVisible");
    m.subscriptionStatus = optString(json, "subscriptionStatus");
    m.enrollmentType = optString(json, "enrollmentType");
    m.accessDates = optList<AccessDates>(json, "accessDates");
    m.productVariantItems = optList<ProductVariantItems>(json, "productVariantItems");
    m.expiresAt = optDate(json, "expiresAt");
    if (const Json *product = find(json, "product")) {
        if (!product->is_object())
            throw std::invalid_argument("product is not an object");
        m.product = Product::fromJson(*product);
    }
    return m;
}

Json ProductVariantModel::toJson() const
{
    Json json = Json::object();
    json["productVariantID"] = optToJson(productVariantID);
    json["productVariantTitle"] = optToJson(productVariantTitle);
    json["properties"] = properties;
    json["isFeaturedProductVariant"] = boolToJson(isFeaturedProductVariant);
    json["rating"] = optToJson(rating);
    json["productVariantStatus"] = optToJson(productVariantStatus);
    json["pricingStatus"] = optToJson(pricingStatus);
    json["shortDescription"] = optToJson(shortDescription);
    json["longDescription"] = optToJson(longDescription);
    json["productVariantThumbnailType"] = optToJson(productVariantThumbnailType);
    json["productVariantThumbnailPath"] = optToJson(productVariantThumbnailPath);
    json["startDate"] = optToJson(startDate);
    json["endDate"] = dateToJson(endDate);
    json["productVariantIsVisible"] = boolToJson(productVariantIsVisible);
    json["subscriptionStatus"] = optToJson(subscriptionStatus);
    json["enrollmentType"] = optToJson(enrollmentType);
    // No list leaves the key out, while an empty list is written as [], so the two stay distinct
    // when read back.
    if (accessDates) {
        Json list = Json::array();
        for (const AccessDates &a : *accessDates)
            list.push_back(a.toJson());
        json["accessDates"] = std::move(list);
    }
    json["expiresAt"] = dateToJson(expiresAt);
    // Written as an object, never as text, so reading it back needs no decoding.
    if (product)
        json["product"] = product->toJson();
    return json;
}

namespace {

DateTime now()
{
    return DateTime(Clock::nowUtc());
}

// Only the status is lower-cased, so `a` and `b` must be given in lower case: "Enrolled" matches
// u"enrolled". An omitted `b` is empty and matches nothing, not even an empty status.
bool statusIs(const std::optional<QString> &status, QStringView a, QStringView b = {})
{
    if (!status)
        return false;
    const QString lower = status->toLower();
    return lower == a || (!b.isEmpty() && lower == b);
}

} // namespace

std::optional<DateTime> ProductVariantModel::getExpiryDate() const
{
    if (endDate && expiresAt && *endDate < *expiresAt)
        return endDate;
    // Also covers the cases with one date or none. With endDate on day 12 and expiresAt on day 10
    // the result is day 10; the other way round, the branch above has returned endDate.
    return expiresAt ? expiresAt : endDate;
}

bool ProductVariantModel::isProductVariantExpired() const
{
    const std::optional<DateTime> expiry = getExpiryDate();
    // Without an expiry date a course never expires, and at the exact expiry moment it is not
    // expired yet.
    return expiry && now() > *expiry;
}

bool ProductVariantModel::isProductVariantStarted() const
{
    const std::optional<DateTime> start = startDate ? Dates::parse(*startDate) : std::nullopt;
    // A start date that is missing or cannot be parsed counts as started; at the exact start
    // moment the answer is still false.
    return !start || now() > *start;
}

bool ProductVariantModel::isVisible() const
{
    // A course without a status is not visible. productVariantIsVisible plays no part here.
    return isProductVariantStarted() && productVariantStatus && productVariantStatus->toLower() != u"draft";
}

bool ProductVariantModel::isCourseEnrolled() const
{
    // Enrolment lapses at the earlier of the two end dates, even if the stored status still says
    // "enrolled".
    return statusIs(subscriptionStatus, u"allowed", u"enrolled") && !isProductVariantExpired();
}

bool ProductVariantModel::isProductUnenrolled() const
{
    // Looks at the status alone, so passing an end date does not change the answer.
    return statusIs(subscriptionStatus, u"unenrolled");
}

bool ProductVariantModel::isProductBlocked() const
{
    return statusIs(subscriptionStatus, u"blocked");
}

bool ProductVariantModel::isProductEnded() const
{
    // Looks at endDate only: a course past its expiresAt but before its endDate is expired, yet
    // not ended.
    return endDate && now() > *endDate;
}
