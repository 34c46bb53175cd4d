#pragma once
#include "utils/json.h"
#include <QCoroTask>

class SystemParametersService
{
public:
    // GET /systemparameters: the "payload" object. Throws when the reply carries none.
    static QCoro::Task<Json> fetchSystemParameters();
};
