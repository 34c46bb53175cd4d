#pragma once
#include "store/base_state.h"
#include "store/statuses.h"

class SupportTicketState : public BaseState
{
    Q_OBJECT
public:
    explicit SupportTicketState(QObject *parent = nullptr) : BaseState(Status::None, parent) {}
};
