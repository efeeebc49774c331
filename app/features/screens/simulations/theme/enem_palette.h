#pragma once
// How the simulation screens present the four ENEM areas: wire key, full label, short
// label and icon, in display order. Colours are never stored here: a record asks
// AppTheme::enemDisciplineColor for its key. Keys match exactly (no folding of case,
// accents or blanks). The question bank has an enumeration of the same name for its
// filters; this namespace keeps the two apart.

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra::sim_theme {

struct EnemDiscipline {
    QString key;
    QString label;
    QString shortLabel;
    char32_t icon = 0;

    [[nodiscard]] QColor color() const;
};

class EnemPalette {
public:
    // Glyph for a key outside the table, or no key at all.
    static constexpr char32_t kFallbackIcon = 0xE05E;

    // Linguagens, Ciências Humanas, Ciências da Natureza, Matemática: every list of areas.
    [[nodiscard]] static const QList<EnemDiscipline> &disciplines();
    [[nodiscard]] static const EnemDiscipline *find(const QString &key);

    // The record's text; the key itself for a key outside the table; "" for no key.
    [[nodiscard]] static QString labelFor(const std::optional<QString> &key);
    [[nodiscard]] static QString shortLabelFor(const std::optional<QString> &key);
    [[nodiscard]] static char32_t iconFor(const std::optional<QString> &key);
};

} // namespace kelvra::sim_theme
