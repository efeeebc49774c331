/*
 * Builds the dashboard tab that sums up a student's whole simulation history. The tab reads the
 * controller's state to pick between loading, error, empty and loaded forms, and the loaded form
 * is assembled from one IndividualStats value by the ov* builders, HabitPanel and RecentTile. The
 * text and ordering rules live in free functions in namespace dash, apart from the widgets that
 * show them. Data flows one way, from the statistics into freshly built widgets. User actions
 * leave through the export service, a route push from a tile, or the controller's retry.
 */
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"

#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/router/home_routes.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/services/simulation_export_service.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/ui/stats_labeled_bar.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_result_hero.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_trend_chart.h"
#include "features/screens/simulations/widgets/home/sim_relative_date.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "features/screens/simulations/widgets/shared/sim_score_ring.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace kelvra {

namespace {
constexpr char32_t kOvFlame = 0xE0D2;      // flame
constexpr char32_t kOvDownload = 0xE0B2;   // download
constexpr char32_t kOvClock = 0xE087;      // clock
constexpr char32_t kOvTrophy = 0xE373;     // trophy
constexpr char32_t kOvChevron = 0xE06F;    // chevron-right
constexpr char32_t kOvTimer = 0xE1E0;      // timer
constexpr ui::Rgba kOvBlue = stats::Neutral; // light blue
// Stretch factors of the wide bottom row: olympiads take 4 parts and recent simulations 5, so
// about 900 units of free width split into 400 and 500.
constexpr int kOvRowLeft = 4;
constexpr int kOvRowRight = 5;
constexpr int kOvMedal = 22;
constexpr int kOvRing = 44;
constexpr qreal kOvRingStroke = 4;
constexpr qreal kOvTileRadius = 14;
// Chart heights before rs.space() scales them; ovEvolution takes the short one on phones.
constexpr double kOvChartTall = 220;
constexpr double kOvChartShort = 170;

// Indexed by position through olympiadPaletteAt, which takes its modulus from the array's size.
// Colours can be added or removed without touching that code, but reordering them recolours the
// bars.
const ui::Rgba kOvPalette[] = {ui::Rgba{0xFFB57BD6}, ui::Rgba{0xFFECC855}, ui::Rgba{0xFF4FC3E0}, ui::Rgba{0xFFD66BFF},
                               ui::Rgba{0xFF5FD39A}, ui::Rgba{0xFFF49A6A}, ui::Rgba{0xFF7FA8F5}, ui::Rgba{0xFFE0708F}};

// The view comes back without a parent, so the caller has to hand it to a layout or widget that
// takes ownership.
ui::TextBlockView *ovText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 0)
{
    return new ui::TextBlockView(text, ui::TextStyle{px, weight}, color, lines);
}

// Averages the half-open range [from, to). An empty range gives 0 instead of dividing by zero; the
// caller must keep both bounds within the list.
double ovMean(const QList<qint64> &scores, qsizetype from, qsizetype to)
{
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(scores.at(i));
    return to > from ? sum / double(to - from) : 0;
}

QWidget *ovHero(const IndividualStats &stats)
{
    const IndividualSummary &s = stats.summary;
    StatsResultHeroInput in;
    in.scorePct = int(s.accuracyPct);
    in.correct = int(s.totalCorrect);
    in.total = int(s.totalQuestions);
    in.headline = dash::careerHeadline(s.totalSimulations);
    in.subtitle = dash::careerSubtitle(s);
    // The time fact appears only for a positive average, so a history without measured time shows
    // no zero duration.
    if (s.avgTimeSeconds > 0)
        in.facts << StatsHeroFact{kOvClock, formatDuration(s.avgTimeSeconds) + QStringLiteral(" por prova"), kOvBlue.color()};
    return new StatsResultHero(std::move(in));
}

QWidget *ovMetrics(const IndividualSummary &s)
{
    QList<StatsMetric> m;
    m << StatsMetric{stats::glyph::Dashboard, QStringLiteral("Simulados"), QString::number(s.totalSimulations),
                     QStringLiteral("finalizados"), stats::Purple.color()};
    m << StatsMetric{stats::glyph::Target, QStringLiteral("Nota média"), QStringLiteral("%1%").arg(s.avgScore),
                     QStringLiteral("média das provas"), stats::accuracyColor(double(s.avgScore))};
    m << StatsMetric{kOvTrophy, QStringLiteral("Melhor"), QStringLiteral("%1%").arg(s.bestScore), QStringLiteral("seu recorde"),
                     stats::Gold.color()};
    m << StatsMetric{kOvTimer, QStringLiteral("Tempo total"), formatDuration(s.totalTimeSeconds), QStringLiteral("em simulados"),
                     kOvBlue.color()};
    return dash::metricStrip(std::move(m));
}

// Walks the score history once and fills two parallel lists: points for the chart and bare scores
// for the takeaway sentence. Both keep the history's order, which has to run from oldest to newest
// because the last entry is presented as the most recent.
QWidget *ovEvolution(const IndividualStats &stats, const Responsive &rs)
{
    QList<TrendPoint> points;
    QList<qint64> scores;
    for (int i = 0; i < stats.scoreHistory.size(); ++i) {
        const ScoreHistoryPoint &p = stats.scoreHistory.at(i);
        TrendPoint t;
        t.value = double(p.scorePct);
        // A simulation without a completion date is labelled by its 1-based position, so the third
        // entry reads "3" instead of a day and month.
        t.label = p.completedAt ? StudyDay::format(*p.completedAt, QStringLiteral("dd/MM")) : QString::number(i + 1);
        t.highlighted = i == stats.scoreHistory.size() - 1;
        // The olympiad name is filled in last on purpose: chained arg() calls would otherwise
        // treat a "%2" inside the name as a placeholder.
        t.lines << p.title << QStringLiteral("%1/%2 · %3").arg(p.totalCorrect).arg(p.totalQuestions).arg(p.olympiadName);
        points << t;
        scores << p.scorePct;
    }
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Gap)));
    col->addWidget(new StatsPanelHeader(QStringLiteral("Sua evolução"),
                                        QStringLiteral("%1 simulados · o dourado é o mais recente").arg(points.size()),
                                        stats::glyph::Evolution, stats::Purple.color()));
    col->addWidget(new StatsTrendChart(points, stats::Purple.color(), rs.space(rs.isPhone() ? kOvChartShort : kOvChartTall)));
    col->addWidget(dash::takeawayView(dash::trendTakeaway(scores)));
    return new StatsPanel(body);
}

QWidget *ovByOlympiad(const QList<OlympiadStat> &list, const Responsive &rs)
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Gap)));
    col->addWidget(new StatsPanelHeader(QStringLiteral("Por olimpíada"), QStringLiteral("Onde você mais treina"), kOvTrophy,
                                        stats::Gold.color()));
    // Sorting comes before the loop because the index i serves as the rank: it picks the bar's
    // colour and is also passed to the bar itself. The most practised olympiad therefore gets the
    // first palette colour.
    const QList<OlympiadStat> sorted = dash::byCount(list);
    for (int i = 0; i < sorted.size(); ++i) {
        const OlympiadStat &o = sorted.at(i);
        const QString caption = QStringLiteral("%1 %2 · %3/%4 questões")
                                    .arg(o.count)
                                    .arg(o.count == 1 ? QStringLiteral("simulado") : QStringLiteral("simulados"))
                                    .arg(o.totalCorrect)
                                    .arg(o.totalQ);
        // The bar is measured against a fixed maximum of 100, not against the best olympiad, so
        // its length reads directly as the average score.
        col->addWidget(new StatsLabeledBar(o.olympiadName, double(o.avgScore), 100, dash::olympiadPaletteAt(i),
                                           QStringLiteral("%1%").arg(o.avgScore), caption, false, i));
    }
    // Takes up the spare height when the neighbouring panel in the wide row is taller, which keeps
    // the bars together at the top.
    col->addStretch(1);
    return new StatsPanel(body);
}

QWidget *ovRecent(const QList<RecentSimulation> &list, const Responsive &rs)
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapSmall)));
    col->addWidget(new StatsPanelHeader(QStringLiteral("Últimos simulados"), QStringLiteral("Clique para abrir a análise"), kOvClock,
                                        kOvBlue.color()));
    // Each tile gets its list index as its entrance order, counted separately from the order of
    // the panel that holds it.
    for (int i = 0; i < list.size(); ++i)
        col->addWidget(new SimEntrance(new dash::RecentTile(list.at(i)), i));
    col->addStretch(1);
    return new StatsPanel(body);
}

} // namespace

namespace dash {

// The bounds are inclusive: 4 gives "4 simulados feitos", 5 to 19 the "na bagagem" form, and 20 or
// more the veteran one. Zero would also get the first-simulation text, but wanted() passes a zero
// total to formFor as having no content.
QString careerHeadline(qint64 n)
{
    if (n <= 1)
        return QStringLiteral("Seu primeiro simulado está no mapa");
    if (n <= 4)
        return QStringLiteral("%1 simulados feitos").arg(n);
    if (n <= 19)
        return QStringLiteral("%1 simulados na bagagem").arg(n);
    return QStringLiteral("%1 simulados, você é veterano").arg(n);
}

QString careerSubtitle(const IndividualSummary &s)
{
    const QString head = QStringLiteral("%1 questões respondidas").arg(s.totalQuestions);
    // With a single simulation the best score would only repeat the one result, so the sentence
    // points to the second one instead.
    if (s.totalSimulations == 1)
        return head + QStringLiteral(". A partir do segundo, dá para ver evolução.");
    return head + QStringLiteral(" · melhor prova: %1%.").arg(s.bestScore);
}

// Compares the mean of the latest k scores with the mean of all earlier ones; the two groups never
// overlap. Scores must be ordered oldest first. For 50, 60, 70, 80, k is 2, the means are 75 and
// 55, and the result is a good takeaway of 20 points.
Takeaway trendTakeaway(const QList<qint64> &scores)
{
    const qsizetype n = scores.size();
    if (n < 4)
        return {Takeaway::Kind::neutral, QStringLiteral("Ainda são poucos simulados para falar em tendência."),
                QStringLiteral("Com quatro ou mais, dá para comparar seu momento atual com o começo.")};
    // Four or five scores use the last 2, six or more the last 3. Since n is at least 4 here, the
    // earlier group holds at least two scores and its mean is never taken over nothing.
    const qsizetype k = n >= 6 ? 3 : 2;
    const long long d = stats::roundHalfAway(ovMean(scores, n - k, n) - ovMean(scores, 0, n - k));
    // The comparison uses the rounded difference and is strict on both sides, so anything from -4
    // to 4 counts as stable and a change of 5 is the smallest one reported.
    if (d > 4)
        return {Takeaway::Kind::good, QStringLiteral("Seus últimos %1 simulados vieram %2 pontos acima do resto.").arg(k).arg(d),
                QStringLiteral("A curva está subindo.")};
    // The sign is flipped for display because the sentence already says "abaixo": a difference of
    // -7 reads as 7 points below.
    if (d < -4)
        return {Takeaway::Kind::attention, QStringLiteral("Seus últimos %1 simulados vieram %2 pontos abaixo do resto.").arg(k).arg(-d),
                QStringLiteral("Pode ser prova mais difícil, a aba Conteúdo separa as duas coisas.")};
    return {Takeaway::Kind::neutral, QStringLiteral("Seu desempenho está estável."),
            QStringLiteral("Variação de %1 pontos entre o começo e agora.").arg(d)};
}

// Works on a copy and leaves the caller's list alone. The stable sort keeps ties in their incoming
// order, so counts 3, 5, 3 become 5, then the first 3, then the second; with an unstable sort,
// tied olympiads could swap places and colours.
QList<OlympiadStat> byCount(const QList<OlympiadStat> &list)
{
    QList<OlympiadStat> out = list;
    std::stable_sort(out.begin(), out.end(), [](const OlympiadStat &a, const OlympiadStat &b) { return a.count > b.count; });
    return out;
}

// Wraps in both directions. With eight colours, position 8 returns to index 0, and -1 becomes (-1
// + 8) % 8 = 7; a plain remainder would stay negative and read outside the array.
QColor olympiadPaletteAt(int position)
{
    constexpr int n = int(std::size(kOvPalette));
    return kOvPalette[((position % n) + n) % n].color();
}

// Joins the parts with a middle dot, as in "name · 12/20 · solo". The relative date is added only
// when a completion date exists, so no dangling separator is left behind.
QString recentMeta(const RecentSimulation &e)
{
    QStringList parts{e.olympiadName, QStringLiteral("%1/%2").arg(e.totalCorrect).arg(e.totalQuestions),
                      e.isMultiplayer ? QStringLiteral("em sala") : QStringLiteral("solo")};
    if (e.completedAt)
        parts << simRelativeDate(e.completedAt);
    return parts.join(QStringLiteral(" · "));
}

// No result for a missing or empty room id. RecentTile takes that as "not clickable" and then
// shows no chevron, keeps the normal cursor and ignores clicks.
std::optional<QString> recentLocation(const RecentSimulation &e)
{
    if (!e.roomId || e.roomId->isEmpty())
        return std::nullopt;
    return QStringLiteral("/simulations/history/") + simRouteSegment(*e.roomId);
}

QString streakTitle(const WeekStreak &s)
{
    // Only exactly 1 takes the singular; 0 reads "0 semanas seguidas".
    return s.current == 1 ? QStringLiteral("1 semana seguida") : QStringLiteral("%1 semanas seguidas").arg(s.current);
}

// A zero streak is tested first, so the record is not mentioned then. Otherwise thisWeek decides
// between a streak already secured for the week and one that still needs a simulation to go on.
QString streakText(const WeekStreak &s)
{
    if (s.current == 0)
        return QStringLiteral("Faz um simulado esta semana para começar a sequência.");
    if (s.thisWeek)
        return QStringLiteral("Esta semana já conta. Recorde: %1.").arg(s.best);
    return QStringLiteral("Falta o desta semana para não quebrar. Recorde: %1.").arg(s.best);
}

// Lays out three groups, streak, medals and export button, in a flow layout so that they wrap onto
// further lines when the panel is narrow. The figures are read once here; new statistics need a
// new panel.
HabitPanel::HabitPanel(const IndividualStats &st, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *flow = new ui::FlowLayout(int(rs.space(ui::space::GapLarge)), body);
    flow->setContentsMargins(0, 0, 0, 0);

    auto *streak = new QWidget;
    auto *srow = new QHBoxLayout(streak);
    srow->setContentsMargins(0, 0, 0, 0);
    srow->setSpacing(int(rs.space(ui::space::Gap)));
    const QColor flame = st.weekStreak.current < 1 ? stats::Grey.color() : stats::Attention.color();
    srow->addWidget(new ui::IconGlyphView(ui::IconGlyph{kOvFlame, rs.icon(26), flame}), 0, Qt::AlignVCenter);
    auto *scol = new QVBoxLayout;
    scol->setSpacing(2);
    scol->addWidget(ovText(streakTitle(st.weekStreak), rs.text(15), ui::FontWeight::Bold, ui::color::TextPrimary.color(), 1));
    scol->addWidget(ovText(streakText(st.weekStreak), rs.text(11.5), ui::FontWeight::Regular, stats::TextSecondary.color(), 2));
    srow->addLayout(scol);
    // Gives the streak texts a floor width, so the flow layout moves a group to the next line
    // rather than squeezing them.
    streak->setMinimumWidth(int(rs.space(240)));
    flow->addWidget(streak);

    auto *medals = new QWidget;
    auto *mrow = new QHBoxLayout(medals);
    mrow->setContentsMargins(0, 0, 0, 0);
    mrow->setSpacing(int(rs.space(ui::space::GapSmall)));
    // The order has to stay gold, silver, bronze, because the index plus one is the place handed
    // to medalWidget for the icon beside each count.
    const qint64 counts[] = {st.medals.gold, st.medals.silver, st.medals.bronze};
    for (int i = 0; i < 3; ++i) {
        mrow->addWidget(medalWidget(i + 1, int(rs.space(kOvMedal))), 0, Qt::AlignVCenter);
        mrow->addWidget(ovText(QString::number(counts[i]), rs.text(15), ui::FontWeight::Bold, ui::color::TextPrimary.color(), 1), 0,
                        Qt::AlignVCenter);
        mrow->addSpacing(int(rs.space(ui::space::GapSmall)));
    }
    medals->setToolTip(kMedalTip);
    medals->setObjectName(QStringLiteral("medals"));
    flow->addWidget(medals);

    m_button = new OutlineButton(QStringLiteral("Exportar planilha"), kOvDownload, stats::TextTertiary.color());
    m_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_button, &QAbstractButton::clicked, this, [this] { fireAndForget(runExport(), "history export"); });
    flow->addWidget(m_button);

    box->addWidget(new StatsPanel(body));
}

// Keeps the flag that blocks a second export and the button's busy look in step, so change the
// state through here and not through m_exporting alone.
void HabitPanel::setExporting(bool exporting)
{
    m_exporting = exporting;
    if (m_button)
        m_button->setBusy(exporting);
}

// Runs one export at a time and reports how it ended. The service answers with an optional string:
// no value means saved, kCancelled ends silently, kEmpty gives an information message, and any
// other text is an error key turned into a message by toSimulationErrorMessage.
QCoro::Task<> HabitPanel::runExport()
{
    if (m_exporting)
        co_return;
    setExporting(true);
    // The panel can be destroyed while the export is awaited, for instance when the tab is
    // rebuilt. The guard lives in the coroutine's own frame, so it can still be checked after the
    // wait.
    const QPointer<HabitPanel> self(this);
    std::optional<QString> result;
    bool failed = false;
    try {
        QCoro::Task<std::optional<QString>> job = SimulationExportService::instance().exportAll();
        result = co_await job;
    } catch (const std::exception &) {
        // Building or saving the workbook threw: the button must not stay busy.
        failed = true;
    }
    // This check must precede every use of a member or of this after the wait, including the
    // failure branch. If the panel is gone, the outcome is dropped without a message.
    if (!self)
        co_return;
    // Cleared before the outcome is examined, so each of the exits below leaves the button usable
    // again.
    setExporting(false);
    if (failed) {
        AppMessage::error(this, toSimulationErrorMessage(QStringLiteral("unknown")));
        co_return;
    }
    if (!result) {
        AppMessage::success(this, kSaved);
        co_return;
    }
    if (*result == QLatin1String(SimulationExportService::kCancelled))
        co_return;
    if (*result == QLatin1String(SimulationExportService::kEmpty)) {
        AppMessage::info(this, kNothing);
        co_return;
    }
    AppMessage::error(this, toSimulationErrorMessage(*result));
}

// The location and colour are fixed at construction. The score's colour is shared by the number,
// the ring and the hover look, while the optional location decides whether the tile behaves as a
// link.
RecentTile::RecentTile(const RecentSimulation &e, QWidget *parent)
    : QWidget(parent), m_location(recentLocation(e)), m_color(stats::accuracyColor(double(e.scorePct)))
{
    const Responsive rs = stats::rs(this);
    auto *row = new QHBoxLayout(this);
    const int pad = int(rs.space(10));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(int(rs.space(ui::space::Gap)));
    auto *centre = ovText(QString::number(e.scorePct), rs.text(13), ui::FontWeight::ExtraBold, m_color, 1);
    centre->setAlignment(Qt::AlignCenter);
    row->addWidget(new SimScoreRing(double(e.scorePct), m_color, int(rs.space(kOvRing)), kOvRingStroke, centre), 0, Qt::AlignVCenter);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(ovText(e.title, rs.text(14), ui::FontWeight::Bold, ui::color::TextPrimary.color(), 1));
    col->addWidget(ovText(recentMeta(e), rs.text(11.5), ui::FontWeight::Regular, stats::TextSecondary.color(), 1));
    row->addLayout(col, 1);
    if (m_location) {
        m_trailing = new ui::IconGlyphView(ui::IconGlyph{kOvChevron, rs.icon(18), stats::Grey.color()});
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
        setCursor(Qt::PointingHandCursor);
    }
    setAttribute(Qt::WA_Hover);
    setAccessibleName(e.title);
}

// Returns early when nothing changes, which avoids needless repaints. The chevron exists only on
// tiles with a location, so the cast yields null on the others and just the background and border
// react.
void RecentTile::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    if (auto *icon = qobject_cast<ui::IconGlyphView *>(m_trailing.data()))
        icon->setIcon(ui::IconGlyph{kOvChevron, stats::rs(this).icon(18), hovered ? m_color : stats::Grey.color()});
    update();
}

void RecentTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void RecentTile::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void RecentTile::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Opens the analysis on release, and only if the pointer is still inside the tile, so pressing
    // and then dragging away cancels. The position is in the widget's own coordinates, as rect()
    // is.
    if (m_location && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        pushFrom(this, *m_location);
}

void RecentTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the outline, which is centred on the path, from being clipped at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal rad = stats::rs(this).space(kOvTileRadius);
    QPainterPath path;
    path.addRoundedRect(box, rad, rad);
    p.fillPath(path, m_hovered ? stats::statsTint(m_color, 0.10) : stats::statsTint(ui::color::TextPrimary, 0.02));
    p.setPen(QPen(m_hovered ? ui::withAlpha(m_color, 0.6) : QColor(Qt::transparent), ui::space::Hairline));
    p.drawPath(path);
}

} // namespace dash

DashOverviewTab::DashOverviewTab(SimulationHistoryController *controller, QWidget *parent) : DashTab(parent), m_ctrl(controller)
{
    if (m_ctrl)
        connect(m_ctrl, &SimulationHistoryController::changed, this, &DashOverviewTab::onChanged);
    setAccessibleName(QStringLiteral("Visão geral"));
    // The signal reports only later changes, so this direct call accounts for whatever state the
    // controller already holds.
    onChanged();
}

// Maps the controller's state to the form to show. Idle counts as loading, and so does a loaded
// state whose data is absent, which keeps buildLoaded from being asked for without statistics.
// With data present, a total of zero simulations tells formFor there is no content.
DashTab::Shows DashOverviewTab::wanted() const
{
    if (!m_ctrl)
        return Shows::loading;
    switch (m_ctrl->individualState()) {
    case HistoryLoadState::idle:
    case HistoryLoadState::loading: return Shows::loading;
    case HistoryLoadState::error: return Shows::error;
    case HistoryLoadState::loaded: break;
    }
    if (!m_ctrl->individual())
        return Shows::loading;
    return formFor(m_ctrl->individual()->summary.totalSimulations != 0);
}

QWidget *DashOverviewTab::buildError()
{
    // The retry callback holds a guarded pointer to the controller instead of this, so it depends
    // on neither the tab nor the controller outliving the error view.
    const QPointer<SimulationHistoryController> ctrl = m_ctrl;
    return new HistoryErrorView(m_ctrl ? m_ctrl->individualError().value_or(kUnknownError) : kUnknownError, [ctrl] {
        if (ctrl)
            fireAndForget(ctrl->retryIndividual(), "overview retry");
    });
}

QWidget *DashOverviewTab::buildEmpty()
{
    return new HistoryEmptyView(kEmptyTitle, kEmptyText);
}

void DashOverviewTab::firstLoad()
{
    if (m_ctrl)
        fireAndForget(m_ctrl->loadIndividual(), "overview tab");
}

// Awaits the reload, so the returned task finishes only once the controller's load does. The true
// argument is what sets it apart from the plain load in firstLoad; without a controller it
// finishes at once.
QCoro::Task<> DashOverviewTab::forcedLoad()
{
    const QPointer<SimulationHistoryController> ctrl = m_ctrl;
    if (ctrl)
        co_await ctrl->loadIndividual(true);
}

// Dereferences the controller and its statistics unchecked, so call it only when wanted() has
// found both. Blocks that lack data are left out altogether, and only the last two change
// arrangement between the wide and narrow layouts.
QWidget *DashOverviewTab::buildLoaded(bool desktop)
{
    // The previous layout's pointers are dropped first; m_row stays null in the narrow layout,
    // which has no side-by-side row.
    m_blocks.clear();
    m_row = nullptr;
    const IndividualStats &st = *m_ctrl->individual();
    const Responsive rs = stats::rs(this);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    struct Block {
        QWidget *view;
        int wideOrder;
    };
    // The number is the entrance order on wide screens, where metrics and habits share 1 and so
    // enter together. Narrow screens ignore it and count positions instead: with all six blocks,
    // the orders are 0, 1, 1, 2, 3, 4 when wide and 0 to 5 when narrow.
    QList<Block> stacked{{ovHero(st), 0}, {ovMetrics(st.summary), 1}, {new dash::HabitPanel(st), 1}};
    // A trend needs at least two scores; a single one would give a line with nothing to connect.
    if (st.scoreHistory.size() >= 2)
        stacked << Block{ovEvolution(st, rs), 2};
    QWidget *olympiads = st.byOlympiad.isEmpty() ? nullptr : ovByOlympiad(st.byOlympiad, rs);
    QWidget *recent = st.recent.isEmpty() ? nullptr : ovRecent(st.recent, rs);
    int position = 0;
    // Records the bare block in m_blocks but adds its entrance wrapper to the layout, so readers
    // of m_blocks see the panel itself. The target must be a box layout, as both callers pass; the
    // stretch matters only in the wide row.
    auto place = [&](QLayout *into, QWidget *view, int wideOrder, int stretch = 0) {
        m_blocks << view;
        auto *entering = new SimEntrance(view, desktop ? wideOrder : position, dash::kSlide);
        if (auto *box = qobject_cast<QBoxLayout *>(into))
            box->addWidget(entering, stretch);
        ++position;
    };
    for (int i = 0; i < stacked.size(); ++i) {
        // The column's own spacing is 0, so gaps come only from these widgets, placed between
        // blocks and never above the first.
        if (i > 0)
            col->addWidget(new StatsGap);
        place(col, stacked.at(i).view, stacked.at(i).wideOrder);
    }
    if (desktop) {
        col->addWidget(new StatsGap);
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(int(rs.space(ui::space::GapSection)));
        // If just one of the two panels exists, it gets the full width of the row, since stretch
        // factors only share space among the items present.
        if (olympiads)
            place(h, olympiads, 3, kOvRowLeft);
        if (recent)
            place(h, recent, 4, kOvRowRight);
        col->addWidget(row);
        m_row = row;
    } else {
        for (QWidget *v : {olympiads, recent}) {
            if (!v)
                continue;
            col->addWidget(new StatsGap);
            // The 0 is a placeholder: outside the wide layout, place() takes the order from the
            // running position.
            place(col, v, 0);
        }
    }
    // Pushes the blocks to the top when the content is shorter than the visible area.
    col->addStretch(1);
    const int pad = int(rs.space(desktop ? ui::space::GapSection : ui::space::GapLarge));
    return scrolled(centred(inner, pad));
}

} // namespace kelvra

#include "moc_dash_overview_tab.cpp"
