#pragma once
// Question tags are stored as accent-free slugs (analise-combinatoria); chips and filters
// show them as Portuguese labels («Análise combinatória»), with the accents restored from
// a fixed word table and the first word capitalised.

#include <QString>

namespace kelvra {

[[nodiscard]] QString tagLabel(const QString &slug);

} // namespace kelvra
