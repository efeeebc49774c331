/*
 * Works out which subjects, levels and years a set of chosen olympiads allows, and applies the
 * same answers when an olympiad is toggled. Everything here is a function of its arguments with no
 * stored state. The editor draws its chips from the same functions that the toggle prunes with, so
 * a value kept by the toggle is one the rules still offer.
 */
#include "features/screens/questions/widgets/filter/filter_dialog_rules.h"

#include "features/screens/questions/widgets/desktop/filter_rail_rules.h"

#include <algorithm>

namespace kelvra {

namespace {
constexpr QRgb kLevelUnico = 0xFF8B45A3;
constexpr QRgb kLevelOne = 0xFF4CAF50;
constexpr QRgb kLevelTwo = 0xFFFFA726;
constexpr QRgb kLevelThree = 0xFFEF5350;
constexpr QRgb kLevelFour = 0xFFD66BFF;
constexpr QRgb kStatusGrey = 0xFF808080;
constexpr QRgb kStatusGreen = 0xFF4CAF50;
constexpr QRgb kStatusRed = 0xFFEF5350;

// The results point into the caller's list, which must outlive them unchanged. They follow the
// list's order, not the order of selection; an empty set picks every option, and an unknown id
// picks none.
QList<const OlympiadOption *> chosenOptions(const OrderedSet<QString> &olympiadIds, const QList<OlympiadOption> &olympiads)
{
    QList<const OlympiadOption *> out;
    for (const OlympiadOption &o : olympiads)
        if (olympiadIds.isEmpty() || olympiadIds.contains(o.id))
            out << &o;
    return out;
}
} // namespace

QSet<QString> FilterDialogRules::validSubjectIds(const OrderedSet<QString> &olympiadIds, const QList<OlympiadOption> &olympiads,
                                                 const QList<SubjectOption> &subjects)
{
    QSet<QString> out;
    // Handled apart because the full subject list may hold subjects that no olympiad names, and
    // joining the olympiads' ids would miss those.
    if (olympiadIds.isEmpty()) {
        for (const SubjectOption &s : subjects)
            out.insert(s.id);
        return out;
    }
    for (const OlympiadOption *o : chosenOptions(olympiadIds, olympiads))
        for (const QString &id : o->subjectIds)
            out.insert(id);
    return out;
}

QList<OlympiadLevel> FilterDialogRules::validLevels(const OrderedSet<QString> &olympiadIds, const QList<OlympiadOption> &olympiads)
{
    // The shared rule takes a whole filter, so the ids are wrapped in one that is otherwise empty.
    return FilterRailRules::validLevels(QuestionFilterState::empty().copyWith({.selectedOlympiadIds = olympiadIds}), olympiads);
}

QList<qint64> FilterDialogRules::validYears(const OrderedSet<QString> &olympiadIds, const QList<OlympiadOption> &olympiads)
{
    QList<qint64> out;
    for (const OlympiadOption *o : chosenOptions(olympiadIds, olympiads))
        for (const qint64 year : o->years)
            if (!out.contains(year))
                out << year;
    // Options with the years 2021, 2023 and 2022, 2023 join to 2021, 2023, 2022 and sort to 2023,
    // 2022, 2021.
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
}

QuestionFilterState FilterDialogRules::withOlympiadToggled(const QuestionFilterState &filter, const QString &olympiadId,
                                                           const QList<OlympiadOption> &olympiads,
                                                           const QList<SubjectOption> &subjects)
{
    // The toggle comes first, so validity is judged against the new choice. With A and B chosen
    // and 2019 offered only by B, deselecting B drops 2019. Deselecting B when it was the only
    // choice leaves an empty set, which allows every option's years, so 2019 stays.
    const OrderedSet<QString> ids = FilterRailRules::toggled(filter.selectedOlympiadIds, olympiadId);
    const QSet<QString> subjectIds = validSubjectIds(ids, olympiads, subjects);
    const QList<OlympiadLevel> levels = validLevels(ids, olympiads);
    const QList<qint64> years = validYears(ids, olympiads);
    // Walking the old selection, not the valid values, keeps the survivors in the order in which
    // they were chosen.
    OrderedSet<QString> keptSubjects;
    for (const QString &id : filter.selectedSubjectIds)
        if (subjectIds.contains(id))
            keptSubjects.insert(id);
    OrderedSet<OlympiadLevel> keptLevels;
    for (const OlympiadLevel level : filter.selectedLevels)
        if (levels.contains(level))
            keptLevels.insert(level);
    OrderedSet<qint64> keptYears;
    for (const qint64 year : filter.selectedYears)
        if (years.contains(year))
            keptYears.insert(year);
    // Difficulties, types, stages and statuses are not named here and carry over from the old
    // filter.
    return filter.copyWith(
        {.selectedOlympiadIds = ids, .selectedSubjectIds = keptSubjects, .selectedLevels = keptLevels, .selectedYears = keptYears});
}

QColor FilterDialogRules::levelAccent(OlympiadLevel level)
{
    switch (level) {
    case OlympiadLevel::unico: return QColor::fromRgba(kLevelUnico);
    case OlympiadLevel::nivel1: return QColor::fromRgba(kLevelOne);
    case OlympiadLevel::nivel2: return QColor::fromRgba(kLevelTwo);
    case OlympiadLevel::nivel3: return QColor::fromRgba(kLevelThree);
    case OlympiadLevel::nivel4: return QColor::fromRgba(kLevelFour);
    }
    // A value outside the enumerators gives an invalid colour.
    return {};
}

QString FilterDialogRules::levelBadge(OlympiadLevel level)
{
    return level == OlympiadLevel::unico ? QStringLiteral("U") : QString::number(OlympiadLevelExt::dbValue(level));
}

QColor FilterDialogRules::statusAccent(QuestionStatus status)
{
    switch (status) {
    case QuestionStatus::unanswered: return QColor::fromRgba(kStatusGrey);
    case QuestionStatus::correct: return QColor::fromRgba(kStatusGreen);
    case QuestionStatus::incorrect: return QColor::fromRgba(kStatusRed);
    }
    return {};
}

} // namespace kelvra
