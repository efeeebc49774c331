/*
 * Turns the login manager's D-Bus signal into the Qt signals sleeping() and woke(). The
 * constructor subscribes to nothing: a caller must use one of the two watch methods, which connect
 * onPrepareForSleep() to the chosen bus. Built without D-Bus support, both answer false.
 */
#include "platform/system/sleep_watcher.h"

#include "platform/async/log_categories.h"

#include <QDebug>

#if KELVRA_HAS_DBUS
#include <QDBusConnection>
#endif

namespace kelvra::system {

SleepWatcher::SleepWatcher(QObject *parent) : QObject(parent) {}

bool SleepWatcher::watchSystemBus()
{
#if KELVRA_HAS_DBUS
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCDebug(lcSystem) << "no system bus: machine sleep is not watched";
        return false;
    }
    m_watching = bus.connect(kService, kPath, kInterface, QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    return m_watching;
#else
    return false;
#endif
}

bool SleepWatcher::watchBus(const QString &address)
{
#if KELVRA_HAS_DBUS
    // Qt keeps connections by name and hands back an existing one for a name already in use; the
    // object's address gives each live watcher its own.
    const QString name = QStringLiteral("kelvra-sleep-watcher-%1").arg(quintptr(this));
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected())
        return false;
    m_watching = bus.connect(kService, kPath, kInterface, QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    return m_watching;
#else
    (void)address;
    return false;
#endif
}

void SleepWatcher::onPrepareForSleep(bool start)
{
    qCDebug(lcSystem) << (start ? "the machine goes to sleep" : "the machine woke");
    if (start)
        Q_EMIT sleeping();
    else
        Q_EMIT woke();
}

} // namespace kelvra::system

#include "moc_sleep_watcher.cpp"
