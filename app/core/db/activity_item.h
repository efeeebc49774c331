#pragma once
// One timer activity: what the student was doing during a session. Sessions keep only the
// key; everything that shows a session turns the key back into this record (label, line
// icon and colour) through UserActivityService::resolve. Four activities are built in
// (defaults()); the student's own ones and overrides of the built-ins are kept in the box
// "user_activities" under "items" (ActivityItemHiveAdapter) and in the table
// "user_activities" (fromJson / toSupabaseJson).

#include "platform/json/json.h"
#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <utility>

namespace kelvra {

struct ActivityItem {
    static constexpr QRgb kDefaultColor = 0xFF9D6EAD;
    // The icon of a name missing from the table ("star").
    static constexpr char32_t kDefaultIcon = 0xE176;

    QString key;
    QString label;
    QString iconName;
    QRgb color = kDefaultColor; // 32-bit ARGB
    bool isBuiltin = false;

    // Study, training, rest, pause: in this order everywhere they are listed.
    [[nodiscard]] static const QList<ActivityItem> &defaults();
    [[nodiscard]] static const QSet<QString> &builtinKeys();

    // The icon names and their line icons, in the order of the activity form's icon grid.
    [[nodiscard]] static const QList<std::pair<QString, ui::IconRef>> &iconTable();
    // The line icon of a name; kDefaultIcon for a name not in the table.
    [[nodiscard]] static ui::IconRef iconFromName(const QString &name);

    [[nodiscard]] ui::IconRef icon() const { return iconFromName(iconName); }
    [[nodiscard]] QColor borderColor() const;     // the colour at 35 % opacity
    [[nodiscard]] QColor backgroundColor() const; // the colour at 15 % opacity

    // A table row: "key", "label" and "icon_name" must be texts (std::invalid_argument
    // otherwise); "color_hex" defaults to "#9D6EAD", "is_builtin" to false. A colour read
    // from a row is always opaque.
    [[nodiscard]] static ActivityItem fromJson(const Json &row);
    // The row written to the table, without "user_id" (the service adds the signed-in one).
    [[nodiscard]] Json toSupabaseJson(int displayOrder) const;
    // "#RRGGBB", upper case, alpha dropped.
    [[nodiscard]] QString colorHex() const;
    // A colour text with its first number sign removed must be exactly six hexadecimal
    // digits; any other text gives kDefaultColor. The result is opaque.
    [[nodiscard]] static QRgb parseColor(const QString &text);

    // For logs: "ActivityItem(key: estudo, label: Estudo)".
    [[nodiscard]] QString toString() const;

    // Activities are identified by their key alone.
    friend bool operator==(const ActivityItem &a, const ActivityItem &b) { return a.key == b.key; }
};

} // namespace kelvra
