#pragma once
// Notifications through the desktop's notification service on the session bus
// (org.freedesktop.Notifications): a tap on the body comes back as the "default" action,
// a button as its own key, and a notification the user closed as reason 2.

#include "platform/system/notification_presenter.h"

#include <QHash>

namespace kelvra::system {

class FreedesktopNotificationPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    explicit FreedesktopNotificationPresenter(QObject *parent = nullptr);

    // A session bus with the service running or activatable.
    [[nodiscard]] static bool serviceAvailable();

    [[nodiscard]] QString backEndName() const override { return QStringLiteral("freedesktop"); }
    void show(const NotificationContent &content, const NotificationChannel &channel, const QString &defaultIcon) override;
    void remove(int id) override;
    // The service shows whatever it is sent; there is no question to ask.
    bool permissionGranted() override { return true; }
    bool requestPermission() override { return true; }
    // The service has no application badge.
    void setBadge(int) override {}

private Q_SLOTS:
    void onActionInvoked(uint serverId, const QString &actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    [[nodiscard]] int ourId(uint serverId) const;
    void close(uint serverId);

    QHash<int, uint> m_serverIds; // our id → the service's id of what is on screen
    // A removal that comes before the service has answered a show: every show of the id sent
    // before it (numbered by m_sent) is closed as soon as its answer names it.
    QHash<int, quint64> m_closeSentBefore;
    quint64 m_sent = 0;
    // The service reads the body as markup; assumed until it answers otherwise, so a text
    // from outside is never taken for markup.
    bool m_bodyMarkup = true;
};

} // namespace kelvra::system
