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
    // False for a button that only closes the notification ("Dispensar"): pressing it is
    // reported as a dismissal, not as an action to route.
    bool opensApp = true;
    friend bool operator==(const NotificationButton &, const NotificationButton &) = default;
};

using NotificationPayload = QMap<QString, QString>;

struct NotificationContent {
    int id = 0;
    QString channelKey;
    QString title;
    QString body;
    // A short line beside the title, and the text announced once when it first shows, on
    // systems that have them; the desktop service shows neither.
    QString summary;
    QString ticker;
    std::optional<QRgb> color;
    std::optional<int> progress; // 0 … 100, a progress bar where the system draws one
    // Stays until the application removes it: the user cannot swipe it away, and the
    // desktop is asked to keep it resident.
    bool ongoing = false;
    // A tap on the body or on a button that opens the application removes it.
    bool autoDismiss = true;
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
