#pragma once
// The olympiad list's rules as plain functions: the area chips, the search and area
// filter, the area colours, the card badge and the count pill. The query is the field's
// text in lower case, neither trimmed nor accent-folded; areas sort by their character
// codes ("Filosofia" before "Física").

#include "core/models/olympiad.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <optional>

namespace kelvra {

inline constexpr QRgb kOlympiadBrandPurple = 0xFF8B45A3;
inline constexpr QRgb kOlympiadNoAreaGrey = 0xFF808080;

// The distinct areas of the olympiads that have one, sorted.
[[nodiscard]] QStringList olympiadAreas(const QList<Olympiad> &olympiads);
// The olympiads, in order, of the selected area (none: every area) whose lower-cased name,
// short name or area contains the query.
[[nodiscard]] QList<Olympiad> olympiadFilter(const QList<Olympiad> &olympiads, const QString &query,
                                             const std::optional<QString> &area);
[[nodiscard]] bool olympiadMatches(const Olympiad &olympiad, const QString &query, const std::optional<QString> &area);
// The colour of an area by its exact text; other areas are purple, and a missing area
// takes `missing` (grey on the list's cards, purple on the detail page).
[[nodiscard]] QColor olympiadListAreaColor(const std::optional<QString> &area, QRgb missing = kOlympiadNoAreaGrey);
// The badge: the whole short name, never cut; 12 px up to 3 characters, 9 px from 4 to
// 6, and a longer name smaller in step with its length (6 px at the least).
[[nodiscard]] QString olympiadBadgeText(const QString &shortName);
[[nodiscard]] qreal olympiadBadgeSize(const QString &shortName);
// "1 disponível", else the count and " disponíveis".
[[nodiscard]] QString olympiadCountLabel(qsizetype count);

} // namespace kelvra
