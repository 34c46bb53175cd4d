#pragma once
#include "store/base_state.h"

class UserState : public BaseState
{
    Q_OBJECT
public:
    explicit UserState(QObject *parent = nullptr) : BaseState(QStringLiteral("None"), parent) {}
};
