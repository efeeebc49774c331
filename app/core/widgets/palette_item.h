#pragma once
// One row the command palette can offer: a destination of the catalogue, or the search
// and AI rows built from the query.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kelvra {

struct PaletteItem {
    QString title;
    QString subtitle;      // empty: none
    char32_t glyph = 0;    // line-icon font
    QColor accent;
    QStringList keywords;  // lower case, without accents
    QString route;         // a location of the route table
    bool tab = false;      // a home tab: replaces the location instead of pushing
    QVariantMap extra;     // handed to the navigation of pushed rows

    friend bool operator==(const PaletteItem &, const PaletteItem &) = default;
};

} // namespace kelvra
