/*
 * Looks up an area's display text in the ENEM palette, so the names are defined in one place.
 */
#include "features/screens/simulations/models/enem_areas.h"

#include "features/screens/simulations/theme/enem_palette.h"

namespace kelvra::enem_areas {

QString label(const QString &key)
{
    return sim_theme::EnemPalette::labelFor(key);
}

} // namespace kelvra::enem_areas
