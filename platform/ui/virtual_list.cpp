#include "platform/ui/virtual_list.h"

#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/list_scroll_handle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kelvra::ui {

namespace {
// Heights change as rows are measured; a few passes settle any realistic mix.
constexpr int kMaxLayoutPasses = 4;
// Pixels per wheel step; Qt turns a notch into three steps.
constexpr int kWheelStep = 40;
// A programmatic move that ends this close to its target is left there.
constexpr double kLandingTolerance = 0.5;
constexpr qint64 kFlingWindowMs = 80;     // the end of a drag that sets the throw
constexpr size_t kFlingSamples = 12;
constexpr double kMinFlingSpeed = 200;    // px/s; slower releases just stop
constexpr double kMaxFlingSpeed = 6000;
constexpr double kShortestFlingMs = 300;
constexpr double kLongestFlingMs = 1400;
} // namespace

VirtualList::VirtualList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always on: a bar that came and went would change the rows' width, and every row's height with it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kWheelStep);
    // Reached by Tab for the keys (arrows, pages); a click on a row leaves the focus where it is,
    // so a search field above keeps its text cursor while cards are tapped.
    setFocusPolicy(Qt::TabFocus);
    useKitScrollBars(this);
    enableBouncingScroll(this);
    connect(QScroller::scroller(viewport()), &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state == QScroller::Dragging) {
            dropFocusInside();
            userInput();
        }
    });
}

VirtualList::~VirtualList()
{
    // The source may be half destroyed already (it often owns the list): it is not called.
    if (m_handle)
        m_handle->detach(this);
}

void VirtualList::setSource(VirtualListSource *source)
{
    if (m_source == source)
        return;
    releaseAll();
    for (auto &kind : m_pool)
        for (QWidget *w : kind)
            w->deleteLater();
    m_pool.clear();
    m_source = source;
    rowsReset();
}

void VirtualList::setScrollHandle(ListScrollHandle *handle)
{
    if (m_handle == handle)
        return;
    if (ListScrollHandle *previous = m_handle) {
        m_handle = nullptr;
        previous->detach(this);
    }
    m_handle = handle;
    if (!handle)
        return;
    const double start = handle->offset(); // what the handle remembers from an earlier list
    handle->attach(this);
    m_lastNotifiedOffset = -1;
    m_offset = start;
    relayout();
}

int VirtualList::rowWidth() const
{
    return std::max(0, viewport()->width() - m_margins.left() - m_margins.right());
}

int VirtualList::measure(QWidget *widget) const
{
    widget->ensurePolished();
    const int width = rowWidth();
    int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    if (h < 0)
        h = widget->sizeHint().height();
    return std::clamp(h, widget->minimumHeight(), std::max(widget->minimumHeight(), widget->maximumHeight()));
}

int VirtualList::extraHeight(QWidget *extra) const
{
    return extra && !extra->isHidden() ? measure(extra) : 0;
}

double VirtualList::rowsTop() const
{
    return m_margins.top() + m_headerHeight;
}

void VirtualList::ensureTops() const
{
    if (!m_topsDirty)
        return;
    m_tops.resize(m_heights.size() + 1);
    double y = 0;
    for (std::size_t i = 0; i < m_heights.size(); ++i) {
        m_tops[i] = y;
        y += m_heights[i] + m_spacing;
    }
    m_tops[m_heights.size()] = y;
    m_topsDirty = false;
}

double VirtualList::rowTop(int row) const
{
    ensureTops();
    const int n = int(m_heights.size());
    return rowsTop() + m_tops[std::size_t(std::clamp(row, 0, n))];
}

int VirtualList::rowHeight(int row) const
{
    return row >= 0 && row < int(m_heights.size()) ? m_heights[std::size_t(row)] : 0;
}

double VirtualList::rowsBottom() const
{
    ensureTops();
    return rowsTop() + (m_heights.empty() ? 0 : m_tops.back() - m_spacing);
}

double VirtualList::contentHeight() const
{
    return rowsBottom() + m_footerHeight + m_margins.bottom();
}

double VirtualList::viewportExtent() const
{
    return viewport()->height();
}

double VirtualList::maxExtent() const
{
    return std::max(0.0, contentHeight() - viewportExtent());
}

double VirtualList::clamped(double offset) const
{
    return std::clamp(offset, 0.0, maxExtent());
}

int VirtualList::firstRowBelow(double y) const
{
    // The first row whose bottom edge lies below y.
    ensureTops();
    const double rel = y - rowsTop() + m_spacing;
    const auto it = std::upper_bound(m_tops.begin() + 1, m_tops.end(), rel);
    return int(it - m_tops.begin()) - 1;
}

double VirtualList::itemOffset(int row, double alignment) const
{
    const double top = rowTop(row);
    return clamped(top - (viewportExtent() - rowHeight(row)) * alignment);
}

QWidget *VirtualList::rowWidget(int row) const
{
    const auto it = std::lower_bound(m_live.begin(), m_live.end(), row, [](const Live &l, int r) { return l.row < r; });
    return it != m_live.end() && it->row == row ? it->widget : nullptr;
}

void VirtualList::reestimate(int from)
{
    const int width = rowWidth();
    for (std::size_t i = std::size_t(std::max(0, from)); i < m_heights.size(); ++i) {
        if (!m_measured[i])
            m_heights[i] = std::max(0, m_source ? m_source->estimatedRowHeight(int(i), width) : 0);
    }
    m_topsDirty = true;
}

void VirtualList::rowsReset()
{
    if (m_target == Target::Item || m_target == Target::ItemTop) {
        m_scroll.stop(); // its row may be another one now
        m_target = Target::None;
    }
    takeRowsFrom(0);
}

void VirtualList::rowsAppended(int first)
{
    takeRowsFrom(std::max(0, first));
}

void VirtualList::takeRowsFrom(int first)
{
    m_pendingFrom = m_pendingFrom < 0 ? first : std::min(m_pendingFrom, first);
    // From inside a bind (the source changed its rows while being asked for one), the
    // layout under way picks the change up before its next pass.
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    relayout();
}

void VirtualList::applyPendingRows()
{
    if (m_pendingFrom < 0)
        return;
    int first = m_pendingFrom;
    m_pendingFrom = -1;
    const int n = m_source ? std::max(0, m_source->rowCount()) : 0;
    first = std::min({first, int(m_heights.size()), n});
    for (std::size_t i = m_live.size(); i-- > 0;) {
        if (m_live[i].row >= first)
            releaseRow(i);
    }
    m_heights.resize(std::size_t(n), 0);
    m_measured.resize(std::size_t(n), 0);
    std::fill(m_measured.begin() + first, m_measured.end(), char(0));
    if (first == 0)
        m_measuredWidth = rowWidth();
    reestimate(first);
}

void VirtualList::rowChanged(int row)
{
    if (!m_source || row < 0 || row >= int(m_heights.size()))
        return;
    m_measured[std::size_t(row)] = 0;
    if (QWidget *w = rowWidget(row))
        m_source->bindRow(w, row);
    else
        reestimate(row); // only this row is unmeasured among the changed ones
    relayout();
}

void VirtualList::setExtra(QPointer<QWidget> &slot, QWidget *extra)
{
    if (slot == extra)
        return;
    if (slot)
        slot->deleteLater();
    slot = extra;
    if (extra) {
        extra->setParent(viewport());
        extra->show();
    }
    m_extrasDirty = true;
    relayout();
}

void VirtualList::setHeader(QWidget *header)
{
    setExtra(m_header, header);
}

void VirtualList::setFooter(QWidget *footer)
{
    setExtra(m_footer, footer);
}

void VirtualList::setContentMargins(const QMargins &margins)
{
    if (m_margins == margins)
        return;
    m_margins = margins;
    m_extrasDirty = true;
    relayout();
}

void VirtualList::setRowSpacing(int spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = std::max(0, spacing);
    m_topsDirty = true;
    relayout();
}

void VirtualList::setBackgroundColor(const QColor &color)
{
    if (m_background == color)
        return;
    m_background = color;
    // Opaque, Qt moves the drawn pixels on a scroll instead of painting the viewport again.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, color.isValid() && color.alpha() == 255);
    viewport()->update();
}

void VirtualList::paintEvent(QPaintEvent *event)
{
    if (!m_background.isValid())
        return;
    QPainter painter(viewport());
    for (const QRect &r : event->region())
        painter.fillRect(r, m_background);
}

void VirtualList::jumpTo(double offset)
{
    m_scroll.stop();
    m_target = Target::None;
    setOffset(offset);
}

void VirtualList::animateTo(double offset, int durationMs, const QEasingCurve &curve)
{
    startMove(Target::Offset, offset, -1, 0, durationMs, curve);
}

void VirtualList::animateToItem(int row, double alignment, int durationMs, const QEasingCurve &curve)
{
    if (row < 0 || row >= int(m_heights.size()))
        return;
    startMove(Target::Item, 0, row, alignment, durationMs, curve);
}

void VirtualList::animateToItemTop(int row, double lead, int durationMs, const QEasingCurve &curve)
{
    if (row < 0 || row >= int(m_heights.size()))
        return;
    startMove(Target::ItemTop, 0, row, lead, durationMs, curve);
}

void VirtualList::startMove(Target target, double offset, int row, double alignment, int durationMs,
                            const QEasingCurve &curve)
{
    m_target = target;
    m_moveFrom = m_offset;
    m_moveToOffset = offset;
    m_moveRow = row;
    m_moveAlignment = alignment;
    AnimationOptions options;
    options.easing = curve;
    options.onFinished = [this] { land(); };
    m_scroll.start([this] { stepScroll(); }, 0, 1, std::chrono::milliseconds(std::max(0, durationMs)), options);
}

double VirtualList::moveTarget() const
{
    switch (m_target) {
    case Target::Item: return itemOffset(m_moveRow, m_moveAlignment);
    case Target::ItemTop: return clamped(rowTop(m_moveRow) - viewportExtent() * m_moveAlignment);
    case Target::Offset:
    case Target::None: break;
    }
    return clamped(m_moveToOffset);
}

void VirtualList::stepScroll()
{
    if (m_target == Target::None)
        return;
    setOffset(lerp(m_moveFrom, moveTarget(), m_scroll.value()));
}

void VirtualList::land()
{
    // Rows measured on the last frame may have moved the target: settle on it.
    for (int pass = 0; pass < kMaxLayoutPasses && m_target != Target::None; ++pass) {
        const double target = moveTarget();
        if (std::abs(target - m_offset) < kLandingTolerance)
            break;
        setOffset(target);
    }
    m_target = Target::None;
}

void VirtualList::setOffset(double offset)
{
    // Asked for the end (or past it): the end it stays, however the rows measure there.
    const bool toEnd = offset >= maxExtent() && maxExtent() > 0;
    offset = clamped(offset);
    if (offset == m_offset && !toEnd)
        return;
    m_offset = offset;
    m_pinnedToEnd = toEnd;
    relayout();
    m_pinnedToEnd = false;
}

void VirtualList::userInput()
{
    if (m_target != Target::None) {
        m_scroll.stop();
        m_target = Target::None;
    }
    Q_EMIT userScrollStarted();
}

void VirtualList::dropFocusInside()
{
    // The keyboard goes away when the list is dragged, as on a phone: whatever holds the
    // focus in this window (the search field above the list included) lets it go.
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused->window() == window())
        focused->clearFocus();
}

void VirtualList::releaseRow(std::size_t index)
{
    const Live live = m_live[index];
    m_live.erase(m_live.begin() + std::ptrdiff_t(index));
    if (m_source)
        m_source->unbindRow(live.widget, live.row);
    if (m_source && m_source->parksReleasedRows(live.kind))
        live.widget->move(live.widget->x(), kParkedTop);
    else
        live.widget->hide();
    auto &pool = m_pool[live.kind];
    if (int(pool.size()) < kPoolPerKind)
        pool.push_back(live.widget);
    else
        live.widget->deleteLater(); // may be inside its own event handler
}

void VirtualList::releaseAll()
{
    while (!m_live.empty())
        releaseRow(m_live.size() - 1);
}

void VirtualList::measureExtras()
{
    m_headerHeight = extraHeight(m_header);
    m_footerHeight = extraHeight(m_footer);
    m_extrasDirty = false;
}

bool VirtualList::layoutPass()
{
    if (m_extrasDirty)
        measureExtras();
    const int n = int(m_heights.size());
    if (!m_source || n == 0) {
        releaseAll();
        return false;
    }
    const double top = m_offset - kOverscan;
    const double bottom = m_offset + viewportExtent() + kOverscan;
    const int first = firstRowBelow(top);
    int last = first - 1;
    while (last + 1 < n && rowTop(last + 1) < bottom)
        ++last;

    // What the viewport shows at its top edge, to be kept there while heights change.
    const int anchor = std::min(firstRowBelow(m_offset), n - 1);
    const double anchorShift = m_offset - rowTop(anchor);

    for (std::size_t i = m_live.size(); i-- > 0;) {
        if (m_live[i].row < first || m_live[i].row > last)
            releaseRow(i);
    }
    std::vector<Live> live;
    live.reserve(std::size_t(std::max(0, last - first + 1)));
    std::size_t k = 0;
    for (int row = first; row <= last; ++row) {
        if (k < m_live.size() && m_live[k].row == row) {
            live.push_back(m_live[k++]);
            continue;
        }
        const int kind = m_source->rowKind(row);
        QWidget *w = nullptr;
        auto &pool = m_pool[kind];
        if (!pool.empty()) {
            w = pool.back();
            pool.pop_back();
        } else {
            w = m_source->createRow(row, viewport());
            if (!w)
                continue;
            if (w->parentWidget() != viewport())
                w->setParent(viewport());
        }
        m_source->bindRow(w, row);
        m_measured[std::size_t(row)] = 0;
        live.push_back(Live{row, kind, w});
    }
    m_live = std::move(live);

    bool changed = false;
    for (const Live &l : m_live) {
        const auto i = std::size_t(l.row);
        if (m_measured[i])
            continue;
        m_measured[i] = 1;
        const int h = measure(l.widget);
        if (h != m_heights[i]) {
            m_heights[i] = h;
            changed = true;
        }
    }
    if (changed) {
        m_topsDirty = true;
        const double corrected = std::clamp(rowTop(anchor) + anchorShift, 0.0, maxExtent());
        if (m_scroll.animating())
            m_moveFrom += corrected - m_offset; // the move's start shifts with the content
        m_offset = corrected;
    }
    return changed;
}

void VirtualList::relayout()
{
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    m_inLayout = true;
    int passes = 0;
    do {
        m_layoutAgain = false;
        applyPendingRows();
        m_offset = clamped(m_offset);
        bool changed = false;
        while (!m_layoutAgain && layoutPass() && ++passes < kMaxLayoutPasses)
            changed = true;
        if (changed && m_pinnedToEnd && m_offset != maxExtent()) {
            m_offset = maxExtent();
            m_layoutAgain = true;
        }
    } while ((m_layoutAgain || m_pendingFrom >= 0) && ++passes < 2 * kMaxLayoutPasses);
    if (m_pendingFrom >= 0) {
        applyPendingRows();
        layoutPass();
    }
    placeWidgets();
    m_inLayout = false;
    syncScrollBar();
    const double extent = maxExtent();
    if (m_handle && (m_offset != m_lastNotifiedOffset || extent != m_lastNotifiedExtent)) {
        m_lastNotifiedOffset = m_offset;
        m_lastNotifiedExtent = extent;
        m_handle->notifyScrolled();
    }
}

void VirtualList::placeWidgets()
{
    const int shown = int(std::lround(m_offset));
    if (m_placedOffset != shown && m_placedValid) {
        // Moves the children and the pixels already drawn; only the uncovered strip repaints.
        viewport()->scroll(0, m_placedOffset - shown);
    }
    m_placedOffset = shown;
    m_placedValid = true;
    const int x = m_margins.left();
    const int width = rowWidth();
    const auto place = [](QWidget *w, const QRect &r) {
        if (w->geometry() != r)
            w->setGeometry(r);
        if (w->isHidden())
            w->show();
    };
    for (const Live &l : m_live)
        place(l.widget, QRect(x, int(std::lround(rowTop(l.row))) - shown, width, m_heights[std::size_t(l.row)]));
    const auto placeExtra = [&](QWidget *w, int y, int h) {
        if (!w || w->isHidden())
            return;
        const QRect r(x, y - shown, width, h);
        if (w->geometry() != r)
            w->setGeometry(r);
    };
    placeExtra(m_header, m_margins.top(), m_headerHeight);
    placeExtra(m_footer, int(std::lround(rowsBottom())), m_footerHeight);
}

void VirtualList::syncScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    m_syncingBar = true;
    bar->setRange(0, int(std::ceil(maxExtent())));
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setValue(int(std::lround(m_offset)));
    m_syncingBar = false;
}

void VirtualList::scrollContentsBy(int, int)
{
    // The scroll bar moved (wheel, keys, the bar itself, a touch fling): follow it.
    if (m_syncingBar)
        return;
    const int value = verticalScrollBar()->value();
    if (value == int(std::lround(m_offset)))
        return;
    userInput();
    setOffset(value);
}

void VirtualList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int width = rowWidth();
    if (width != m_measuredWidth) {
        // Every height depends on the width. The live rows are measured at the new width here,
        // before the pass that picks the rows in view: judged on estimates it would let rows
        // still in view go and build their cards again. The rest are estimated again.
        m_measuredWidth = width;
        const int n = int(m_heights.size());
        const int anchor = n > 0 ? std::min(firstRowBelow(m_offset), n - 1) : -1;
        const double anchorShift = anchor >= 0 ? m_offset - rowTop(anchor) : 0;
        std::fill(m_measured.begin(), m_measured.end(), char(0));
        for (const Live &l : m_live) {
            const auto i = std::size_t(l.row);
            m_heights[i] = measure(l.widget);
            m_measured[i] = 1;
        }
        reestimate(0);
        measureExtras();
        if (anchor >= 0) {
            // What stood at the viewport's top edge stays there.
            const double corrected = std::clamp(rowTop(anchor) + anchorShift, 0.0, maxExtent());
            if (m_scroll.animating())
                m_moveFrom += corrected - m_offset;
            m_offset = corrected;
        }
    }
    relayout();
}

void VirtualList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
}

bool VirtualList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // A live row, the header or the footer changed its size hint.
        for (const Live &l : m_live)
            m_measured[std::size_t(l.row)] = 0;
        m_extrasDirty = true;
        relayout();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool VirtualList::focusNextPrevChild(bool next)
{
    // Qt also comes here when the focused widget is hidden (a row rebuilding the part that
    // had the focus), to hand the focus on; only a move from a widget still shown is the
    // student's, and only that one brings the field it reaches into view.
    const QWidget *from = QApplication::focusWidget();
    const bool studentMove = from && from->isVisible();
    const bool moved = QAbstractScrollArea::focusNextPrevChild(next);
    if (moved && studentMove)
        revealFocus();
    return moved;
}

void VirtualList::revealFocus()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !viewport()->isAncestorOf(focused))
        return;
    for (const Live &l : m_live) {
        if (l.widget != focused && !l.widget->isAncestorOf(focused))
            continue;
        // The focused widget's own box, in content coordinates, shown whole where it fits.
        const QRect box(focused->mapTo(l.widget, QPoint(0, 0)), focused->size());
        const double top = rowTop(l.row) + box.top();
        const double bottom = top + box.height();
        if (top < m_offset)
            jumpTo(top);
        else if (bottom > m_offset + viewportExtent())
            jumpTo(std::min(top, bottom - viewportExtent()));
        return;
    }
}

void VirtualList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A press on a list still gliding from a fling stops it where it is.
    if (m_flinging && m_target != Target::None) {
        m_scroll.stop();
        m_target = Target::None;
    }
    m_flinging = false;
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_pressOffset = m_offset;
    m_dragSamples.clear();
    m_dragSamples.push_back({qint64(event->timestamp()), m_pressPos.y()});
    event->accept();
}

double VirtualList::releaseVelocity(qint64 releaseMs) const
{
    // Over the samples of the last moments of the drag (the events' own times), in pixels of
    // the pointer per second.
    if (m_dragSamples.size() < 2)
        return 0;
    const DragSample &last = m_dragSamples.back();
    const DragSample *first = &m_dragSamples.front();
    for (const DragSample &s : m_dragSamples) {
        if (last.ms - s.ms <= kFlingWindowMs) {
            first = &s;
            break;
        }
    }
    const qint64 span = last.ms - first->ms;
    // A pointer held still before the release throws nothing.
    if (span <= 0 || releaseMs - last.ms > kFlingWindowMs)
        return 0;
    return (last.y - first->y) * 1000.0 / double(span);
}

void VirtualList::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const double dy = event->position().y() - m_pressPos.y();
    if (!m_dragging && std::abs(dy) >= QApplication::startDragDistance()) {
        m_dragging = true;
        dropFocusInside();
        userInput();
    }
    if (m_dragging)
        setOffset(m_pressOffset - dy);
    m_dragSamples.push_back({qint64(event->timestamp()), event->position().y()});
    while (m_dragSamples.size() > kFlingSamples)
        m_dragSamples.pop_front();
    event->accept();
}

void VirtualList::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const bool dragged = m_dragging;
    m_pressed = false;
    m_dragging = false;
    event->accept();
    if (!dragged)
        return;
    // Released while moving, the list glides on and slows to a stop, as under a finger:
    // an ease-out whose starting speed is the pointer's, capped.
    const double speed = std::clamp(releaseVelocity(qint64(event->timestamp())), -kMaxFlingSpeed, kMaxFlingSpeed);
    if (std::abs(speed) < kMinFlingSpeed)
        return;
    const int duration = int(std::clamp(std::abs(speed) / kMaxFlingSpeed * kLongestFlingMs, kShortestFlingMs, kLongestFlingMs));
    // An out-cubic curve starts at three times its average speed.
    const double distance = speed * duration / 1000.0 / 3.0;
    m_flinging = true;
    animateTo(m_offset - distance, duration, QEasingCurve::OutCubic);
}

void VirtualList::wheelEvent(QWheelEvent *event)
{
    userInput();
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace kelvra::ui

#include "moc_virtual_list.cpp"
