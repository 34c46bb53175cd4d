#pragma once
#include "models/product_variant_model.h"
#include "utils/json.h"
#include <QList>
#include <QString>
#include <optional>

// The one record of a user: sign-in result, the stored session copy, the course list holder
// and what the profile screens edit.
struct UserModel
{
    std::optional<QString> id;
    std::optional<QString> username;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> mobile; // read from "phone", else "mobile"; written as "mobile"
    std::optional<QString> role;
    std::optional<QString> status;
    std::optional<QString> city;
    std::optional<QString> countryCode;
    std::optional<QString> profilePicture;
    std::optional<QString> extraProperties;
    std::optional<QList<ProductVariantModel>> productVariants; // never written

    // Throws when a member has the wrong JSON type.
    static UserModel fromJson(const Json &json);
    // The twelve keys, absent members as null; no "phone", no "productVariants".
    Json toJson() const;
};
