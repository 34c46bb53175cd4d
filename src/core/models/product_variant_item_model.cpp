/*
 * Converts one course item between JSON and its struct, field by field, through the shared JSON
 * helpers.
 */
#include "models/product_variant_item_model.h"
#include "models/json_fields.h"

using namespace JsonFields;

ProductVariantItems ProductVariantItems::fromJson(const Json &json)
{
    ProductVariantItems item;
    item.id = optString(json, "id");
    item.type = optString(json, "type");
    item.title = optString(json, "title");
    item.status = optString(json, "status");
    // A date that is not a string is parsed from its JSON text, and one that does not parse
    // throws.
    item.availableFrom = optDateOfAny(json, "availableFrom");
    item.availableTo = optDateOfAny(json, "availableTo");
    item.isContentAvailableForDemo = optBool(json, "isContentAvailableForDemo");
    item.properties = any(json, "properties");
    return item;
}

Json ProductVariantItems::toJson() const
{
    Json json = Json::object();
    json["id"] = optToJson(id);
    json["type"] = optToJson(type);
    json["title"] = optToJson(title);
    json["status"] = optToJson(status);
    json["availableFrom"] = dateToJson(availableFrom);
    json["availableTo"] = dateToJson(availableTo);
    json["isContentAvailableForDemo"] = boolToJson(isContentAvailableForDemo);
    // Null is left out rather than written; fromJson reads a missing key back as null, so nothing
    // is lost.
    if (!properties.is_null())
        json["properties"] = properties;
    return json;
}
