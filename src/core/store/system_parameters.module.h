#pragma once
#include "store/base_state.h"

class SystemParameterState : public BaseState
{
    Q_OBJECT
public:
    explicit SystemParameterState(QObject *parent = nullptr) : BaseState(QStringLiteral("None"), parent) {}
};
