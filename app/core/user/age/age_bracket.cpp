/*
 * Translates between AgeBracket and its wire texts, matching them exactly, upper and lower case
 * included, so that each of the four brackets survives a round trip.
 */
#include "core/user/age/age_bracket.h"

namespace kelvra {

AgeBracket ageBracketFromWire(const QString &wire)
{
    if (wire == QLatin1String("14_15"))
        return AgeBracket::age14to15;
    if (wire == QLatin1String("16_17"))
        return AgeBracket::age16to17;
    if (wire == QLatin1String("18_plus"))
        return AgeBracket::adult;
    return AgeBracket::under14;
}

QString ageBracketWire(AgeBracket bracket)
{
    switch (bracket) {
    case AgeBracket::age14to15: return QStringLiteral("14_15");
    case AgeBracket::age16to17: return QStringLiteral("16_17");
    case AgeBracket::adult: return QStringLiteral("18_plus");
    // With no default label, a compiler can warn when a new bracket is left out.
    case AgeBracket::under14: break;
    }
    return QStringLiteral("under_14");
}

} // namespace kelvra
