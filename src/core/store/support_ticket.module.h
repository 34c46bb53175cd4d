#pragma once
#include "store/base_state.h"

class SupportTicketState : public BaseState
{
    Q_OBJECT
public:
    explicit SupportTicketState(QObject *parent = nullptr) : BaseState(QStringLiteral("None"), parent) {}
};
