#pragma once
// The order of the cycle library's search results; popular is the default.

#include <QString>

namespace kelvra {

enum class LibrarySort { popular, recent };

[[nodiscard]] inline QString librarySortWire(LibrarySort sort)
{
    return sort == LibrarySort::recent ? QStringLiteral("recent") : QStringLiteral("popular");
}

[[nodiscard]] inline QString librarySortLabel(LibrarySort sort)
{
    return sort == LibrarySort::recent ? QStringLiteral("Mais recentes") : QStringLiteral("Mais baixados");
}

} // namespace kelvra
