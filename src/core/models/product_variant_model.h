#pragma once
#include "models/product_variant_item_model.h"
#include "utils/dates.h"
#include "utils/json.h"
#include <QList>
#include <QString>
#include <optional>

// The product a course (product variant) belongs to.
struct Product
{
    std::optional<QString> productID;
    std::optional<QString> productTitle;
    std::optional<bool> isFeaturedProduct;
    std::optional<QString> productThumbnailType;
    std::optional<QString> productThumbnailPath;

    static Product fromJson(const Json &json);
    Json toJson() const;
};

// One access window of a course; carried and cached only.
struct AccessDates
{
    std::optional<QString> startDate;
    std::optional<QString> endDate;

    static AccessDates fromJson(const Json &json);
    Json toJson() const;
};

// One course a student can take. fromJson throws when a member has the wrong JSON type or a
// date does not parse.
struct ProductVariantModel
{
    std::optional<QString> productVariantID;
    std::optional<QString> productVariantTitle;
    Json properties; // any JSON value; null when absent
    std::optional<bool> isFeaturedProductVariant;
    std::optional<QString> rating;
    std::optional<QString> productVariantStatus;
    std::optional<QString> pricingStatus;
    std::optional<QString> shortDescription;
    std::optional<QString> longDescription;
    std::optional<QString> productVariantThumbnailType;
    std::optional<QString> productVariantThumbnailPath;
    std::optional<QString> startDate; // text, not parsed here
    std::optional<DateTime> endDate;
    std::optional<bool> productVariantIsVisible;
    std::optional<QString> subscriptionStatus;
    std::optional<QString> enrollmentType;
    std::optional<QList<AccessDates>> accessDates;
    std::optional<QList<ProductVariantItems>> productVariantItems;
    std::optional<DateTime> expiresAt;
    std::optional<Product> product;

    // A "product" given as JSON text is decoded and put back under "product" in `json`.
    static ProductVariantModel fromJson(Json &json);
    // As above, on a copy when "product" needs decoding.
    static ProductVariantModel fromJson(const Json &json);
    // "productVariantItems" is never written.
    Json toJson() const;

    // The earlier of endDate and expiresAt (expiresAt wins a tie); either alone; or none.
    std::optional<DateTime> getExpiryDate() const;
    bool isProductVariantExpired() const;
    bool isProductVariantStarted() const;
    // Started and with a status other than "draft" (any case).
    bool isVisible() const;
    bool isCourseEnrolled() const;
    bool isProductUnenrolled() const;
    bool isProductBlocked() const;
    bool isProductEnded() const;

private:
    static ProductVariantModel read(const Json &json);
};
