/*
 * Lays the league out as one scrolling column with pull to refresh, plus a bar fixed at the bottom
 * that shows the student's place while their own row is out of view. The constructor builds the
 * slots and rebuild() fills them from the snapshot, replacing the period switch and the history
 * only when they changed. evaluateBar() decides on the bar after a scroll, a range change, a
 * resize and a rebuild. All but the scroll check wait for the next turn of the event loop, when
 * the layouts have settled and row positions can be measured.
 */
#include "features/pages/liga/screens/liga_mobile_screen.h"

#include "features/pages/liga/widgets/liga_board_section.h"
#include "features/pages/liga/widgets/liga_controls.h"
#include "features/pages/liga/widgets/liga_me_card.h"
#include "core/widgets/liga_slot.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kLigaMobilePad = 16;
// Height of the empty space at the end of the column: the larger one, used while the bar is shown,
// lets the last rows scroll clear of it.
constexpr int kMobileSpacerBar = 84;
constexpr int kMobileSpacerRest = 28;
constexpr int kMobileHistoryRows = 4;
constexpr char32_t kMobileChevronUp = 0xE070;
constexpr double kMobileRowAlign = 0.4;

// Prefers the awaitable task, because the pull then lasts until the reload ends; the plain
// callback returns at once and so does this coroutine. The callables are taken by value so that
// the coroutine owns them while it is suspended.
QCoro::Task<> mobileRefresh(std::function<QCoro::Task<>()> task, std::function<void()> refresh)
{
    if (task)
        co_await task();
    else if (refresh)
        refresh();
}

QWidget *mobilePadded(QWidget *child)
{
    auto *box = new QWidget;
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(kLigaMobilePad, 0, kLigaMobilePad, 0);
    l->addWidget(child);
    // The cast gives null for a child that is not a slot, so only wrappers around slots carry this
    // mark.
    if (qobject_cast<LigaSlot *>(child))
        box->setProperty(LigaSlot::kFollowsSlot, true);
    return box;
}
} // namespace

LigaMobileScreen::LigaMobileScreen(LigaSnapshot snapshot, LigaActions actions, QWidget *parent)
    : QWidget(parent), m_snapshot(std::move(snapshot)), m_actions(std::move(actions)), m_scroll(new QScrollArea(this))
{
    setAccessibleName(QStringLiteral("Liga"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette page = m_scroll->viewport()->palette();
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    m_scroll->viewport()->setPalette(page);
    m_scroll->viewport()->setAutoFillBackground(true);

    m_column = new QWidget;
    auto *col = new QVBoxLayout(m_column);
    col->setContentsMargins(0, kLigaMobilePad, 0, 0);
    col->setSpacing(ui::space::Gap + 2);

    m_title = new QWidget;
    auto *title = new QHBoxLayout(m_title);
    title->setContentsMargins(kLigaMobilePad, 0, kLigaMobilePad, 0);
    title->addWidget(new ui::TextBlockView(QStringLiteral("Liga"), {28, ui::FontWeight::ExtraBold}, ui::color::TextPrimary.color(), 1), 1);
    m_period = new LigaSlot;
    title->addWidget(m_period, 0, Qt::AlignVCenter);
    col->addWidget(new LigaEntrance(m_title, 0));

    m_me = new LigaSlot;
    col->addWidget(new LigaEntrance(mobilePadded(m_me), 1));
    // The side inset is passed as the bar's own margins in place of a padded wrapper, so the
    // widget itself spans the full width of the screen.
    m_scopeBar = new LigaScopeBar(m_snapshot, m_actions, true, QMargins(kLigaMobilePad, 0, kLigaMobilePad, 0), false);
    col->addWidget(new LigaEntrance(m_scopeBar, 2));
    m_context = new LigaSlot;
    col->addWidget(mobilePadded(m_context));
    m_notice = new LigaSlot;
    col->addWidget(mobilePadded(m_notice));
    m_header = new LigaSlot;
    col->addWidget(mobilePadded(m_header));
    m_board = new LigaBoardSection(m_snapshot, m_actions, false, true);
    col->addWidget(mobilePadded(m_board));
    m_history = new LigaSlot;
    col->addWidget(mobilePadded(m_history));
    m_spacer = new QWidget;
    m_spacer->setFixedHeight(kMobileSpacerRest);
    col->addWidget(m_spacer);
    col->addStretch(1);
    m_scroll->setWidget(m_column);

    ui::useKitScrollBars(m_scroll);
    ui::enableBouncingScroll(m_scroll);
    // Always draggable: the column bounces (and can be pulled) when it is shorter than the screen.
    QScroller *scroller = QScroller::scroller(m_scroll->viewport());
    // scrollerProperties() returns a copy, so the change counts only once it is set back. Reading
    // it after enableBouncingScroll() keeps the other metrics as they are by then.
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
    // The lambda reads m_refreshTask at the moment of the pull, so a task assigned after
    // construction is still used.
    m_pull = ui::PullToRefresh::attach(m_scroll, [this] { return mobileRefresh(m_refreshTask, m_actions.onRefresh); });

    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { evaluateBar(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        // A range change comes in the middle of a layout pass, when row positions may be old, so
        // the check waits one turn. Passing this as context drops the call if the screen is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { evaluateBar(); });
    });

    auto *barBody = new QWidget;
    auto *row = new QHBoxLayout(barBody);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    auto *pos = new ui::TextBlockView({}, {22, ui::FontWeight::ExtraBold}, ui::color::Gold.color(), 1);
    // rebuild() finds this label and the XP label by object name and skips one it cannot find, so
    // a name changed here alone would leave the label empty.
    pos->setObjectName(QStringLiteral("liga-bar-position"));
    row->addWidget(pos);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(new ui::TextBlockView(QStringLiteral("Você"), {14, ui::FontWeight::Bold}, ui::color::TextPrimary.color(), 1));
    auto *xp = new ui::TextBlockView({}, {12, ui::FontWeight::Medium}, ui::color::TextBody.color(), 1);
    xp->setObjectName(QStringLiteral("liga-bar-xp"));
    names->addWidget(xp);
    row->addLayout(names, 1);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{kMobileChevronUp, 18, ui::color::TextBody.color()}));
    auto *panel = new TodayPanel(barBody, QMargins(14, 10, 14, 10), ui::color::Hairline.color(), ui::color::Outline.color(),
                                 ui::color::Gold.color());
    m_bar = new TodayPressable(panel, [this] { scrollToOwnRow(); }, ui::radius::Px16, QStringLiteral("Ir para a sua posição"));
    // A child of the screen and not of the scrolled column, so the bar stays in place while the
    // rows move beneath it.
    m_bar->setParent(this);
    m_bar->hide();
    rebuild();
}

void LigaMobileScreen::setSnapshot(LigaSnapshot snapshot)
{
    m_snapshot = std::move(snapshot);
    rebuild();
}

void LigaMobileScreen::rebuild()
{
    const LigaSnapshot &s = m_snapshot;
    // The switch is replaced only for another period; a snapshot that brings just new data leaves
    // the widget in place.
    if (m_drawnPeriod != s.period) {
        m_period->setContent(new LigaPeriodSwitch(s.period, m_actions.onPeriod));
        m_drawnPeriod = s.period;
    }
    m_me->setContent(new LigaMeCard(s, m_actions, false));
    m_scopeBar->setSnapshot(s);
    m_context->setContent(new LigaContextBar(s, m_actions));
    m_notice->setContent(s.board && s.board->viewerHidden ? LigaNotice::hiddenFromRankings(m_actions) : nullptr);
    m_header->setContent(s.scope == LigaScope::privada && s.league ? new LigaLeagueHeader(*s.league, m_actions) : nullptr);
    m_board->setSnapshot(s);
    // Stays empty for the all-time period or before the summary has loaded. Going from a week with
    // three results to all time compares empty with three, differs, and clears the slot.
    std::vector<LeagueWeekResult> history;
    if (s.period == LigaPeriod::week && s.summary)
        history = s.summary->history;
    if (m_drawnHistory != history) {
        m_history->setContent(history.empty() ? nullptr : new LigaHistoryPanel(history, kMobileHistoryRows));
        m_drawnHistory = std::move(history);
    }
    // Without an own entry the labels keep their old text, which is not seen because evaluateBar()
    // hides the bar in that case.
    if (const std::optional<RankingEntry> me = s.board ? s.board->me() : std::nullopt) {
        if (auto *pos = m_bar->findChild<ui::TextBlockView *>(QStringLiteral("liga-bar-position")))
            pos->setText(QString::number(me->position) + QStringLiteral("º"));
        if (auto *xp = m_bar->findChild<ui::TextBlockView *>(QStringLiteral("liga-bar-xp")))
            xp->setText(me->xpExactLabel());
    }
    QTimer::singleShot(0, this, [this] { evaluateBar(); });
}

// True only when the whole row lies between the two margins of the window. isVisible() stays true
// for a row scrolled out of view, so the position has to be measured as well.
bool LigaMobileScreen::ownRowVisible() const
{
    QWidget *row = m_board->ownRow();
    if (!row || !row->isVisible() || !window())
        return false;
    const QPoint top = row->mapTo(window(), QPoint(0, 0));
    const int bottom = top.y() + row->height();
    return top.y() > kVisibleTop && bottom < window()->height() - kVisibleBottom;
}

void LigaMobileScreen::evaluateBar()
{
    const bool hasMe = m_snapshot.board && m_snapshot.board->me();
    const bool show = hasMe && m_scroll->verticalScrollBar()->value() > kBarAfter && !ownRowVisible();
    // Changing the spacer alters the scroll range, which queues this check again; returning on an
    // unchanged state ends that cycle.
    if (show == m_barShown)
        return;
    m_barShown = show;
    m_spacer->setFixedHeight(show ? kMobileSpacerBar : kMobileSpacerRest);
    m_bar->setVisible(show);
    if (show) {
        // The bar is not moved by resizes while hidden, so it is placed each time it appears.
        placeBar();
        m_bar->raise();
    }
}

// With, say, an edge of 16 and a bar 60 high, a 390 by 700 screen gives x 16, y 624 and width 358.
void LigaMobileScreen::placeBar()
{
    const int edge = ui::space::EdgeInset;
    const int h = m_bar->sizeHint().height();
    m_bar->setGeometry(edge, height() - edge - h, width() - 2 * edge, h);
}

void LigaMobileScreen::scrollToOwnRow()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Used when the board has no own row to aim at: the column then scrolls to its end.
    int target = bar->maximum();
    if (QWidget *row = m_board->ownRow()) {
        const int rowTop = row->mapTo(m_column, QPoint(0, 0)).y();
        const int view = m_scroll->viewport()->height();
        // Leaves 40% of the free height above the row. For a row at 1000, 60 high, in a view of
        // 600, the target is 1000 - 0.4 * 540 = 784, then held within the bar's range.
        target = qBound(bar->minimum(), int(std::lround(rowTop - kMobileRowAlign * (view - row->height()))), bar->maximum());
    }
    const int from = bar->value();
    QPointer<QScrollBar> guard(bar);
    // The animation runs from 0 to 1 and each step mixes the start and target fixed above, so rows
    // loaded meanwhile do not shift the goal. The guard skips steps once the scroll bar is gone.
    m_scrollAnim.start([this, guard, from, target] {
        if (guard)
            guard->setValue(int(std::lround(from + (target - from) * m_scrollAnim.value())));
    }, 0, 1, ui::duration::Ms300, {.easing = QEasingCurve::OutCubic});
}

void LigaMobileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    // A hidden bar needs no placing here, as evaluateBar() does it on showing.
    if (m_barShown)
        placeBar();
    QTimer::singleShot(0, this, [this] { evaluateBar(); });
}

} // namespace kelvra

#include "moc_liga_mobile_screen.cpp"
