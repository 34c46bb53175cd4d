#pragma once
#include <QByteArray>
#include <cstdio>
#include <signal.h>
#include <sys/types.h>

// A D-Bus session of the test's own, started before the application object reads the address,
// and stopped with this object.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        FILE *out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out)
            return;
        char address[512] = {}, pid[32] = {};
        if (fgets(address, sizeof address, out) && fgets(pid, sizeof pid, out)) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(address).trimmed());
            m_pid = pid_t(QByteArray(pid).trimmed().toInt());
        }
        pclose(out);
    }
    ~PrivateSessionBus()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
    }
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

private:
    pid_t m_pid = 0;
};
