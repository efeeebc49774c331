/*
 * Holds the fixed tables of built-in activities and icons, and converts activities to and from
 * table rows. The tables are built on first use and then shared by reference, with the key set and
 * the icon lookup derived from them so they cannot drift apart. Reading is strict about texts but
 * lenient about looks: a missing key, label or icon name raises, while an unknown icon or a
 * malformed colour falls back to a default.
 */
#include "core/db/activity_item.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

namespace kelvra {

namespace {
QString activityRowText(const Json &row, const char *key)
{
    const auto v = optString(row, key);
    if (!v)
        throw std::invalid_argument(std::string("activity row without a text ") + key);
    return *v;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QColor activityTint(QRgb color, qreal opacity)
{
    // The opacity replaces the colour's own alpha, it does not multiply it: 0.35 gives an alpha of
    // about 89 out of 255 whatever the colour had.
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(float(opacity));
    return c;
}

ActivityItem builtinActivity(const char *key, const char *label, const char *icon, QRgb color)
{
    // fromLatin1 reads one character per byte, so an accented label typed here in UTF-8 would come
    // out garbled.
    return {QString::fromLatin1(key), QString::fromLatin1(label), QString::fromLatin1(icon), color, true};
}
} // namespace

const QList<ActivityItem> &ActivityItem::defaults()
{
    static const QList<ActivityItem> list{
        builtinActivity("estudo", "Estudo", "bookOpen", 0xFF9D6EAD),
        builtinActivity("treino", "Treino", "dumbbell", 0xFFF97316),
        builtinActivity("descanso", "Descanso", "moon", 0xFF4CAF50),
        builtinActivity("pausa", "Pausa", "coffee", 0xFF29B6F6),
    };
    return list;
}

const QSet<QString> &ActivityItem::builtinKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> s;
        for (const ActivityItem &item : defaults())
            s.insert(item.key);
        return s;
    }();
    return keys;
}

const QList<std::pair<QString, ui::IconRef>> &ActivityItem::iconTable()
{
    // These names are what rows store as "icon_name". Renaming one makes activities already saved
    // with it fall back to the default icon.
    static const QList<std::pair<QString, ui::IconRef>> table = [] {
        const std::pair<const char *, char32_t> entries[] = {
            {"bookOpen", 0xE05F},   {"graduationCap", 0xE234}, {"pencil", 0xE1F9},     {"brain", 0xE3C6},
            {"microscope", 0xE2E4}, {"calculator", 0xE1BC},    {"languages", 0xE0FE},  {"fileText", 0xE0CC},
            {"library", 0xE100},    {"lightbulb", 0xE1C2},     {"dumbbell", 0xE3A1},   {"heart", 0xE0F2},
            {"leaf", 0xE2DE},       {"moon", 0xE11E},          {"coffee", 0xE096},     {"sun", 0xE178},
            {"bike", 0xE1D2},       {"footprints", 0xE3B9},    {"code", 0xE093},       {"music", 0xE122},
            {"palette", 0xE1DD},    {"headphones", 0xE0F1},    {"camera", 0xE064},     {"gamepad2", 0xE0DF},
            {"penTool", 0xE131},    {"film", 0xE0D0},          {"target", 0xE180},     {"star", 0xE176},
            {"zap", 0xE1B4},        {"trophy", 0xE373},        {"flame", 0xE0D2},      {"rocket", 0xE286},
            {"clock", 0xE087},      {"checkCircle", 0xE07C},   {"compass", 0xE09B},    {"flag", 0xE0D1},
        };
        QList<std::pair<QString, ui::IconRef>> out;
        for (const auto &[name, codePoint] : entries)
            out.append({QString::fromLatin1(name), ui::IconRef{codePoint}});
        return out;
    }();
    return table;
}

ui::IconRef ActivityItem::iconFromName(const QString &name)
{
    static const QHash<QString, ui::IconRef> byName = [] {
        QHash<QString, ui::IconRef> h;
        for (const auto &[n, icon] : iconTable())
            h.insert(n, icon);
        return h;
    }();
    // For example, "leaf" gives 0xE2DE, while a name not in the table gives 0xE176.
    return byName.value(name, ui::IconRef{kDefaultIcon});
}

QColor ActivityItem::borderColor() const
{
    return activityTint(color, 0.35);
}

QColor ActivityItem::backgroundColor() const
{
    return activityTint(color, 0.15);
}

QRgb ActivityItem::parseColor(const QString &text)
{
    QString digits = text;
    if (const auto at = digits.indexOf(QLatin1Char('#')); at >= 0)
        digits.remove(at, 1);
    // Strictly six digits: a sign, spaces or a "0x" prefix would pass a plain number parse.
    if (digits.size() != 6 || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return kDefaultColor;
    // Six digits fill only the low 24 bits, so the alpha is added here: "#F97316" becomes
    // 0xFFF97316. "#FFF" has three digits and has already been given the default.
    return 0xFF000000u | digits.toUInt(nullptr, 16);
}

ActivityItem ActivityItem::fromJson(const Json &row)
{
    if (!row.is_object())
        throw std::invalid_argument("activity row is not an object");
    ActivityItem item;
    item.key = activityRowText(row, "key");
    item.label = activityRowText(row, "label");
    item.iconName = activityRowText(row, "icon_name");
    // A missing colour and a malformed one end alike, since the fallback text parses to the same
    // value as kDefaultColor.
    item.color = parseColor(readString(row, "color_hex", QStringLiteral("#9D6EAD")));
    item.isBuiltin = readBool(row, "is_builtin", false);
    return item;
}

Json ActivityItem::toSupabaseJson(int displayOrder) const
{
    // The position is not part of the activity, so the caller supplies it, and fromJson does not
    // read it back.
    return Json{{"key", key},           {"label", label},         {"icon_name", iconName},
                {"color_hex", colorHex()}, {"is_builtin", isBuiltin}, {"display_order", displayOrder}};
}

QString ActivityItem::colorHex() const
{
    // Padded with zeros to six digits, which parseColor requires: 0xFF00000A is written as
    // "#00000A", not "#A".
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

QString ActivityItem::toString() const
{
    return QStringLiteral("ActivityItem(key: %1, label: %2)").arg(key, label);
}

} // namespace kelvra
