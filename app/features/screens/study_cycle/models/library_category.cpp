/*
 * Gives each library category its wire name, its label and its icon, and finds a category again
 * from its wire name. Reading back compares against the writing function itself, so the names are
 * held in one place. In each switch outros breaks out to the final return, which thus serves as
 * the fallback too.
 */
#include "features/screens/study_cycle/models/library_category.h"

namespace kelvra {

QString libraryCategoryWire(LibraryCategory category)
{
    // With no default label, a compiler that warns about switches can point out a category added
    // to the enum but not handled here.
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

QString libraryCategoryLabel(LibraryCategory category)
{
    switch (category) {
    case LibraryCategory::enem: return QStringLiteral("ENEM");
    case LibraryCategory::vestibular: return QStringLiteral("Vestibular");
    case LibraryCategory::olimpiada: return QStringLiteral("Olimpíada");
    case LibraryCategory::concurso: return QStringLiteral("Concurso");
    case LibraryCategory::escola: return QStringLiteral("Escola");
    case LibraryCategory::outros: break;
    }
    return QStringLiteral("Outros");
}

char32_t libraryCategoryIcon(LibraryCategory category)
{
    switch (category) {
    case LibraryCategory::enem: return 0xE234;
    case LibraryCategory::vestibular: return 0xE3E3;
    case LibraryCategory::olimpiada: return 0xE373;
    case LibraryCategory::concurso: return 0xE062;
    case LibraryCategory::escola: return 0xE05F;
    case LibraryCategory::outros: break;
    }
    return 0xE4B3;
}

LibraryCategory libraryCategoryFromWire(const std::optional<QString> &wire)
{
    if (!wire)
        return LibraryCategory::outros;
    // The match is case-sensitive: "enem" is found, "ENEM" gives outros. A new category must also
    // be in this order array, or its name reads back as outros.
    for (LibraryCategory c : kLibraryCategoryOrder)
        if (libraryCategoryWire(c) == *wire)
            return c;
    return LibraryCategory::outros;
}

} // namespace kelvra
