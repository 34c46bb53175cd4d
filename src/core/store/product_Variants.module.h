#pragma once
#include "store/base_state.h"

class ProductVariantState : public BaseState
{
    Q_OBJECT
public:
    explicit ProductVariantState(QObject *parent = nullptr) : BaseState(QStringLiteral("None"), parent) {}
};
