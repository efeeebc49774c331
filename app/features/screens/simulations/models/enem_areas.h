#pragma once
// The four ENEM areas by their keys, and what the simulation screens call them.

#include <QString>

namespace kelvra::enem_areas {

inline constexpr const char *humanas = "ciencias-humanas";
inline constexpr const char *natureza = "ciencias-natureza";
inline constexpr const char *linguagens = "linguagens";
inline constexpr const char *matematica = "matematica";

// The label of a known key, from the ENEM palette; any other key is shown as it is.
[[nodiscard]] QString label(const QString &key);

} // namespace kelvra::enem_areas
