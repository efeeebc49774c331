/*
 * Holds the olympiad list's filtering and display rules as functions without side effects.
 * olympiadFilter applies olympiadMatches to each entry and keeps the incoming order, with the area
 * and the query both having to match. The remaining functions each turn one value, such as an
 * area, a short name or a count, into what is shown for it.
 */
#include "core/models/olympiad_list_rules.h"

#include <QHash>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kBadgeLarge = 12;
constexpr qreal kBadgeSmall = 9;
constexpr int kBadgeLargeUpTo = 3;
// Cutting a short name makes another olympiad's (OBMEP would read OBM, Mandacaru
// "Manda"): the badge holds six characters at the small size, and a longer name is set
// smaller to fit whole.
constexpr int kBadgeWholeUpTo = 6;
constexpr qreal kBadgeSmallest = 6;
} // namespace

QStringList olympiadAreas(const QList<Olympiad> &olympiads)
{
    QStringList areas;
    // Areas are told apart by exact text, so "Física" and "física" would give two entries.
    for (const Olympiad &o : olympiads)
        if (o.area && !areas.contains(*o.area))
            areas.append(*o.area);
    // QString's operator< compares UTF-16 code units: case- and accent-sensitive.
    std::sort(areas.begin(), areas.end());
    return areas;
}

bool olympiadMatches(const Olympiad &olympiad, const QString &query, const std::optional<QString> &area)
{
    // Compares two optionals: an olympiad without an area is unequal to any selected one and drops
    // out.
    if (area && olympiad.area != area)
        return false;
    if (query.isEmpty())
        return true;
    // Only the fields are lower-cased here, so the query must arrive in lower case: "OBM" would
    // match nothing, "obm" matches.
    return olympiad.name.toLower().contains(query) || olympiad.shortName.toLower().contains(query)
           || (olympiad.area && olympiad.area->toLower().contains(query));
}

QList<Olympiad> olympiadFilter(const QList<Olympiad> &olympiads, const QString &query, const std::optional<QString> &area)
{
    QList<Olympiad> kept;
    for (const Olympiad &o : olympiads)
        if (olympiadMatches(o, query, area))
            kept.append(o);
    return kept;
}

QColor olympiadListAreaColor(const std::optional<QString> &area, QRgb missing)
{
    // Built once, on the first call. fromRgba takes the opacity from the top byte, so a new colour
    // needs its leading FF to be opaque.
    static const QHash<QString, QRgb> colours{
        {QStringLiteral("Matemática"), 0xFF7C3AED},   {QStringLiteral("Informática"), 0xFF0EA5E9},
        {QStringLiteral("Física"), 0xFF10B981},       {QStringLiteral("Química"), 0xFFF59E0B},
        {QStringLiteral("Biologia"), 0xFF22C55E},     {QStringLiteral("Astronomia"), 0xFF6366F1},
        {QStringLiteral("Língua Portuguesa"), 0xFFEC4899}, {QStringLiteral("Robótica"), 0xFF14B8A6},
        {QStringLiteral("Ciências"), 0xFF3B82F6},     {QStringLiteral("Filosofia"), 0xFFA78BFA},
    };
    if (!area)
        return QColor::fromRgba(missing);
    return QColor::fromRgba(colours.value(*area, kOlympiadBrandPurple));
}

QString olympiadBadgeText(const QString &shortName)
{
    return shortName;
}

qreal olympiadBadgeSize(const QString &shortName)
{
    if (shortName.size() <= kBadgeLargeUpTo)
        return kBadgeLarge;
    if (shortName.size() <= kBadgeWholeUpTo)
        return kBadgeSmall;
    // Shrinks as 54 divided by the length: 7 characters give about 7.7, 8 give 6.75 and 9 give 6.
    // Beyond that the lower bound holds and the text grows wider again.
    return std::max(kBadgeSmallest, kBadgeSmall * kBadgeWholeUpTo / qreal(shortName.size()));
}

QString olympiadCountLabel(qsizetype count)
{
    // Zero takes the plural: "0 disponíveis".
    return count == 1 ? QStringLiteral("1 disponível") : QStringLiteral("%1 disponíveis").arg(count);
}

} // namespace kelvra
