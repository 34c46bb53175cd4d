#pragma once
#include "store/base_state.h"

class DeviceState : public BaseState
{
    Q_OBJECT
public:
    explicit DeviceState(QObject *parent = nullptr) : BaseState(QStringLiteral("None"), parent) {}
};
