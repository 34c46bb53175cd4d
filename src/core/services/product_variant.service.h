#pragma once
#include "models/product_variant_model.h"
#include <QCoroTask>
#include <QString>
#include <optional>

// The course request. Stateless.
class ProductVariantService
{
public:
    // GET /productvariant/<id>. No payload (or a null one) gives nothing. Failures are logged
    // and passed on.
    static QCoro::Task<std::optional<ProductVariantModel>> getProductVariantByID(QString id);
};
