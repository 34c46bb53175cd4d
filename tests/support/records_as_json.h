#pragma once
#include "models/json_fields.h"
#include "models/product_variant_item_model.h"
#include "models/product_variant_model.h"
#include "models/user_model.h"
#include <QByteArray>
#include <QList>
#include <optional>
#include <string_view>

// The course records as JSON with every member read, to compare two readers of the same text.
namespace RecordsAsJson {

// A course as JSON with everything read, its items too (toJson leaves them out).
inline Json written(const ProductVariantModel &course)
{
    Json json = course.toJson();
    Json items;
    if (course.productVariantItems) {
        items = Json::array();
        for (const ProductVariantItems &item : *course.productVariantItems)
            items.push_back(item.toJson());
    }
    json["productVariantItems"] = std::move(items);
    return json;
}

inline Json written(const std::optional<QList<ProductVariantModel>> &courses)
{
    if (!courses)
        return Json("no list");
    Json json = Json::array();
    for (const ProductVariantModel &course : *courses)
        json.push_back(written(course));
    return json;
}

inline Json written(const std::optional<UserModel> &user)
{
    if (!user)
        return Json("no user");
    Json json = user->toJson();
    json["productVariants"] = written(user->productVariants);
    return json;
}

// The same texts the generic way: parseJson, then the fromJson readers.
inline std::optional<UserModel> userThroughJson(const QByteArray &text)
{
    const std::optional<Json> reply = parseJson(std::string_view(text.constData(), std::size_t(text.size())));
    const Json *payload = JsonFields::payload(reply);
    return payload ? std::optional<UserModel>(UserModel::fromJson(*payload)) : std::nullopt;
}

inline std::optional<QList<ProductVariantModel>> listThroughJson(const QByteArray &text)
{
    const Json decoded = parseJson(std::string_view(text.constData(), std::size_t(text.size())));
    if (decoded.is_null())
        return std::nullopt;
    QList<ProductVariantModel> list;
    for (const Json &element : decoded.get_ref<const Json::array_t &>())
        list.append(ProductVariantModel::fromJson(element));
    return list;
}

} // namespace RecordsAsJson
