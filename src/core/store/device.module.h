#pragma once
#include "store/base_state.h"
#include "store/statuses.h"

class DeviceState : public BaseState
{
    Q_OBJECT
public:
    explicit DeviceState(QObject *parent = nullptr) : BaseState(Status::None, parent) {}
};
