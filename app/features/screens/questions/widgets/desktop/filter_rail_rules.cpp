/*
 * Holds the rules that tie the olympiad choice to the levels and years on offer, plus the colour
 * for each difficulty. The functions keep no state and return new values: one lists the levels to
 * offer for a filter, another applies an olympiad tap and drops the levels and years the new
 * choice does not offer.
 */
#include "features/screens/questions/widgets/desktop/filter_rail_rules.h"

#include <QSet>

namespace kelvra {

namespace {
constexpr QRgb kRailEasyGreen = 0xFF5FD39A;
constexpr QRgb kRailMediumGold = 0xFFECC855;
constexpr QRgb kRailHardViolet = 0xFFD66BFF;
} // namespace

QColor FilterRailRules::difficultyAccent(OlympiadDifficulty band)
{
    switch (band) {
    case OlympiadDifficulty::facil: return QColor::fromRgba(kRailEasyGreen);
    case OlympiadDifficulty::medio: return QColor::fromRgba(kRailMediumGold);
    case OlympiadDifficulty::dificil: return QColor::fromRgba(kRailHardViolet);
    }
    // Reached only by a value outside the three cases; the result is an invalid QColor.
    return {};
}

QList<OlympiadLevel> FilterRailRules::validLevels(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads)
{
    QList<OlympiadLevel> out;
    if (filter.selectedOlympiadIds.isEmpty()) {
        for (const OlympiadLevel level : OlympiadLevelExt::all)
            out << level;
        return out;
    }
    QSet<qint64> offered;
    for (const OlympiadOption &o : olympiads)
        if (filter.selectedOlympiadIds.contains(o.id))
            for (const qint64 level : o.levels)
                offered.insert(level);
    // Walking the full level list rather than the set keeps the levels in their fixed order, which
    // a QSet does not have.
    for (const OlympiadLevel level : OlympiadLevelExt::all)
        if (offered.contains(OlympiadLevelExt::dbValue(level)))
            out << level;
    return out;
}

QuestionFilterState FilterRailRules::withOlympiad(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads,
                                                  const QString &olympiadId)
{
    const OrderedSet<QString> ids = toggled(filter.selectedOlympiadIds, olympiadId);
    QList<const OlympiadOption *> chosen;
    for (const OlympiadOption &o : olympiads)
        if (ids.contains(o.id))
            chosen << &o;
    // With no match, the unions are taken over all olympiads, so removing the last chosen one
    // keeps whatever at least one of them offers.
    if (chosen.isEmpty())
        for (const OlympiadOption &o : olympiads)
            chosen << &o;
    QSet<qint64> levels;
    QSet<qint64> years;
    for (const OlympiadOption *o : std::as_const(chosen)) {
        for (const qint64 level : o->levels)
            levels.insert(level);
        for (const qint64 year : o->years)
            years.insert(year);
    }
    OrderedSet<OlympiadLevel> keptLevels;
    // If the chosen olympiads offer levels 1 and 2, a filter holding 2 and 3 keeps 2 alone.
    for (const OlympiadLevel level : filter.selectedLevels)
        if (levels.contains(OlympiadLevelExt::dbValue(level)))
            keptLevels.insert(level);
    OrderedSet<qint64> keptYears;
    for (const qint64 year : filter.selectedYears)
        if (years.contains(year))
            keptYears.insert(year);
    return filter.copyWith({.selectedOlympiadIds = ids, .selectedLevels = keptLevels, .selectedYears = keptYears});
}

} // namespace kelvra
