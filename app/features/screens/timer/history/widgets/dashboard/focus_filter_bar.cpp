/*
 * Shows the dashboard's period and activity filters and passes the user's choices to the
 * HistoryController. The choice itself lives in the controller: the track and the menu read it
 * whenever they paint or measure, and only the sliding selection box keeps a position of its own.
 * The controller's changed signal runs FocusFilterBar::sync, which updates the track, picks the
 * stale badge or the spinner, and places the children again. Layout is done by hand in relayout,
 * on one line or two by the bar's width, and ends by bringing the selected period into view.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_filter_bar.h"
#include "platform/ui/busy_ring.h"

#include "core/utils/responsive.h"
#include "core/widgets/dashboard/dash_stale_badge.h"
#include "features/screens/timer/history/controllers/history_controller.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "features/screens/timer/history/widgets/history_paint.h"
#include "core/services/user_activity_service.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace kelvra {

namespace {
constexpr qreal kFfbTrackHeight = 36;
constexpr qreal kFfbSegPad = 14;
constexpr qreal kFfbLabelPx = 13;
} // namespace

// ---- period track ----

FocusPeriodTrack::FocusPeriodTrack(HistoryController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Período"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Jumps without animation, so the first paint already shows the box on the current period.
    if (m_controller)
        m_slide.jumpTo(historyPeriods().indexOf(m_controller->period()));
}

QRectF FocusPeriodTrack::segmentRect(int index) const
{
    const Responsive r(this);
    qreal x = r.space(3);
    for (int i = 0; i < historyPeriods().size(); ++i) {
        // Every label is measured in bold, though only the selected one is drawn so; the segments
        // therefore keep their widths when the selection moves.
        const qreal w = histpaint::textWidth(historyPeriodLabel(historyPeriods().at(i)), r.text(kFfbLabelPx), ui::FontWeight::Bold)
            + 2 * r.space(kFfbSegPad);
        if (i == index)
            return QRectF(x, r.space(3), w, height() - 2 * r.space(3));
        x += w;
    }
    // An index outside the list, such as the −1 of a failed indexOf, gets an empty rectangle.
    return {};
}

QSize FocusPeriodTrack::sizeHint() const
{
    const Responsive r(this);
    qreal w = 2 * r.space(3);
    // This sum must match the one in segmentRect, or the last segment would not end 3 scaled px
    // before the edge.
    for (HistoryPeriod p : historyPeriods())
        w += histpaint::textWidth(historyPeriodLabel(p), r.text(kFfbLabelPx), ui::FontWeight::Bold) + 2 * r.space(kFfbSegPad);
    return {int(std::ceil(w)), int(r.space(kFfbTrackHeight))};
}

void FocusPeriodTrack::sync()
{
    if (!m_controller)
        return;
    const int target = int(historyPeriods().indexOf(m_controller->period()));
    // Compares with the target, not the current position, so that repeated change signals do not
    // restart a slide that is still running.
    if (m_slide.target() != target)
        m_slide.animateTo([this] { update(); }, target, ui::duration::Ms160);
    // The labels' weight and colour follow the controller at once, ahead of the sliding box.
    update();
}

void FocusPeriodTrack::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    // The half pixel inset puts the 1 px outline on whole pixels and keeps it inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::color::Outline.color(), 1));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The selection slides between the segments' boxes.
    const qreal at = m_slide.value();
    // At a position of 1.25, lo is 1, hi is 2 and f is 0.25, so the box lies a quarter of the way
    // from segment 1 to segment 2 in both place and width. On the last segment hi equals lo, which
    // avoids an index past the end.
    const int lo = int(std::floor(at)), hi = std::min<int>(lo + 1, int(historyPeriods().size()) - 1);
    const qreal f = at - lo;
    const QRectF a = segmentRect(lo), b = segmentRect(hi);
    const QRectF sel(a.left() + (b.left() - a.left()) * f, a.top(), a.width() + (b.width() - a.width()) * f, a.height());
    p.setPen(QPen(ui::color::Accent.withAlpha(0.7).color(), 1));
    p.setBrush(ui::color::Accent.withAlpha(0.28).color());
    p.drawRoundedRect(sel, sel.height() / 2, sel.height() / 2);
    const HistoryPeriod chosen = m_controller ? m_controller->period() : HistoryPeriod::month30;
    for (int i = 0; i < historyPeriods().size(); ++i) {
        const bool selected = historyPeriods().at(i) == chosen;
        histpaint::line(p, segmentRect(i), historyPeriodLabel(historyPeriods().at(i)), r.text(kFfbLabelPx),
                        selected ? ui::FontWeight::Bold : ui::FontWeight::Medium,
                        selected ? ui::color::TextPrimary.color() : ui::color::TextMuted.color(), Qt::AlignHCenter);
    }
}

void FocusPeriodTrack::mouseMoveEvent(QMouseEvent *event)
{
    bool over = false;
    for (int i = 0; i < historyPeriods().size(); ++i)
        over = over || segmentRect(i).contains(event->position());
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FocusPeriodTrack::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < historyPeriods().size(); ++i) {
        if (segmentRect(i).contains(event->position()) && m_controller) {
            // Only the controller is told; the box moves when sync reads the new period. A release
            // on the rim around the segments chooses nothing.
            m_controller->setPeriod(historyPeriods().at(i));
            return;
        }
    }
}

// ---- activity menu ----

FocusActivityMenu::FocusActivityMenu(HistoryController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Filtrar por atividade"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString FocusActivityMenu::label() const
{
    if (!m_controller || !m_controller->activity())
        return QStringLiteral("Todo o foco");
    // Looked up each time, so a renamed activity shows at the next paint. The box's width depends
    // on this text too, so whoever changes it must also update the geometry.
    return UserActivityService::instance().resolve(*m_controller->activity()).label;
}

QSize FocusActivityMenu::sizeHint() const
{
    const Responsive r(this);
    // The 70 covers all but the text. At scale 1 a label of 100 px gives a box of 170: the text
    // starts at 12 + 16 + 8 = 36 and has 106 px, up to 142, and the chevron starts at 144.
    return {int(histpaint::textWidth(label(), r.text(13), ui::FontWeight::SemiBold) + r.space(70)), int(r.space(kFfbTrackHeight))};
}

QList<FocusActivityMenu::Entry> FocusActivityMenu::entries() const
{
    const std::optional<QString> current = m_controller ? m_controller->activity() : std::nullopt;
    // The first entry stands for no filter and is checked when the controller has no activity.
    // openMenu relies on its place at the front.
    QList<Entry> out{{kAll, QStringLiteral("Todo o foco"), !current}};
    for (const ActivityItem &a : UserActivityService::instance().activities())
        out.push_back({a.key, a.label, current && *current == a.key});
    return out;
}

void FocusActivityMenu::choose(const QString &value)
{
    if (!m_controller)
        return;
    // kAll exists only inside the menu; the controller gets an empty optional in its place.
    m_controller->setActivity(value == kAll ? std::nullopt : std::optional(value));
}

void FocusActivityMenu::openMenu()
{
    auto *menu = new QMenu(this);
    // Each opening builds a new menu, which deletes itself on closing; as a child it also goes
    // when this widget does.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu{background:#242424;border:1px solid #3D3D3D;border-radius:10px;padding:6px;color:white;}"
                                       "QMenu::item{padding:0 14px;min-height:40px;border-radius:6px;}"
                                       "QMenu::item:selected{background:#2E2E2E;}QMenu::separator{height:1px;background:#3D3D3D;margin:4px 8px;}"));
    const QList<ActivityItem> items = UserActivityService::instance().activities();
    bool first = true;
    for (const Entry &e : entries()) {
        // The layers icon stays for the first entry, whose value is no activity's key; the others
        // take their activity's icon and colour.
        QIcon icon = ui::IconGlyph{focusglyph::Layers, 16, ui::color::TextMuted.color()}.icon();
        for (const ActivityItem &a : items)
            if (a.key == e.value)
                icon = ui::IconGlyph::of(ActivityItem::iconFromName(a.iconName), 16, QColor::fromRgba(a.color)).icon();
        QAction *act = menu->addAction(icon, e.label);
        QFont f = ui::font(ui::TextStyle{14, e.checked ? ui::FontWeight::Bold : ui::FontWeight::Regular});
        act->setFont(f);
        if (e.checked) {
            act->setIconVisibleInMenu(true);
            act->setText(e.label + QStringLiteral("   ✓"));
        }
        // The action fires after this loop has ended, so the handler needs its own copy of the
        // value.
        const QString value = e.value;
        QPointer<FocusActivityMenu> self(this);
        connect(act, &QAction::triggered, this, [self, value] {
            if (self)
                self->choose(value);
        });
        // Sets the entry for all focus apart from the activities below it.
        if (first) {
            menu->addSeparator();
            first = false;
        }
    }
    // popup returns at once and the menu lives on after this method, so it has to be on the heap.
    // It opens 4 px below the box.
    menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}

void FocusActivityMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    const bool any = m_controller && m_controller->activity();
    const ActivityItem a = any ? UserActivityService::instance().resolve(*m_controller->activity()) : ActivityItem{};
    const QColor ac = any ? QColor::fromRgba(a.color) : ui::color::TextMuted.color();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // With an activity chosen, its colour tints the fill at 12% and the outline at 45%; otherwise
    // the neutral surface colours are used.
    QColor fill = any ? ac : ui::color::Surface.color();
    if (any)
        fill.setAlphaF(0.12);
    QColor edge = any ? ac : ui::color::Outline.color();
    if (any)
        edge.setAlphaF(0.45);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const qreal is = r.icon(16);
    const QRectF iconBox(r.space(12), (height() - is) / 2, is, is);
    if (any)
        ui::IconGlyph::of(ActivityItem::iconFromName(a.iconName), is, ac).paint(p, iconBox);
    else
        ui::IconGlyph{focusglyph::Layers, is, ui::color::TextMuted}.paint(p, iconBox);
    histpaint::line(p, QRectF(iconBox.right() + r.space(8), 0, width() - iconBox.right() - r.space(36), height()), label(), r.text(13),
                    ui::FontWeight::SemiBold, ui::color::TextPrimary.color());
    const qreal cs = r.icon(14);
    ui::IconGlyph{focusglyph::ChevronDown, cs, ui::color::TextBody}.paint(p, QRectF(width() - r.space(12) - cs, (height() - cs) / 2, cs, cs));
}

void FocusActivityMenu::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the box, after dragging off it, does not open the menu.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openMenu();
}

// ---- spinner ----

FocusSpinner::FocusSpinner(int size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Carregando"));
}

void FocusSpinner::setActive(bool active)
{
    // sync calls this on each controller change; leaving early keeps a running turn from jumping
    // back to its start.
    if (active == m_active)
        return;
    m_active = active;
    // The fade and the turn run apart: when switched off, the arc stops turning at once but still
    // takes 200 ms to fade out, painted by the fade's own updates.
    m_fade.animateTo([this] { update(); }, active ? 1 : 0, ui::duration::Ms200);
    if (active)
        m_turn.start([this] { update(); }, 0, 1, std::chrono::milliseconds(900), {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_turn.stop();
}

void FocusSpinner::paintEvent(QPaintEvent *)
{
    if (m_fade.value() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_fade.value());
    ui::paintBusyArc(p, QRectF(rect()).adjusted(2, 2, -2, -2), ui::color::TextMuted.color(), 2, m_turn.value());
}

// ---- bar ----

FocusFilterBar::FocusFilterBar(HistoryController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_trackRow(new ui::HorizontalScrollRow(this)),
      m_track(new FocusPeriodTrack(controller)), m_menu(new FocusActivityMenu(controller, this)), m_stale(new DashStaleBadge(this)), m_spinner(new FocusSpinner(16, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Filtros do painel"));
    m_trackRow->addItem(m_track, 0);
    if (m_controller)
        connect(m_controller, &HistoryController::changed, this, &FocusFilterBar::sync);
    // A change in the activities can alter the chosen label and so the menu's width, which moves
    // its neighbours; a repaint alone would not do.
    connect(&UserActivityService::instance(), &UserActivityService::changed, this, [this] {
        m_menu->updateGeometry();
        relayout();
        m_menu->update();
    });
    // Brings the children to the controller's present state without waiting for its first signal.
    sync();
}

int FocusFilterBar::heightForWidth(int width) const
{
    const Responsive r(this);
    const int row = int(r.space(kFfbTrackHeight));
    // At scale 1 a width of 700 gives 36 px, and a width of 400 gives 2 × 36 + 10 = 82 px.
    return width >= kOneRowWidth ? row : 2 * row + int(r.space(10));
}

QSize FocusFilterBar::sizeHint() const
{
    return {kOneRowWidth, heightForWidth(width() > 0 ? width() : kOneRowWidth)};
}

void FocusFilterBar::sync()
{
    if (!m_controller)
        return;
    m_track->sync();
    // Badge and spinner share the right end of the line, so one is shown and the other hidden.
    // This must come before relayout, which reserves the width of the visible one.
    m_stale->setVisible(m_controller->stale());
    m_spinner->setVisible(!m_controller->stale());
    // Loading while the data is stale shows the badge alone.
    m_spinner->setActive(m_controller->loading() && !m_controller->stale());
    m_menu->updateGeometry();
    m_menu->update();
    relayout();
}

void FocusFilterBar::resizeEvent(QResizeEvent *)
{
    // The second line appears below 640 px: the bar asks for its new height.
    const int wanted = heightForWidth(width());
    // Setting the height can bring another resize event; the comparison ends that round once the
    // height fits.
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
        updateGeometry();
    }
    relayout();
}

void FocusFilterBar::relayout()
{
    const Responsive r(this);
    const int row = int(r.space(kFfbTrackHeight));
    const QSize trackHint = m_track->sizeHint();
    const QSize menuHint = m_menu->sizeHint();
    const QSize staleHint = m_stale->sizeHint();
    const int statusW = m_stale->isVisible() ? staleHint.width() : m_spinner->width();
    const int gap = int(r.space(12));
    if (width() >= kOneRowWidth) {
        // The track gives way first and scrolls inside its row, while menu and status keep their
        // full widths. At 800 px, with a menu of 170, a status of 16 and gaps of 12, it may take
        // up to 800 − 12 − 170 − 12 − 16 = 590 px.
        const int trackW = std::min(trackHint.width(), std::max(0, width() - gap - menuHint.width() - gap - statusW));
        m_trackRow->setGeometry(0, 0, trackW, row);
        m_menu->setGeometry(trackW + gap, 0, menuHint.width(), row);
    } else {
        // On two lines the track has the first to itself and the menu opens the second.
        m_trackRow->setGeometry(0, 0, std::min(trackHint.width(), width()), row);
        m_menu->setGeometry(0, row + int(r.space(10)), menuHint.width(), row);
    }
    // The status stands on the menu's line in both layouts, so the menu must be placed before this
    // is read.
    const int y = m_menu->y();
    m_stale->setGeometry(width() - staleHint.width(), y + (row - staleHint.height()) / 2, staleHint.width(), staleHint.height());
    m_spinner->move(width() - m_spinner->width() - 4, y + (row - m_spinner->height()) / 2);
    // Comes last, since what has to be scrolled depends on the row's new width.
    revealSelectedSegment();
}

void FocusFilterBar::revealSelectedSegment()
{
    if (!m_controller)
        return;
    const QRectF seg = m_track->segmentRect(int(historyPeriods().indexOf(m_controller->period())));
    // Asks for the segment's centre with a margin of half its width plus 8 scaled px. For a
    // segment from 200 to 280 that is 240 with a margin of 48, so the stretch from 192 to 288,
    // which shows a little of each neighbour.
    m_trackRow->ensureVisible(int(seg.center().x()), 0, int(seg.width() / 2) + int(Responsive(this).space(8)), 0);
}

} // namespace kelvra

#include "moc_focus_filter_bar.cpp"
