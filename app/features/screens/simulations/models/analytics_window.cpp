/*
 * Maps the dashboard's time window to a day count and to its chip text; the all case leaves both
 * switches for the return after them.
 */
#include "features/screens/simulations/models/analytics_window.h"

namespace kelvra {

std::optional<qint64> AnalyticsWindowExt::days(AnalyticsWindow window)
{
    switch (window) {
    case AnalyticsWindow::month:
        return 30;
    case AnalyticsWindow::quarter:
        return 90;
    case AnalyticsWindow::year:
        return 365;
    case AnalyticsWindow::all:
        break;
    }
    // An empty optional means no limit; a 0 here could be read as a window of no days.
    return std::nullopt;
}

QString AnalyticsWindowExt::label(AnalyticsWindow window)
{
    switch (window) {
    case AnalyticsWindow::month:
        return QStringLiteral("30 dias");
    case AnalyticsWindow::quarter:
        return QStringLiteral("3 meses");
    case AnalyticsWindow::year:
        return QStringLiteral("1 ano");
    case AnalyticsWindow::all:
        break;
    }
    return QStringLiteral("Tudo");
}

} // namespace kelvra
