/*
 * Fills five slot widgets with the cards of the timer page. show() compares the cockpit and the
 * extra focus time with what it showed last and rebuilds only the cards that depend on the
 * difference, each time as new widgets swapped in by put(). The week and ranking cards follow both
 * values, today and the records only the cockpit, and the goal card is built once. After a
 * rebuild, rebuilt() tells listeners that the cards were replaced.
 */
#include "features/screens/timer/widgets/timer_screen_panels.h"

#include "core/db/activity_item.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_card.h"
#include "core/widgets/today_buttons.h"
#include "core/services/user_activity_service.h"
#include "features/screens/timer/widgets/focus_records_list.h"
#include "features/screens/timer/widgets/focus_week_hero.h"
#include "features/screens/timer/widgets/weekly_goal_card.h"
#include "platform/ui/fonts.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kTspCalendar = 0xE063; // calendar
constexpr char32_t kTspClock = 0xE087;    // clock
constexpr char32_t kTspTrophy = 0xE373;   // trophy
constexpr char32_t kTspAward = 0xE04F;    // award
constexpr int kTspRow = 34;
constexpr int kTspTodayShown = 8;

QString tspNotLoaded()
{
    return QStringLiteral("Os números do foco aparecem assim que o servidor responder.");
}

ui::TextBlockView *tspText(const QString &text)
{
    return new ui::TextBlockView(text, {13, ui::FontWeight::Regular, 0, 1.4}, ui::color::TextBody.color());
}

// Today's sessions, newest first: start time, activity (in its colour) and length.
class TimerTodayRows : public QWidget {
public:
    // Works on its own copy of the items. Each row has a fixed height, so the widget's height is
    // settled here and does not depend on the width.
    explicit TimerTodayRows(std::vector<FocusTodayItem> items, QWidget *parent = nullptr) : QWidget(parent), m_items(std::move(items))
    {
        // Sorting comes before the cut, so the rows dropped are the oldest: of 11 sessions the 8
        // newest stay, 8 * 34 = 272 pixels high.
        std::sort(m_items.begin(), m_items.end(), [](const auto &a, const auto &b) { return a.startedAt > b.startedAt; });
        if (int(m_items.size()) > kTspTodayShown)
            m_items.resize(kTspTodayShown);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(int(m_items.size()) * kTspRow);
        QStringList lines;
        for (const FocusTodayItem &i : m_items)
            lines << StudyDay::format(i.startedAt, QStringLiteral("HH:mm")) + QLatin1Char(' ') +
                         UserActivityService::instance().resolve(i.activity).label + QLatin1Char(' ') + formatStudyDuration(i.seconds);
        // The rows are painted, not built from labels, so this name is what gives a screen reader
        // their content.
        setAccessibleName(lines.join(QStringLiteral("; ")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont small = ui::font(ui::TextStyle{12, ui::FontWeight::Regular});
        const QFont bold = ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold});
        int y = 0;
        for (const FocusTodayItem &i : m_items) {
            const ActivityItem a = UserActivityService::instance().resolve(i.activity);
            const QRect row(0, y, width(), kTspRow);
            p.setPen(ui::color::TextMuted.color());
            p.setFont(small);
            p.drawText(row.adjusted(0, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, StudyDay::format(i.startedAt, QStringLiteral("HH:mm")));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(a.color));
            // The columns are fixed: the time from 0, the dot around 56 and the label from 68, so
            // they line up across the rows.
            p.drawEllipse(QPointF(56, y + kTspRow / 2.0), 4, 4);
            p.setPen(ui::color::TextPrimary.color());
            p.setFont(bold);
            const QString length = formatStudyDuration(i.seconds);
            const int lengthW = QFontMetrics(bold).horizontalAdvance(length);
            // The label gets what the right-aligned length and a gap leave over and is elided to
            // that same width, so a long activity name cannot run into the length.
            p.drawText(QRect(68, y, width() - 68 - lengthW - ui::space::Gap, kTspRow), Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(bold).elidedText(a.label, Qt::ElideRight, width() - 68 - lengthW - ui::space::Gap));
            p.drawText(row, Qt::AlignVCenter | Qt::AlignRight, length);
            y += kTspRow;
            // Separators go between rows only: three rows are 102 high and get lines at 34 and 68,
            // while the one at 102 is skipped.
            if (y < height()) {
                p.setPen(QPen(ui::color::Hairline.color(), 1));
                p.drawLine(0, y, width(), y);
            }
        }
    }

private:
    std::vector<FocusTodayItem> m_items;
};
} // namespace

// extraSeconds is focus time on top of the race's own figures and only affects the gap to the
// student ahead. The number of participants is named only when it is at least the position, which
// avoids a line such as "5º de 3".
QString timerRaceLine(const FocusRace &race, int extraSeconds)
{
    if (!race.position) {
        // Focus this week and no place: the board keeps the student out of rankings.
        if (race.seconds > 0)
            return QStringLiteral("Você está fora dos rankings: seu foco desta semana conta só para você.");
        return QStringLiteral("Salve uma sessão de foco para entrar no ranking da semana.");
    }
    // The cockpit's race is the week's national board of focus time: the line names both.
    QString line = race.participants >= *race.position
                       ? QStringLiteral("%1º de %2 no Brasil nesta semana").arg(*race.position).arg(race.participants)
                       : QStringLiteral("%1º no Brasil nesta semana").arg(*race.position);
    if (race.ahead) {
        // No gap means nothing is appended. A gap under a minute is raised to 60 seconds, so 20
        // seconds left are given as one minute.
        if (const auto gap = race.gapToAhead(extraSeconds))
            line += QStringLiteral(" · faltam %1 para passar %2").arg(formatStudyDuration(std::max(60, *gap)), race.ahead->handle());
    } else if (*race.position == 1) {
        // Tested only when no one is ahead.
        line += QStringLiteral(" · você lidera!");
    }
    return line;
}

TimerScreenPanels::TimerScreenPanels(Actions actions, QWidget *parent) : QObject(parent), m_actions(std::move(actions))
{
    // The slots exist before any card does and stay for good. The page can place them once, since
    // later rebuilds exchange only their contents.
    for (QWidget *&s : m_slots) {
        s = new QWidget(parent);
        auto *l = new QVBoxLayout(s);
        l->setContentsMargins(0, 0, 0, 0);
    }
    m_slots[goal]->setObjectName(QStringLiteral("goalPanel"));
    m_slots[week]->setObjectName(QStringLiteral("weekPanel"));
    m_slots[today]->setObjectName(QStringLiteral("todayPanel"));
    m_slots[ranking]->setObjectName(QStringLiteral("rankingPanel"));
    m_slots[records]->setObjectName(QStringLiteral("recordsPanel"));
    // The goal card follows the cockpit on its own.
    put(goal, new WeeklyGoalCard(false));
    // Fills the other four slots with their waiting text, so no slot is empty before the first
    // cockpit arrives. The rebuilt() sent from here reaches no one, as nothing can be connected
    // yet.
    show(std::nullopt, 0);
}

// The slot becomes the card's parent through the layout. The old card is hidden at once, because a
// widget taken out of a layout stays visible, and deleted later, so a swap started from one of its
// own handlers does not destroy it in mid-call. takeAt() hands over the layout item, which is
// deleted separately from its widget.
void TimerScreenPanels::put(Slot s, QWidget *card)
{
    auto *l = m_slots[s]->layout();
    while (QLayoutItem *item = l->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    l->addWidget(card);
    card->show(); // at once, so that the slot's height counts it before the page lays out
}

void TimerScreenPanels::show(const std::optional<FocusCockpit> &cockpit, int extraSeconds)
{
    // Only whole minutes count: 60 and 119 extra seconds both give 1. A caller may pass every
    // second of a run and the cards are still rebuilt at most once a minute.
    const int extraMinutes = extraSeconds / 60;
    // A negative minute count stands for nothing shown yet, so the first call builds the cards
    // even when its cockpit is as empty as m_shown. This has to be worked out before m_shown is
    // overwritten below.
    const bool same = m_shownExtraMinutes >= 0 && cockpit == m_shown;
    if (same && extraMinutes == m_shownExtraMinutes)
        return;
    const bool cockpitChanged = !same;
    m_shown = cockpit;
    m_shownExtraMinutes = extraMinutes;
    const QColor gold = ui::color::Gold.color();
    const QColor purple = ui::color::AccentLight.color();

    DashCardOptions weekOptions;
    weekOptions.subtitle = QStringLiteral("domingo a sábado · meta e bônus");
    QWidget *weekBody = cockpit ? static_cast<QWidget *>(new FocusWeekHero(cockpit->week, extraMinutes * 60, m_actions.editGoal))
                                : tspText(tspNotLoaded());
    put(week, new DashCard(kTspCalendar, QStringLiteral("Esta semana"), gold, weekBody, weekOptions));

    DashCardOptions rankOptions;
    rankOptions.onTap = m_actions.openRanking;
    rankOptions.hoverLift = true;
    // The cards get the rounded minutes in seconds, not extraSeconds, so what they show agrees
    // with the value compared above.
    m_raceText = cockpit ? timerRaceLine(cockpit->race, extraMinutes * 60) : tspNotLoaded();
    auto *rankBody = new QWidget;
    auto *rankCol = new QVBoxLayout(rankBody);
    rankCol->setContentsMargins(0, 0, 0, 0);
    rankCol->setSpacing(ui::space::Gap);
    auto *race = tspText(m_raceText);
    race->setObjectName(QStringLiteral("raceLine"));
    rankCol->addWidget(race);
    // The button's handler holds a copy of the callback and does not reach back into this object.
    // An unset callback makes the click do nothing.
    auto open = m_actions.openRanking;
    rankCol->addWidget(new TodayGhostButton(QStringLiteral("Ver ranking"), kTspTrophy, [open] {
        if (open)
            open();
    }));
    put(ranking, new DashCard(kTspTrophy, QStringLiteral("Ranking semanal"), purple, rankBody, rankOptions));

    // With the same cockpit, today and the records would come out identical, so their cards stay.
    // Listeners are still told, as two cards were replaced.
    if (!cockpitChanged) {
        Q_EMIT rebuilt();
        return;
    }
    DashCardOptions todayOptions;
    QWidget *todayBody = nullptr;
    if (cockpit) {
        todayOptions.subtitle = QStringLiteral("%1 de foco · %2 %3")
                                    .arg(formatStudyDuration(cockpit->today.focusSeconds))
                                    .arg(cockpit->today.sessions)
                                    .arg(cockpit->today.sessions == 1 ? QStringLiteral("sessão") : QStringLiteral("sessões"));
        // An empty day gets a sentence, since TimerTodayRows without items would have a height of
        // 0.
        todayBody = cockpit->today.items.empty() ? static_cast<QWidget *>(tspText(QStringLiteral("Nenhuma sessão salva hoje ainda. A primeira começa no play.")))
                                                 : new TimerTodayRows(cockpit->today.items);
    } else {
        todayBody = tspText(tspNotLoaded());
    }
    put(today, new DashCard(kTspClock, QStringLiteral("Hoje"), gold, todayBody, todayOptions));

    DashCardOptions recordOptions;
    recordOptions.subtitle = QStringLiteral("desde a sua primeira sessão");
    QWidget *recordBody = cockpit ? static_cast<QWidget *>(new FocusRecordsList(cockpit->records)) : tspText(tspNotLoaded());
    put(records, new DashCard(kTspAward, QStringLiteral("Recordes"), purple, recordBody, recordOptions));
    // Sent last, so a listener that lays out the page finds every new card in place.
    Q_EMIT rebuilt();
}

} // namespace kelvra

#include "moc_timer_screen_panels.cpp"
