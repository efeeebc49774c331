/*
 * Gives the dashboard's layouts one way to frame a card, with its title also used as the
 * accessible name, and one wording for the week in a subtitle.
 */
#include "features/screens/study_cycle/dashboard/views/cycle_dash_sections.h"

#include "core/utils/dash_formats.h"
#include "core/widgets/dashboard/dash_card.h"
#include "core/widgets/dashboard/dash_card_empty.h"

namespace kelvra {

QString cycleDashWeekSubtitle(const DashWeek &week)
{
    return QStringLiteral("semana de ") + fmtDayMonth(week.weekStart);
}

DashCard *cycleDashCard(char32_t icon, const QString &title, const QColor &accent, QWidget *body, const QString &subtitle,
                        bool wide, int emptyHeight)
{
    DashCardOptions o;
    o.subtitle = subtitle;
    o.hoverLift = wide;
    o.fillHeight = false;
    // emptyHeight is used only here, so it has no effect on a card that was given a body.
    if (!body)
        body = new DashCardEmpty(icon, QStringLiteral("Nada para mostrar neste período."), emptyHeight);
    auto *card = new DashCard(icon, title, accent, body, o);
    card->setAccessibleName(title);
    return card;
}

} // namespace kelvra

