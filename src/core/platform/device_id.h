#pragma once
#include <QCoroTask>
#include <QString>

// This device's identifier: an opaque, stable text ("" when the platform gives none).
// On desktop it is derived from the machine id, hashed so the raw id never leaves the machine.
QCoro::Task<QString> platformDeviceIdentifier();
