#pragma once
// A session bus of the test's own (dbus-daemon --session), for code that talks to the
// desktop's services; it ends with this object.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>

namespace kelvra::test {

class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;
    ~PrivateSessionBus()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    [[nodiscard]] static bool available() { return !daemonPath().isEmpty(); }

    // Starts the daemon and reads its address: true once there is one. The daemon prints
    // it as soon as it listens; waitMs only bounds a daemon that never does.
    bool start(int waitMs = 5000)
    {
        m_daemon.start(daemonPath(), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(waitMs))
            return false;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(waitMs)) {
        }
        m_address = m_daemon.readLine().trimmed();
        return !m_address.isEmpty();
    }
    [[nodiscard]] QByteArray address() const { return m_address; }

private:
    static QString daemonPath() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }

    QProcess m_daemon;
    QByteArray m_address;
};

} // namespace kelvra::test
