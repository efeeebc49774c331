/*
 * Maps the dashboard's source filter to its wire value and its chip text; the all case leaves both
 * switches for the return after them.
 */
#include "features/screens/simulations/models/analytics_source.h"

namespace kelvra {

std::optional<QString> AnalyticsSourceExt::wireValue(AnalyticsSource source)
{
    switch (source) {
    case AnalyticsSource::olympiad:
        return QStringLiteral("olympiad");
    case AnalyticsSource::enem:
        return QStringLiteral("enem");
    case AnalyticsSource::all:
        break;
    }
    // An empty optional means no filter, so callers must test it before use.
    return std::nullopt;
}

QString AnalyticsSourceExt::label(AnalyticsSource source)
{
    switch (source) {
    case AnalyticsSource::olympiad:
        return QStringLiteral("Olimpíadas");
    case AnalyticsSource::enem:
        return QStringLiteral("ENEM");
    case AnalyticsSource::all:
        break;
    }
    return QStringLiteral("Tudo");
}

} // namespace kelvra
