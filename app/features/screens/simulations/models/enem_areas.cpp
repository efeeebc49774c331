#include "features/screens/simulations/models/enem_areas.h"

namespace kelvra::enem_areas {

QString label(const QString &key)
{
    if (key == QLatin1String(humanas))
        return QStringLiteral("Ciências Humanas");
    if (key == QLatin1String(natureza))
        return QStringLiteral("Ciências da Natureza");
    if (key == QLatin1String(linguagens))
        return QStringLiteral("Linguagens");
    if (key == QLatin1String(matematica))
        return QStringLiteral("Matemática");
    return key;
}

} // namespace kelvra::enem_areas
