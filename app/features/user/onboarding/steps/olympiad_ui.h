#pragma once
// How the olympiads page presents an olympiad (area label, accent, icon), filters the
// study list and counts the marks.

#include "core/models/olympiad.h"

#include <QColor>
#include <QList>
#include <QString>

namespace kelvra {

// The area lower-cased, its Portuguese accents folded, trimmed.
[[nodiscard]] QString olympiadAreaKey(const Olympiad &olympiad);
// The trimmed area with a capital first letter; "Geral" for none or for "olimpiada".
[[nodiscard]] QString olympiadAreaLabel(const Olympiad &olympiad);
[[nodiscard]] QColor olympiadAreaColor(const Olympiad &olympiad);
// By slug first, then by words of the area key; the trophy otherwise.
[[nodiscard]] char32_t olympiadIcon(const Olympiad &olympiad);

// query: lower-cased and trimmed; area: empty for every area. Keeps the list's order.
[[nodiscard]] bool olympiadPasses(const Olympiad &olympiad, const QString &query, const QString &area);
// The distinct area labels sorted by character code.
[[nodiscard]] QStringList olympiadAreaLabels(const QList<Olympiad> &olympiads);

[[nodiscard]] QString olympiadCounterText(int marked);
[[nodiscard]] QColor olympiadCounterColor(int marked);

} // namespace kelvra
