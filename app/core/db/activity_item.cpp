#include "core/db/activity_item.h"

#include <stdexcept>

namespace kelvra {

namespace {
QString requireText(const Json &row, const char *key)
{
    const auto v = optString(row, key);
    if (!v)
        throw std::invalid_argument(std::string("activity row without a text ") + key);
    return *v;
}

QRgb parseColor(const QString &hex)
{
    QString digits = hex;
    if (const auto at = digits.indexOf(QLatin1Char('#')); at >= 0)
        digits.remove(at, 1);
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    if (digits.size() != 6 || !ok)
        return ActivityItem::kDefaultColor;
    return 0xFF000000u | rgb;
}
} // namespace

ActivityItem ActivityItem::fromJson(const Json &row)
{
    if (!row.is_object())
        throw std::invalid_argument("activity row is not an object");
    ActivityItem item;
    item.key = requireText(row, "key");
    item.label = requireText(row, "label");
    item.iconName = requireText(row, "icon_name");
    item.color = parseColor(readString(row, "color_hex", QStringLiteral("#9D6EAD")));
    item.isBuiltin = readBool(row, "is_builtin", false);
    return item;
}

QString ActivityItem::colorHex() const
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace kelvra
