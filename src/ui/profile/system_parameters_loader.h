#pragma once
#include "models/system_parameters_model.h"
#include <QCoroTask>
#include <QObject>
#include <optional>

// The system parameters an account screen reads (menu labels, the privacy policy address),
// fetched once for the screen that owns the loader.
class SystemParametersLoader : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Empty until they have arrived.
    const std::optional<SystemParameters> &parameters() const { return m_parameters; }
    void load() { fetch(); }

signals:
    void loaded();

private:
    QCoro::Task<void> fetch();

    std::optional<SystemParameters> m_parameters;
};
