#pragma once
// What a local notification is made of: the channels and groups it is declared under,
// its text, payload and buttons, and what comes back when the user acts on it.

#include "platform/json/json.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QRgb>
#include <QString>
#include <optional>

namespace kelvra::system {

enum class NotificationImportance { min, low, normal, high, max };

struct NotificationChannelGroup {
    QString key;
    QString name;
};

struct NotificationChannel {
    QString key;
    QString name;
    QString description;
    QString groupKey;
    NotificationImportance importance = NotificationImportance::normal;
    bool playSound = true;
    bool enableVibration = true;
    QRgb color = 0;
    std::optional<QRgb> ledColor;
    bool showBadge = false;
};

struct NotificationButton {
    QString key;
    QString label;
    friend bool operator==(const NotificationButton &, const NotificationButton &) = default;
};

using NotificationPayload = QMap<QString, QString>;

struct NotificationContent {
    int id = 0;
    QString channelKey;
    QString title;
    QString body;
    NotificationPayload payload;
    QString category;
    bool wakeUpScreen = false;
    int badge = 0;
    QList<NotificationButton> buttons;

    [[nodiscard]] Json toJson() const;
    // nullopt when the id, the channel or the title is missing or of the wrong type.
    [[nodiscard]] static std::optional<NotificationContent> fromJson(const Json &object);
};

// A tap on the body, a tap on one of the buttons, or the user closing the notification.
struct NotificationAction {
    enum class Kind { tap, button, dismiss };
    Kind kind = Kind::tap;
    int id = 0;
    QString buttonKey; // empty for a tap on the body and for a dismissal
    QString channelKey;
    NotificationPayload payload;
};

} // namespace kelvra::system

Q_DECLARE_METATYPE(kelvra::system::NotificationAction)
