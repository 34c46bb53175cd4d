#pragma once
#include "models/system_parameters_model.h"
#include "store/base_state.h"
#include "store/statuses.h"
#include <QCoroTask>

// The backend's system parameters, cached in the preference store under "system_params".
class SystemParameterState : public BaseState
{
    Q_OBJECT
public:
    explicit SystemParameterState(QObject *parent = nullptr) : BaseState(Status::None, parent) {}

    // The cached parameters, else the backend's (then cached). Never fails: an empty record
    // stands for anything that could not be loaded.
    QCoro::Task<SystemParameters> fetchSystemParameters();
    QCoro::Task<void> resetSystemParameters();
};
