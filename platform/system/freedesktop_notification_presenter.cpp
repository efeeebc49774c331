/*
 * Sends notifications asynchronously over the session bus and keeps m_serverIds, the table that
 * joins the caller's ids to the service's. The reply to a show() fills the table, while remove()
 * and the service's closed signal take entries out. Both incoming signals are looked up in it
 * backwards, so those about other programs' notifications drop out. m_sent and m_closeSentBefore
 * settle the race between a removal and a reply still on its way.
 */
#include "platform/system/freedesktop_notification_presenter.h"

#include "platform/async/log_categories.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QPointer>

namespace kelvra::system {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
constexpr uint kClosedByUser = 2;

// Folds the importance levels into the protocol's three urgencies: 0 low, 1 normal, 2 critical.
// The return type matters, since the hint must travel as a D-Bus byte and a plain int would have
// another signature.
uchar urgencyOf(NotificationImportance importance)
{
    switch (importance) {
    case NotificationImportance::min:
    case NotificationImportance::low:
        return 0;
    case NotificationImportance::normal:
    case NotificationImportance::high:
        return 1;
    case NotificationImportance::max:
        return 2;
    }
    return 1;
}

} // namespace

FreedesktopNotificationPresenter::FreedesktopNotificationPresenter(QObject *parent) : NotificationPresenter(parent)
{
    auto bus = QDBusConnection::sessionBus();
    // The slots are found by their signature strings, so their parameter types must go on matching
    // the signals' arguments: uint and string here, two uints below.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(onNotificationClosed(uint, uint)));
    // Asked in the background so that construction does not wait. Until the answer comes, and
    // after an error, m_bodyMarkup keeps its default and bodies are escaped.
    auto *capabilities = new QDBusPendingCallWatcher(
        bus.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"))),
        this);
    connect(capabilities, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QStringList> reply = *w;
        if (!reply.isError())
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        w->deleteLater();
    });
}

bool FreedesktopNotificationPresenter::serviceAvailable()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kService))
        return true;
    // A service that is not running still counts when the bus can start it on demand. This call
    // blocks for at most 2000 ms; a timeout gives an error message instead of a reply, and so
    // false.
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("/org/freedesktop/DBus"),
                                                             QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("ListActivatableNames"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toStringList().contains(kService);
}

void FreedesktopNotificationPresenter::show(const NotificationContent &content, const NotificationChannel &channel,
                                            const QString &defaultIcon)
{
    // Icons named as platform resources mean nothing to the desktop; it then shows its own.
    const QString icon = defaultIcon.contains(QLatin1String("://")) ? QString() : defaultIcon;
    // Actions are a flat list of key and label pairs: one button with key "later" and label
    // "Depois" gives default, Abrir, later, Depois.
    QStringList actions{kDefaultAction, QStringLiteral("Abrir")};
    for (const auto &button : content.buttons)
        actions << button.key << button.label;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(urgencyOf(channel.importance)));
    if (!channel.playSound)
        hints.insert(QStringLiteral("suppress-sound"), true);
    if (!content.category.isEmpty())
        hints.insert(QStringLiteral("x-kelvra-category"), content.category);
    // The service's own forms of "stays while the timer runs" and of a progress bar.
    if (content.ongoing)
        hints.insert(QStringLiteral("resident"), true);
    if (content.progress)
        hints.insert(QStringLiteral("value"), qint32(*content.progress));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // A service that reads markup in the body would act on tags in a text from outside.
    const QString body = m_bodyMarkup ? content.body.toHtmlEscaped() : content.body;
    // The second argument is the id to replace: if our id 7 is on screen as 42, 42 is sent and
    // that notification is updated; 0 asks for a new one. A timeout of -1 leaves the expiry to the
    // service.
    call << QStringLiteral("Kelvra") << m_serverIds.value(content.id, 0u) << icon << content.title << body
         << actions << hints << qint32(content.ongoing ? 0 : -1); // 0: never expires
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    const int id = content.id;
    // The first show is numbered 0 and leaves m_sent at 1. A remove() now records 1, so this
    // show's reply is closed (0 < 1), while a show sent after the removal is numbered 1 and stays
    // (1 < 1 is false).
    const quint64 sent = m_sent++;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id, sent](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (reply.isError()) {
            qCWarning(lcSystem) << "⚠️ the notification service refused notification" << id << ":" << reply.error().message();
            return;
        }
        if (sent < m_closeSentBefore.value(id, 0)) {
            close(reply.value()); // removed while the service was still answering
            return;
        }
        m_serverIds.insert(id, reply.value());
    });
}

void FreedesktopNotificationPresenter::remove(int id)
{
    // Recorded before the lookup, because a show still unanswered has no entry in m_serverIds yet.
    m_closeSentBefore.insert(id, m_sent);
    const auto it = m_serverIds.find(id);
    if (it == m_serverIds.end())
        return;
    close(it.value());
    // Erased without waiting for the service, so the closed signal that follows finds no id and
    // the program's own removal is not reported as a dismissal.
    m_serverIds.erase(it);
}

void FreedesktopNotificationPresenter::close(uint serverId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << serverId;
    QDBusConnection::sessionBus().asyncCall(call);
}

// Searches the table by value. -1 stands for "not ours" and callers test for a negative result, so
// the ids given to show() must not be negative.
int FreedesktopNotificationPresenter::ourId(uint serverId) const
{
    for (auto it = m_serverIds.cbegin(); it != m_serverIds.cend(); ++it) {
        if (it.value() == serverId)
            return it.key();
    }
    return -1;
}

void FreedesktopNotificationPresenter::onActionInvoked(uint serverId, const QString &actionKey)
{
    const int id = ourId(serverId);
    if (id < 0)
        return; // another program's notification
    // A tap on the body goes out with an empty key, which tells it apart from a button.
    Q_EMIT activated(id, actionKey == kDefaultAction ? QString() : actionKey);
}

void FreedesktopNotificationPresenter::onNotificationClosed(uint serverId, uint reason)
{
    const int id = ourId(serverId);
    if (id < 0)
        return;
    // Forgotten whatever the reason, so the next show() of this id sends 0 and asks for a new
    // notification instead of naming a closed one.
    m_serverIds.remove(id);
    if (reason == kClosedByUser)
        Q_EMIT dismissed(id);
}

} // namespace kelvra::system

#include "moc_freedesktop_notification_presenter.cpp"
