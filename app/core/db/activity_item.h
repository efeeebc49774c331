#pragma once
// One timer activity; the list of the user's activities is kept in the box
// "user_activities" under the key "items". The timer engine owns the built-in list and
// the icon table; what lives here is the stored record and its table-row reader.

#include "platform/json/json.h"

#include <QColor>
#include <QString>

namespace kelvra {

struct ActivityItem {
    static constexpr QRgb kDefaultColor = 0xFF9D6EAD;

    QString key;
    QString label;
    QString iconName;
    QRgb color = kDefaultColor; // 32-bit ARGB
    bool isBuiltin = false;

    // A table row: "key", "label" and "icon_name" must be texts (std::invalid_argument
    // otherwise); "color_hex" defaults to "#9D6EAD", "is_builtin" to false.
    [[nodiscard]] static ActivityItem fromJson(const Json &row);
    // "#RRGGBB", upper case, alpha dropped.
    [[nodiscard]] QString colorHex() const;

    // Activities are identified by their key alone.
    friend bool operator==(const ActivityItem &a, const ActivityItem &b) { return a.key == b.key; }
};

} // namespace kelvra
