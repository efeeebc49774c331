#pragma once
// The five result tiers of the history's hero, from a score percent: each with its
// colour, its headline phrase and the face its emblem shows.

#include <QColor>
#include <QString>

namespace kelvra {

enum class StatsTier { elite, strong, solid, close, rebuild };

// 90 and up elite, 80 strong, 60 solid, 40 close, below rebuild.
[[nodiscard]] StatsTier statsTierOf(int scorePct);
[[nodiscard]] QColor statsTierColor(StatsTier tier);
[[nodiscard]] QString statsTierPhrase(StatsTier tier);
// The face picture's asset path, relative to the packed assets ("icons/…").
[[nodiscard]] QString statsTierFace(StatsTier tier);

// A tag slug as a label: tagLabel of it, passed as a function where tag lists are mapped.
[[nodiscard]] QString statsHumanizeTag(const QString &slug);

} // namespace kelvra
