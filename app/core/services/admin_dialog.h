#pragma once
// A dialog that operators queue for one student on the backend ("me_dialog_next"): a
// title, a text, a primary button and maybe a secondary one, each of which may open a
// page of the application. A route that comes from data is kept only when it passes the
// safe-route rule, which the announcements' router actions reuse.

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

// The answer sent as "p_choice".
enum class AdminDialogChoice { primary, secondary, dismiss };
[[nodiscard]] QString adminDialogChoiceWire(AdminDialogChoice choice);

struct AdminDialogButton {
    static constexpr int kMaxRouteLength = 200;

    QString label;               // not empty
    std::optional<QString> route; // only a safe route

    // At most 200 characters, "^/[A-Za-z0-9/_?=&.%-]*$", no "//" and no "..".
    [[nodiscard]] static bool isSafeRoute(const QString &route);
    // None unless the value is an object with a non-empty "label".
    [[nodiscard]] static std::optional<AdminDialogButton> fromJson(const Json &value);
};

struct AdminDialog {
    QString id;
    QString title;
    QString body;
    bool force = false; // true: cannot be dismissed
    AdminDialogButton primary;
    std::optional<AdminDialogButton> secondary; // read only with "button_count" the number 2

    // None for a reply that is not an object, lacks a text "id", "title" or "body", or a
    // valid "primary".
    [[nodiscard]] static std::optional<AdminDialog> fromJson(const Json &value);
};

} // namespace kelvra
