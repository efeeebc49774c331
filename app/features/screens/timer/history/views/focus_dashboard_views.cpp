/*
 * Builds the focus history dashboard as a desktop page and as a phone page from one FocusDashboard
 * snapshot plus the HistoryController's current state. The desktop view creates its cards at once,
 * in one scrolling column whose bento rows put cards side by side or stack them by width. The
 * phone view has two tabs, where virtual lists get their rows from sources: card builders for the
 * panel, the controller's live session list for the other. Since those rows can be made after the
 * constructor ends, the builders hold copies and a guarded controller pointer. The lists must be
 * destroyed before their sources.
 */
#include "features/screens/timer/history/views/focus_dashboard_views.h"

#include "core/utils/counted_word.h"

#include "core/motion/app_entrance.h"
#include "core/utils/dash_formats.h"
#include "core/utils/responsive.h"
#include "core/widgets/content_shell.h"
#include "core/widgets/dashboard/dash_action_button.h"
#include "core/widgets/dashboard/dash_card.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/dash_kpi_grid.h"
#include "features/screens/timer/history/controllers/history_controller.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/history/widgets/dashboard/focus_activity_split.h"
#include "features/screens/timer/history/widgets/dashboard/focus_filter_bar.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "features/screens/timer/history/widgets/dashboard/focus_kpis.h"
#include "features/screens/timer/history/widgets/dashboard/focus_ranking_history.h"
#include "features/screens/timer/history/widgets/dashboard/focus_rhythm_charts.h"
#include "features/screens/timer/history/widgets/dashboard/focus_sessions_table.h"
#include "features/screens/timer/history/widgets/dashboard/focus_time_chart.h"
#include "features/screens/timer/history/widgets/focus_session_days.h"
#include "features/screens/timer/history/widgets/session_list_item.h"
#include "features/screens/timer/history/widgets/stats/focus_analytics_panel.h"
#include "features/screens/timer/widgets/focus_records_list.h"
#include "features/screens/timer/widgets/focus_week_hero.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"
#include "platform/ui/virtual_list.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

// Gives for example "por semana · " followed by the first and last day of the range. The switch
// has no default, so a new grain needs its own case here, or the text would start with the
// separator.
QString focusChartSubtitle(const FocusDashboard &d)
{
    QString grain;
    switch (d.range.grain) {
    case FocusGrain::day: grain = QStringLiteral("por dia"); break;
    case FocusGrain::week: grain = QStringLiteral("por semana"); break;
    case FocusGrain::month: grain = QStringLiteral("por mês"); break;
    }
    return grain + QStringLiteral(" · ") + fmtDayMonthYear(d.range.from) + QStringLiteral(" a ") + fmtDayMonthYear(d.range.to);
}

// The day count is the number of heatmap entries, whatever their values, so a day stored with zero
// minutes would count as well. The streak appears only in the long form and from 1 day on; at 0
// the part is left out.
QString focusConsistencySubtitle(const FocusDashboard &d, bool compact)
{
    const QString days = counted(d.heatmap.size(), QStringLiteral("dia"), QStringLiteral("dias"));
    if (compact)
        return days + QStringLiteral(" com foco em 12 meses");
    QString s = days + QStringLiteral(" com foco nos últimos 12 meses");
    if (d.records.currentStreak >= 1)
        s += QStringLiteral(" · ") + QString::number(d.records.currentStreak) + QStringLiteral(" seguidos agora");
    return s;
}

// An unknown total drops the number, while a known total of zero still shows as "Sessões (0)".
QString focusSessionsTitle(std::optional<qint64> total)
{
    return total ? QStringLiteral("Sessões (%1)").arg(*total) : QStringLiteral("Sessões");
}

// ---- bento row ----

FocusBentoRow::FocusBentoRow(int height, int gap, int breakpoint, QList<Item> items, QWidget *parent)
    : QWidget(parent), m_height(height), m_gap(gap), m_breakpoint(breakpoint), m_items(std::move(items))
{
    // The row becomes the Qt parent of the item widgets and so deletes them with itself. Each item
    // needs a non-null child, since the loop uses the pointer unchecked.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (const Item &i : m_items)
        i.child->setParent(this);
}

// From the breakpoint on, the items share one line of the row's height. Below it they stack: three
// items of 290 with a gap of 16 need 3 × 290 + 2 × 16 = 902. An empty row keeps the plain height,
// as the formula would give minus one gap.
int FocusBentoRow::heightForWidth(int width) const
{
    if (width >= m_breakpoint || m_items.isEmpty())
        return m_height;
    return int(m_items.size()) * m_height + int(m_items.size() - 1) * m_gap;
}

// With no width yet, the breakpoint stands in for it, which counts as wide enough, so the hint is
// the height of a single line.
QSize FocusBentoRow::sizeHint() const
{
    return {m_breakpoint, heightForWidth(width() > 0 ? width() : m_breakpoint)};
}

void FocusBentoRow::resizeEvent(QResizeEvent *)
{
    // Hosts that lay the row out before its final width keep the height of that width:
    // the row fixes its height for the width it has, and asks its host again.
    const int wanted = heightForWidth(width());
    // Fixing the height can bring another resize event into this method. The comparison ends that:
    // on the second pass both limits already equal the wanted height, and the parent is not asked
    // again.
    if (minimumHeight() != wanted || maximumHeight() != wanted) {
        setFixedHeight(wanted);
        if (parentWidget())
            parentWidget()->updateGeometry();
    }
    if (sideBySide()) {
        int flexSum = 0;
        for (const Item &i : m_items)
            flexSum += i.flex;
        // The gaps come off first and the flex values share the rest. Both edges of a child are
        // rounded from the running position, not its width alone, so rounding errors don't add up.
        // Width 1000, gap 16 and flex 4, 3, 3 leave 968: the children start at 0, 403 and 710 with
        // widths 387, 291 and 290, and the last one ends exactly at 1000.
        const int free = width() - int(m_items.size() - 1) * m_gap;
        qreal x = 0;
        for (const Item &i : m_items) {
            // Without this test, items whose flex values are all zero would divide by zero; they
            // get width 0 instead.
            const qreal w = flexSum ? qreal(free) * i.flex / flexSum : 0;
            i.child->setGeometry(int(std::round(x)), 0, int(std::round(x + w) - std::round(x)), m_height);
            x += w + m_gap;
        }
    } else {
        int y = 0;
        for (const Item &i : m_items) {
            i.child->setGeometry(0, y, width(), m_height);
            y += m_height + m_gap;
        }
    }
    // The size hint depends on the current width, so the layout is told after each resize that the
    // hint it holds may be out of date.
    updateGeometry();
}

namespace {
constexpr QRgb kFdvGold = 0xFFECC855;
constexpr QRgb kFdvPurple = 0xFF8B45A3;
constexpr QRgb kFdvGreen = 0xFF4CAF50;

DashCardOptions fdvCardOptions(QString subtitle, bool lift, bool fill, QWidget *trailing = nullptr)
{
    DashCardOptions o;
    o.subtitle = std::move(subtitle);
    o.hoverLift = lift;
    o.fillHeight = fill;
    o.trailing = trailing;
    return o;
}

QWidget *fdvEmpty(char32_t icon, const QString &text, int height)
{
    return new DashCardEmpty(icon, text, height);
}

// A list that scrolls inside its card, so the row keeps its height.
QWidget *fdvScrolling(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the content here, so callers pass a fresh widget and
    // don't delete it.
    area->setWidget(content);
    QPalette clear = area->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    area->setPalette(clear);
    area->viewport()->setAutoFillBackground(false);
    // This has to come after setWidget(), because QScrollArea turns automatic background filling
    // on for the widget it receives. With the fill left on, the content would paint its own
    // background over the card.
    content->setAutoFillBackground(false);
    // A thin bar in the card's colours, with room kept for it beside the values.
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:0 0 0 2px;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
            .arg(ui::color::Outline.color().name()));
    content->setContentsMargins(0, 0, ui::space::GapSmall, 0);
    return area;
}

// The split's rows filter the dashboard only while no activity filter is set.
std::function<void(const QString &)> fdvSelectActivity(HistoryController *c)
{
    // An empty function means that the rows do nothing on a click. The choice is made when the
    // card is built, so a filter set or cleared later has no effect on an existing card until the
    // view is built again.
    if (c->activity())
        return {};
    // The click can come long after the card was built, so the function holds a guarded pointer
    // and does nothing once the controller is gone.
    QPointer<HistoryController> guard(c);
    return [guard](const QString &key) {
        if (guard)
            guard->setActivity(key);
    };
}

// The analytics card follows the controller in place: its arrival does not rebuild the page.
QWidget *fdvAnalytics(HistoryController *c)
{
    // The constructor takes the state of this moment and the connection brings the later ones, so
    // a panel created late still starts up to date. With the panel as the context object, Qt drops
    // the connection when either side is destroyed; the plain controller pointer is used only
    // while the controller itself is emitting.
    auto *panel = new FocusAnalyticsPanel(c->analyticsPending(), c->analytics());
    QPointer<FocusAnalyticsPanel> guard(panel);
    QObject::connect(c, &HistoryController::changed, panel, [guard, c] {
        if (guard)
            guard->setState(c->analyticsPending(), c->analytics());
    });
    return panel;
}

QWidget *fdvHeatmap(const FocusDashboard &d, bool fitWidth)
{
    // The values are copied into the widget's own map type. The grid runs from heatFrom to today,
    // not over the from and to dates that the time chart's subtitle shows.
    HeatmapValues values;
    for (auto it = d.heatmap.cbegin(); it != d.heatmap.cend(); ++it)
        values.insert(it.key(), it.value());
    return new DashHeatmap(values, d.range.heatFrom, d.range.today, fitWidth);
}

// The figures come from the snapshot but the comparison label from the controller's period at
// build time, so both must belong to the same period. On the desktop the grid also fills the
// height of its bento row; on the phone it has at most two columns and its own height.
QWidget *fdvKpis(const HistoryController *c, const FocusDashboard &d, bool desktop, int gap)
{
    DashKpiGridOptions o;
    o.gap = gap;
    o.fillHeight = desktop;
    o.hoverable = desktop;
    o.minTileWidth = desktop ? 200 : 150;
    o.maxColumns = desktop ? 3 : 2;
    auto *grid = new DashKpiGrid(buildFocusKpis(d, historyPeriodComparisonLabel(c->period())), o);
    grid->setObjectName(QStringLiteral("focusKpis"));
    return grid;
}

QWidget *fdvHeaderAction(char32_t, const QString &label, std::function<void()> action)
{
    auto *b = new DashActionButton(label, QColor::fromRgba(kFdvGold), std::move(action));
    b->setAccessibleName(label);
    return b;
}

QString fdvGoalActionLabel(const FocusDashboard &d)
{
    // A goal below one minute counts as no goal: 0 offers to define one, 1 already offers to edit
    // it.
    return d.week.goalMinutes < 1 ? QStringLiteral("Definir meta") : QStringLiteral("Editar meta");
}

// Below the desktop table: a spinner while a page loads, «Carregar mais» while one is due.
class FdvSessionsFooter : public QWidget {
public:
    explicit FdvSessionsFooter(HistoryController *c)
    {
        setObjectName(QStringLiteral("sessionsFooter"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, ui::space::GapSmall, 0, 0);
        // Loading is tested first, so the button is absent while a page is on its way and can't
        // start a second request. The state is read only in this constructor, so the footer
        // changes only when it is created anew.
        if (c->loadingMore()) {
            auto *spin = new FocusSpinner(18);
            spin->setActive(true);
            row->addWidget(spin, 0, Qt::AlignHCenter);
        } else if (c->hasMoreSessions()) {
            QPointer<HistoryController> guard(c);
            auto *more = new DashActionButton(QStringLiteral("Carregar mais"), ui::color::Accent.color(), [guard] {
                if (guard)
                    fireAndForget(guard->loadMoreSessions(), "history more sessions");
            });
            more->setAccessibleName(QStringLiteral("Carregar mais"));
            row->addWidget(more, 0, Qt::AlignHCenter);
        } else {
            // With nothing left to load, a small space takes the place of the spinner or button at
            // the end of the table.
            row->addSpacing(ui::space::GapSmall);
        }
    }
};
} // namespace

// ---- desktop ----

FocusDashboardDesktopView::FocusDashboardDesktopView(HistoryController *c, const FocusDashboard &d, FocusHistoryActions actions,
                                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("focusDesktop"));
    const int gap = int(Responsive(this).space(16));
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    m_filterBar = new FocusFilterBar(c);
    col->addWidget(m_filterBar);
    int entrance = 0;
    // Each card or row gets the next entrance index, starting at 0 with the week row. The order of
    // the add() calls therefore sets both the place in the column and the entrance index; a new
    // card put between two others shifts the indexes of those after it.
    auto add = [&](QWidget *w) { col->addWidget(new AppEntrance(w, entrance++)); };
    const QColor gold = QColor::fromRgba(kFdvGold), purple = QColor::fromRgba(kFdvPurple);
    const bool today = c->period() == HistoryPeriod::today;

    // Row 1: the week and the key figures.
    auto *week = new DashCard(focusglyph::Target, QStringLiteral("Esta semana"), gold, new FocusWeekHero(d.week),
                              fdvCardOptions(QStringLiteral("domingo a sábado · meta e bônus"), true, true,
                                             fdvHeaderAction(focusglyph::Pencil, fdvGoalActionLabel(d), actions.editGoal)));
    // The week card takes 5 parts of 13 and the key figures 8. This row has a higher breakpoint
    // than the others: at a width of 1000 it is already stacked, with a height of 2 × 364 plus the
    // gap, while the rows below with breakpoint 980 are still side by side.
    add(new FocusBentoRow(364, gap, 1120, {{5, week}, {8, fdvKpis(c, d, true, gap)}}));

    // Row 2: time chart (or today's hours) and records.
    auto *chart = today ? new DashCard(focusglyph::Clock, QStringLiteral("Hoje, hora a hora"), gold,
                                       new FocusHoursChart(d.hours, 120, true),
                                       fdvCardOptions(QStringLiteral("cada sessão dividida pelas horas em que aconteceu"), true, true))
                        : new DashCard(focusglyph::Columns, QStringLiteral("Tempo de foco"), gold,
                                       new FocusTimeChart(d, StudyDay::today(), 296),
                                       fdvCardOptions(focusChartSubtitle(d), true, true));
    auto *records = new DashCard(focusglyph::Trophy, QStringLiteral("Recordes"), gold, fdvScrolling(new FocusRecordsList(d.records)),
                                 fdvCardOptions(QStringLiteral("desde a sua primeira sessão"), true, true));
    add(new FocusBentoRow(384, gap, 980, {{8, chart}, {4, records}}));

    // The heat map.
    add(new DashCard(focusglyph::CalendarDays, QStringLiteral("Consistência"), QColor::fromRgba(kFdvGreen), fdvHeatmap(d, true),
                     fdvCardOptions(focusConsistencySubtitle(d, false), true, false)));

    // Row 3: hour, weekday and where the time went.
    auto *hours = new DashCard(focusglyph::Clock, QStringLiteral("Hora do dia"), purple, new FocusHoursChart(d.hours, 120, true),
                               fdvCardOptions(QStringLiteral("tempo de foco por hora no período"), true, true));
    auto *weekdays = new DashCard(focusglyph::Calendar, QStringLiteral("Dia da semana"), purple,
                                  new FocusWeekdayChart(d.weekdays, 120, true),
                                  fdvCardOptions(QStringLiteral("média por dia, contando os sem foco"), true, true));
    // The subtitle follows the same test as fdvSelectActivity(): with an activity filter set the
    // rows have no click action, so the hint to click is replaced. Without activities a
    // placeholder stands in for the list, which keeps the row's three cards in place.
    auto *split = new DashCard(focusglyph::Layers, QStringLiteral("Para onde foi o tempo"), purple,
                               d.activities.empty() ? fdvEmpty(focusglyph::Layers, QStringLiteral("Nenhuma sessão no período."), 140)
                                                    : fdvScrolling(new FocusActivitySplit(d.activities, 6, fdvSelectActivity(c))),
                               fdvCardOptions(c->activity() ? QStringLiteral("só a atividade filtrada")
                                                            : QStringLiteral("por atividade · clique para filtrar"),
                                              true, true));
    add(new FocusBentoRow(290, gap, 980, {{4, hours}, {3, weekdays}, {3, split}}));

    // Row 4: ranking weeks and tags.
    auto *ranking = new DashCard(focusglyph::Trophy, QStringLiteral("Ranking semanal"), gold,
                                 new FocusRankingHistory(d.ranking, d.records, actions.openRanking, 130, true),
                                 fdvCardOptions(QStringLiteral("suas últimas semanas fechadas · horas e posição"), true, true));
    auto *tags = new DashCard(focusglyph::Tag, QStringLiteral("Tags"), gold,
                              d.tags.empty() ? fdvEmpty(focusglyph::Tag,
                                                        QStringLiteral("Marque tags ao salvar uma sessão (matéria, conteúdo, tipo de estudo) e elas aparecem aqui."),
                                                        140)
                                             : fdvScrolling(new FocusTagsList(d.tags, d.kpi.sessions)),
                              fdvCardOptions(QStringLiteral("o que você anotou nas sessões"), true, true));
    add(new FocusBentoRow(290, gap, 980, {{6, ranking}, {4, tags}}));

    // The advanced analysis.
    add(fdvAnalytics(c));

    // The sessions.
    QWidget *sessionsBody = nullptr;
    // A card takes one body widget, so the table and its footer are put together in one. Without
    // sessions there is no footer either, only the placeholder.
    if (!c->sessions().empty()) {
        sessionsBody = new QWidget;
        auto *sc = new QVBoxLayout(sessionsBody);
        sc->setContentsMargins(0, 0, 0, 0);
        sc->setSpacing(0);
        sc->addWidget(new FocusSessionsTable(c->sessions(), actions.openSession, actions.deleteSession));
        sc->addWidget(new FdvSessionsFooter(c));
    } else {
        sessionsBody = fdvEmpty(focusglyph::List, QStringLiteral("Nenhuma sessão neste período."), 140);
    }
    // The title shows the controller's total, which may be unknown, and not the number of sessions
    // loaded so far. The card stands directly in the column, not in a bento row of fixed height,
    // so it doesn't fill a height given to it and grows with its table.
    auto *sessions = new DashCard(focusglyph::List, focusSessionsTitle(c->totalSessions()), purple, sessionsBody,
                                  fdvCardOptions(c->sessionsFromDevice() ? QStringLiteral("sem conexão · mostrando as salvas neste aparelho")
                                                                         : QStringLiteral("clique numa sessão para ver, editar ou apagar"),
                                                 false, false));
    sessions->setObjectName(QStringLiteral("sessionsCard"));
    add(sessions);
    // Spare height on a tall window goes below the last card and doesn't pull the cards apart.
    col->addStretch(1);

    auto *shell = new ContentShell(content, ContentShell::kMaxContentWidth);
    m_scroll = shell->scrollArea();
    // The page's own background shows through the scrolling area.
    QPalette dark = m_scroll->palette();
    // Both roles are set because a widget's background role decides which of them it is painted
    // with. The viewport is a widget of its own and gets the same palette.
    dark.setColor(QPalette::Window, ui::color::PageBackground.color());
    dark.setColor(QPalette::Base, ui::color::PageBackground.color());
    m_scroll->setPalette(dark);
    m_scroll->viewport()->setPalette(dark);
    content->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(shell);
}

// ---- mobile ----

namespace {
using FdvCardBuilder = std::function<QWidget *()>;

// The phone panel's rows, each made by the builder at its index. A card's content is fixed when it
// is created and bindRow() does nothing, so a widget made for one row can't serve another; giving
// each row its own kind expresses that.
class FdvPanelSource final : public ui::VirtualListSource {
public:
    std::vector<FdvCardBuilder> cards;
    [[nodiscard]] int rowCount() const override { return int(cards.size()); }
    [[nodiscard]] int estimatedRowHeight(int, int) const override { return 260; }
    QWidget *createRow(int row, QWidget *parent) override
    {
        // The builder must return a new, non-null widget on each call, since the row may be
        // created more than once and the result is used at once.
        QWidget *w = cards[size_t(row)]();
        w->setParent(parent);
        w->setAttribute(Qt::WA_StaticContents);
        return w;
    }
    void bindRow(QWidget *, int) override {}
    [[nodiscard]] int rowKind(int row) const override { return row; }
};

// One row of the phone's session list: a day header when the day changes, then the item.
class FdvSessionRow : public QWidget {
public:
    // Both parts exist from the start and the item begins with a blank entry, so one widget can
    // show any session of the list. bind() supplies the real content.
    FdvSessionRow()
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(ui::space::GapSmall);
        m_header = new ui::TextBlockView(QString(), {13, ui::FontWeight::Bold, 0, 0}, ui::color::TextPrimary.color(), 1);
        m_header->setContentsMargins(4, 10, 0, 2);
        m_item = new SessionListItem(TimerSessionEntry{}, {});
        col->addWidget(m_header);
        col->addWidget(m_item);
    }
    // A null header hides the day line, so a row that opened a day can be reused for one in the
    // middle of a day. The pointer is read only during the call, which lets the caller pass the
    // address of a local string. The tap action is replaced together with the entry, so a reused
    // row opens the session it shows.
    void bind(const QString *header, const TimerSessionEntry &e, std::function<void()> onTap)
    {
        m_header->setVisible(header != nullptr);
        if (header)
            m_header->setText(*header);
        m_item->setEntry(e, std::move(onTap));
    }
    ui::TextBlockView *m_header;
    SessionListItem *m_item;
};
} // namespace

// Keeps the two row sources in one object that the view owns. The lists hold plain pointers to
// them, so this object must outlive both lists.
struct FocusDashboardMobileView::Sources {
    FdvPanelSource panel;

    class SessionsSource final : public ui::VirtualListSource {
    public:
        QPointer<HistoryController> controller;
        FocusHistoryActions actions;
        // One row more than there are sessions, for the loading spinner: 20 sessions give 21 rows,
        // and row 20 is the spinner. A vanished controller gives 0 rows; rowKind() and
        // estimatedRowHeight() rely on that, as they use the controller unchecked and may be asked
        // only about rows that exist.
        [[nodiscard]] int rowCount() const override { return controller ? int(controller->sessions().size()) + 1 : 0; }
        [[nodiscard]] int estimatedRowHeight(int row, int) const override { return row == int(controller->sessions().size()) ? 40 : 96; }
        [[nodiscard]] int rowKind(int row) const override { return row == int(controller->sessions().size()) ? 1 : 0; }
        QWidget *createRow(int row, QWidget *parent) override
        {
            QWidget *w = nullptr;
            if (rowKind(row) == 1) {
                w = new QWidget;
                auto *h = new QHBoxLayout(w);
                h->setContentsMargins(0, ui::space::GapSmall, 0, ui::space::GapLarge);
                auto *spin = new FocusSpinner(18);
                spin->setObjectName(QStringLiteral("moreSpinner"));
                h->addWidget(spin, 0, Qt::AlignHCenter);
                // A hidden spinner takes no room in the layout, so the minimum height keeps the
                // last row from collapsing while nothing loads.
                w->setMinimumHeight(36);
            } else {
                w = new FdvSessionRow;
            }
            w->setParent(parent);
            return w;
        }
        void bindRow(QWidget *w, int row) override
        {
            if (!controller)
                return;
            const auto &sessions = controller->sessions();
            // The widget must have been created for the same kind of row, as the spinner lookup
            // and the cast below depend on it. An index can change its kind: when 20 sessions grow
            // to 40, row 20 turns from spinner into session and row 40 becomes the spinner.
            if (row == int(sessions.size())) {
                auto *spin = w->findChild<FocusSpinner *>();
                spin->setVisible(controller->loadingMore());
                spin->setActive(controller->loadingMore());
                return;
            }
            const TimerSessionEntry &e = sessions[size_t(row)];
            const QDate today = StudyDay::today();
            const bool opens = focusSessionOpensDay(sessions, row);
            const QString header = opens ? focusListDayLabel(focusSessionDay(e), today) : QString();
            auto open = actions.openSession;
            // The tap action keeps its own copies of the entry and the callback, because the
            // reference into the controller's list may no longer be valid by the time of the tap.
            // An unset callback makes the tap do nothing.
            static_cast<FdvSessionRow *>(w)->bind(opens ? &header : nullptr, e, [open, e] {
                if (open)
                    open(e);
            });
        }
    } sessions;
};

FocusDashboardMobileView::FocusDashboardMobileView(HistoryController *c, const FocusDashboard &d, ui::TabSelection *tabs,
                                                   ui::ListScrollHandle *sessionsScroll, FocusHistoryActions actions, QWidget *parent)
    : QWidget(parent), m_sources(std::make_unique<Sources>())
{
    setObjectName(QStringLiteral("focusMobile"));
    const int gap = int(Responsive(this).space(12));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(ui::space::Px16, ui::space::Px12, ui::space::Px16, 0);
    col->setSpacing(ui::space::Px12);
    // The filter bar sits above the tab pages, so it stays in place when the tab changes or a list
    // scrolls.
    m_filterBar = new FocusFilterBar(c);
    col->addWidget(m_filterBar);

    const QColor gold = QColor::fromRgba(kFdvGold), purple = QColor::fromRgba(kFdvPurple);
    const bool today = c->period() == HistoryPeriod::today;
    QPointer<HistoryController> guard(c);
    // The builders below run when the list asks for a row, possibly after this constructor has
    // returned. They capture by value for that reason: the snapshot, the colours and the guarded
    // pointer, not the raw controller or the caller's references.
    const FocusDashboard dash = d;
    auto &cards = m_sources->panel.cards;
    // Phone cards neither lift nor fill a given height, so their height follows their content.
    // This lambda captures nothing, which lets the builders copy it freely.
    auto card = [](char32_t icon, QString title, QColor accent, QWidget *body, QString subtitle = {}, QWidget *trailing = nullptr) {
        return new DashCard(icon, std::move(title), std::move(accent), body, fdvCardOptions(std::move(subtitle), false, false, trailing));
    };
    // Only the one callback is copied into the builder, not the whole set of actions. On the phone
    // the week widget itself receives it, where the desktop puts a button in the card's header.
    auto editGoal = actions.editGoal;
    cards.push_back([=] {
        return card(focusglyph::Target, QStringLiteral("Esta semana"), gold, new FocusWeekHero(dash.week, 0, editGoal),
                    QStringLiteral("domingo a sábado · meta e bônus"));
    });
    // Once the controller is gone a blank widget takes the card's place, because createRow() needs
    // a widget for each index.
    cards.push_back([=]() -> QWidget * { return guard ? fdvKpis(guard, dash, false, gap) : new QWidget; });
    cards.push_back([=] {
        return today ? card(focusglyph::Clock, QStringLiteral("Hoje, hora a hora"), gold, new FocusHoursChart(dash.hours, 120, false))
                     : card(focusglyph::Columns, QStringLiteral("Tempo de foco"), gold, new FocusTimeChart(dash, StudyDay::today(), 210));
    });
    cards.push_back([=] {
        return card(focusglyph::Trophy, QStringLiteral("Recordes"), gold, new FocusRecordsList(dash.records),
                    QStringLiteral("desde a sua primeira sessão"));
    });
    cards.push_back([=] {
        return card(focusglyph::CalendarDays, QStringLiteral("Consistência"), QColor::fromRgba(kFdvGreen), fdvHeatmap(dash, false),
                    focusConsistencySubtitle(dash, true));
    });
    // For the period "today" the third card already shows these hours, so the card is left out
    // here. Cards without activities or tags are left out too, where the desktop shows a
    // placeholder. The panel thus has 11 cards at most, and 8 for today with neither activities
    // nor tags.
    if (!today)
        cards.push_back([=] { return card(focusglyph::Clock, QStringLiteral("Hora do dia"), purple, new FocusHoursChart(dash.hours, 100, false)); });
    cards.push_back([=] {
        return card(focusglyph::Calendar, QStringLiteral("Dia da semana"), purple, new FocusWeekdayChart(dash.weekdays, 100, false),
                    QStringLiteral("média por dia, contando os sem foco"));
    });
    if (!dash.activities.empty())
        cards.push_back([=] {
            return card(focusglyph::Layers, QStringLiteral("Para onde foi o tempo"), purple,
                        new FocusActivitySplit(dash.activities, 6, guard ? fdvSelectActivity(guard) : std::function<void(const QString &)>{}));
        });
    auto openRanking = actions.openRanking;
    // The ranking card has no such condition and is added even when there are no ranking weeks.
    cards.push_back([=] {
        return card(focusglyph::Trophy, QStringLiteral("Ranking semanal"), gold,
                    new FocusRankingHistory(dash.ranking, dash.records, openRanking, 120, false), QStringLiteral("suas últimas semanas fechadas"));
    });
    if (!dash.tags.empty())
        cards.push_back([=] { return card(focusglyph::Tag, QStringLiteral("Tags"), gold, new FocusTagsList(dash.tags, dash.kpi.sessions)); });
    cards.push_back([=]() -> QWidget * { return guard ? fdvAnalytics(guard) : new QWidget; });

    m_panel = new ui::VirtualList;
    m_panel->setObjectName(QStringLiteral("painel"));
    m_panel->setRowSpacing(gap);
    m_panel->setContentMargins(QMargins(0, 0, 0, ui::space::GapLarge));
    // The source is handed over after the last push_back, because its row count is the size of
    // this vector and the list isn't told about later additions.
    m_panel->setSource(&m_sources->panel);

    auto *sessionsPage = new QWidget;
    auto *sp = new QVBoxLayout(sessionsPage);
    sp->setContentsMargins(0, 0, 0, 0);
    // Whether this page holds a list or the placeholder is settled here once. Going from no
    // sessions to some therefore takes a new view; the list can only follow changes when it was
    // created with sessions.
    if (c->sessions().empty()) {
        m_sessionsEmpty = fdvEmpty(focusglyph::List, QStringLiteral("Nenhuma sessão neste período."), 240);
        sp->addWidget(m_sessionsEmpty);
        sp->addStretch(1);
    } else {
        // The controller has to be set before the list gets the source, since a source without one
        // reports 0 rows.
        m_sources->sessions.controller = c;
        m_sources->sessions.actions = actions;
        m_sessions = new ui::VirtualList;
        m_sessions->setObjectName(QStringLiteral("sessoes"));
        m_sessions->setRowSpacing(ui::space::GapSmall);
        m_sessions->setSource(&m_sources->sessions);
        if (sessionsScroll)
            m_sessions->setScrollHandle(sessionsScroll);
        sp->addWidget(m_sessions);
    }

    // The pages are in tab order, the panel first and the sessions second, so the selection's
    // indexes must use the same order.
    auto *pages = new ui::TabSwitchView;
    pages->setSelection(tabs);
    pages->setPages({m_panel, sessionsPage});
    col->addWidget(pages, 1);
    m_pages = pages;
}

// Members are destroyed before the QWidget base deletes the child widgets. Left to that order, the
// lists would still exist after m_sources is gone, holding pointers to destroyed sources. Deleting
// the tab view here takes both pages and their lists with it first.
FocusDashboardMobileView::~FocusDashboardMobileView()
{
    // The lists go before the sources they read.
    delete m_pages.data();
}

} // namespace kelvra

#include "moc_focus_dashboard_views.cpp"
