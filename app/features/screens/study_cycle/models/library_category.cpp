#include "features/screens/study_cycle/models/library_category.h"

#include <array>

namespace kelvra {

namespace {

constexpr std::array kLibraryCategories{LibraryCategory::enem,    LibraryCategory::vestibular, LibraryCategory::olimpiada,
                                 LibraryCategory::concurso, LibraryCategory::escola,     LibraryCategory::outros};

} // namespace

QString libraryCategoryWire(LibraryCategory category)
{
    switch (category) {
    case LibraryCategory::enem: return QStringLiteral("enem");
    case LibraryCategory::vestibular: return QStringLiteral("vestibular");
    case LibraryCategory::olimpiada: return QStringLiteral("olimpiada");
    case LibraryCategory::concurso: return QStringLiteral("concurso");
    case LibraryCategory::escola: return QStringLiteral("escola");
    case LibraryCategory::outros: break;
    }
    return QStringLiteral("outros");
}

LibraryCategory libraryCategoryFromWire(const std::optional<QString> &wire)
{
    if (!wire)
        return LibraryCategory::outros;
    for (LibraryCategory c : kLibraryCategories)
        if (libraryCategoryWire(c) == *wire)
            return c;
    return LibraryCategory::outros;
}

} // namespace kelvra
