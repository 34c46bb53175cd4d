#pragma once
#include "models/json_fields.h"
#include "models/product_variant_item_model.h"
#include "models/product_variant_model.h"
#include "models/user_model.h"
#include <QList>
#include <optional>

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

} // namespace RecordsAsJson
