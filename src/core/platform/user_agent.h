#pragma once
#include <QCoroTask>
#include <QString>

// User-agent client hints as the mobile platforms report them.
struct UserAgentHints
{
    QString brand, version, platform, platformVersion, model, device, architecture;
    static QCoro::Task<UserAgentHints> query();
};
