#pragma once
// The machine going to sleep and waking, as the login manager tells it on the system bus
// (org.freedesktop.login1.Manager's PrepareForSleep: true before the sleep, false after the
// wake). Where there is no such service, or no bus at all, nothing is ever told and nothing
// fails. Tests watch a bus of their own, where a stand-in service sends the signal.

#include <QObject>
#include <QString>

namespace kelvra::system {

class SleepWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.login1");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/login1");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");

    explicit SleepWatcher(QObject *parent = nullptr);

    // The system bus; false when it cannot be reached (the watcher then stays silent).
    bool watchSystemBus();
    // A bus by its address (the tests' private daemon).
    bool watchBus(const QString &address);
    [[nodiscard]] bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void sleeping();
    void woke();

private Q_SLOTS:
    void onPrepareForSleep(bool start);

private:
    bool m_watching = false;
};

} // namespace kelvra::system
