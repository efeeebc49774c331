/*
 * Builds a sample calendar panel from top to bottom: a title with a chip, weekday captions, the
 * month grid, a legend and a tip. All of it is set up once in the constructor; afterwards
 * setActive passes changes on to the grid, the one part that reacts to the slide being current.
 */
#include "features/user/presentation/stages/calendar_stage.h"

#include "core/models/calendar_event_type.h"
#include "features/user/presentation/stages/calendar_tip.h"
#include "features/user/presentation/stages/grade.h"
#include "features/user/presentation/stages/stage_chip.h"
#include "features/user/presentation/stages/stage_fit.h"
#include "features/user/presentation/stages/stage_label.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_panel.h"
#include "features/user/presentation/stages/stage_text.h"
#include "features/user/presentation/stages/stage_wrap.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kCalendarTitleGap = ui::space::Px8;
constexpr int kCalendarBlockGap = ui::space::Px12;
constexpr int kCalendarCaptionGap = ui::space::Px6;
constexpr int kCalendarSectionGap = ui::space::Px16;
constexpr int kCalendarLegendGap = ui::space::Px6;
constexpr ui::TextStyle kCalendarTitleText{14, ui::FontWeight::SemiBold};
// Portuguese weekday initials from Monday (segunda) to Sunday (domingo), so they read right only
// above weeks that start on Monday.
constexpr const char *kWeekdayCaptions[] = {"S", "T", "Q", "Q", "S", "S", "D"};

// Maps a day of the month to its event type. A day holds one event: a second entry with the same
// key would replace the first. Adding an "outro" event here also means lifting the skip in the
// legend below.
QMap<int, CalendarEventType> sampleMonth()
{
    using T = CalendarEventType;
    return {{3, T::inscricao},  {7, T::inscricao}, {11, T::prova},   {12, T::gabarito}, {16, T::resultado},
            {18, T::inscricao}, {21, T::prova},     {25, T::recurso}, {28, T::prova}};
}
} // namespace

CalendarStage::CalendarStage(bool active, QWidget *parent) : QWidget(parent), m_active(active)
{
    using namespace stage_palette;
    auto *panel = new StagePanel(PanelInset, Success);
    QVBoxLayout *column = panel->column();

    auto *title = new QHBoxLayout;
    title->setSpacing(kCalendarTitleGap);
    auto *name = new StageText(QStringLiteral("Calendário Olímpico"), kCalendarTitleText, Primary);
    name->setMaxLines(1);
    title->addWidget(name, 0, Qt::AlignVCenter);
    title->addWidget(new StageChip({QStringLiteral("45+ olimpíadas"), Success, false}), 0, Qt::AlignVCenter);
    // The stretch takes the spare width, keeping the name and chip together on the left.
    title->addStretch(1);
    // The name and chip were made without a parent; joining the title row to the panel's column is
    // what gives them one.
    column->addLayout(title);
    column->addSpacing(kCalendarBlockGap);

    auto *weekdays = new QHBoxLayout;
    // No spacing and an equal stretch give each caption a seventh of the row, so they stay evenly
    // spread at any width.
    weekdays->setSpacing(0);
    for (const char *caption : kWeekdayCaptions) {
        auto *label = new StageLabel(QString::fromLatin1(caption));
        label->setAlignment(Qt::AlignHCenter);
        weekdays->addWidget(label, 1);
    }
    column->addLayout(weekdays);
    column->addSpacing(kCalendarCaptionGap);
    // The grid must start with the same value as m_active, since setActive later forwards only
    // changes.
    m_grid = new stage::Grade(sampleMonth(), active);
    column->addWidget(m_grid);
    column->addSpacing(kCalendarSectionGap);

    // The sample month has no "outro" event, so the legend has no chip for it.
    auto *legend = new StageWrap(kCalendarLegendGap, kCalendarLegendGap, Qt::AlignLeft);
    for (CalendarEventType type : kCalendarEventTypes) {
        if (type == CalendarEventType::outro)
            continue;
        legend->addWidget(new StageChip(
            {calendarEventTypePluralLabel(type), calendarEventTypeColor(type), false, calendarEventTypeIcon(type)}));
    }
    column->addWidget(legend);
    column->addSpacing(kCalendarSectionGap);
    column->addWidget(new stage::CalendarTip(QStringLiteral("A inscrição da OBMEP fecha em 3 dias.")));

    // The fit wrapper holds the finished panel and, with the margins at zero, gets the stage's
    // whole area.
    m_fit = new StageFit(panel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_fit);
}

void CalendarStage::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_grid->setActive(active);
}

} // namespace kelvra

#include "moc_calendar_stage.cpp"
