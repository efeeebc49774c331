/*
 * Holds the fixed table of ENEM areas and answers lookups by key. The label and icon functions go
 * through find, which uses a hash of pointers into that table, and each has its own answer for an
 * unknown key.
 */
#include "features/screens/simulations/theme/enem_palette.h"

#include "core/theme/app_theme.h"

#include <QHash>

namespace kelvra::sim_theme {

QColor EnemDiscipline::color() const
{
    return AppTheme::enemDisciplineColor(key);
}

const QList<EnemDiscipline> &EnemPalette::disciplines()
{
    static const QList<EnemDiscipline> table{
        {QStringLiteral("linguagens"), QStringLiteral("Linguagens"), QStringLiteral("Linguagens"), 0xE05F},
        {QStringLiteral("ciencias-humanas"), QStringLiteral("Ciências Humanas"), QStringLiteral("Humanas"), 0xE23A},
        {QStringLiteral("ciencias-natureza"), QStringLiteral("Ciências da Natureza"), QStringLiteral("Natureza"), 0xE0D5},
        {QStringLiteral("matematica"), QStringLiteral("Matemática"), QStringLiteral("Matemática"), 0xE1BC},
    };
    return table;
}

// Returns null for an unknown key. The pointer stays valid while the program runs, since the table
// is static and const.
const EnemDiscipline *EnemPalette::find(const QString &key)
{
    // Built once from the table, in its order, and never changed.
    static const QHash<QString, const EnemDiscipline *> index = [] {
        QHash<QString, const EnemDiscipline *> byKey;
        // The loop variable must be a reference: the address of a copy would dangle after its
        // pass.
        for (const EnemDiscipline &d : disciplines())
            byKey.insert(d.key, &d);
        return byKey;
    }();
    return index.value(key, nullptr);
}

QString EnemPalette::labelFor(const std::optional<QString> &key)
{
    if (!key)
        return {};
    const EnemDiscipline *d = find(*key);
    return d ? d->label : *key;
}

QString EnemPalette::shortLabelFor(const std::optional<QString> &key)
{
    if (!key)
        return {};
    const EnemDiscipline *d = find(*key);
    return d ? d->shortLabel : *key;
}

char32_t EnemPalette::iconFor(const std::optional<QString> &key)
{
    // No key and an unknown key both end as null here and share the fallback glyph.
    const EnemDiscipline *d = key ? find(*key) : nullptr;
    return d ? d->icon : kFallbackIcon;
}

} // namespace kelvra::sim_theme
