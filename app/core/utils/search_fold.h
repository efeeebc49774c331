#pragma once
// The form in which a search compares texts: trimmed, lower-cased and without accents,
// so "sao" finds "São Paulo" and "CEARÁ" finds "Ceará".

#include <QString>

namespace kelvra {

[[nodiscard]] QString searchFolded(const QString &text);

} // namespace kelvra
