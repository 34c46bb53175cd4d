#pragma once
#include "store/base_state.h"

class ContentState : public BaseState
{
    Q_OBJECT
public:
    explicit ContentState(QObject *parent = nullptr) : BaseState(QStringLiteral("None"), parent) {}
};
