/*
 * Lays pages side by side and scrolls them by one fractional position counted in pages. Jumps,
 * animations and drags all change m_position and go through onPositionChanged(), which places the
 * pages and reports the one in view. Mouse and touch input both feed beginDrag(), dragTo() and
 * endDrag(), and the last picks a page and animates to it. A PageSwitcher, when set, drives the
 * same animateToPage() and jumpToPage().
 */
#include "platform/ui/page_view.h"

#include "platform/ui/page_switcher.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

namespace kelvra::ui {

namespace {
using namespace std::chrono_literals;
constexpr auto kSettleDuration = 300ms;
// A release settles on the next page once the drag passed this share of the width, or
// when the finger was still moving faster than this.
constexpr double kSettleShare = 0.2;
// In a view 400 px wide this is 0.6 px per millisecond.
constexpr double kFlingPagesPerMs = 0.0015;
} // namespace

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
}

PageView::~PageView()
{
    if (m_switcher)
        m_switcher->detach(this);
}

void PageView::addPage(QWidget *page)
{
    page->setParent(this);
    m_pages.append(page);
    placePages();
    page->show();
}

QWidget *PageView::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

void PageView::setSwitcher(PageSwitcher *switcher)
{
    if (m_switcher == switcher)
        return;
    PageSwitcher *previous = m_switcher;
    m_switcher = switcher;
    if (previous)
        previous->detach(this);
    if (switcher) {
        switcher->attach(this);
        // attach() has already emitted attachedChanged(true), so a position set by one of its
        // slots is overwritten here.
        jumpToPage(switcher->initialPage());
    }
}

int PageView::clamp(int page) const
{
    // With no pages the inner max keeps the upper bound at 0; std::clamp must not get one below
    // the lower bound.
    return std::clamp(page, 0, std::max(0, count() - 1));
}

void PageView::animateToPage(int page, std::chrono::milliseconds duration, const QEasingCurve &curve)
{
    AnimationOptions options;
    options.easing = curve;
    options.keepsDurationWhenReduced = true;
    m_position.animateTo([this] { onPositionChanged(); }, clamp(page), duration, options);
}

void PageView::jumpToPage(int page)
{
    m_position.jumpTo(clamp(page));
    onPositionChanged();
}

void PageView::onPositionChanged()
{
    placePages();
    Q_EMIT positionChanged(m_position.value());
    // The page filling most of the viewport; one moving in counts from halfway.
    const int filling = clamp(int(std::floor(m_position.value() + 0.5)));
    // positionChanged goes out on each call, pageChanged only when the rounded page differs: 1.49
    // still counts as page 1, 1.5 as page 2.
    if (filling != m_reported) {
        m_reported = filling;
        Q_EMIT pageChanged(filling);
    }
}

void PageView::placePages()
{
    const int w = width();
    for (int i = 0; i < m_pages.size(); ++i) {
        // At width 400 and position 1.25, page 1 sits at -100 and page 2 at 300, while page 0 at
        // -500 is out of view.
        const int x = int(std::lround((i - m_position.value()) * w));
        m_pages[i]->setGeometry(x, 0, w, height());
        // Pages out of view take no focus and no paint time.
        m_pages[i]->setVisible(x > -w && x < w);
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

void PageView::beginDrag(qreal x)
{
    // Stops a settling animation, so the drag takes over from wherever the view is.
    m_position.stop();
    m_dragging = true;
    m_dragStartX = x;
    m_dragStartPosition = m_position.value();
    m_lastX = x;
    m_lastMs = AnimationDriver::instance().now();
    m_velocity = 0;
}

void PageView::dragTo(qreal x)
{
    if (!m_dragging || width() <= 0)
        return;
    const qint64 now = AnimationDriver::instance().now();
    // Pages per millisecond, positive towards later pages. Moves with the same timestamp keep the
    // last velocity instead of dividing by zero. At width 400, 10 px to the left in 10 ms gives
    // 0.0025, enough for a fling.
    if (now > m_lastMs)
        m_velocity = (m_lastX - x) / width() / double(now - m_lastMs);
    m_lastX = x;
    m_lastMs = now;
    // Measured from the press rather than the last move, so rounding does not add up.
    const double position = std::clamp(m_dragStartPosition + (m_dragStartX - x) / width(), 0.0, double(std::max(0, count() - 1)));
    m_position.jumpTo(position);
    onPositionChanged();
}

void PageView::endDrag(qreal x)
{
    if (!m_dragging)
        return;
    // Must run while m_dragging is still set, or dragTo() would return at once.
    dragTo(x);
    m_dragging = false;
    const double moved = m_position.value() - m_dragStartPosition;
    // Rounded because a drag can start mid-animation. The target is at most one page from here,
    // however long the drag: from 1, a slow drag to 1.25 settles on 2 and one to 1.15 returns to
    // 1.
    const int from = int(std::lround(m_dragStartPosition));
    int target = from;
    if (moved > kSettleShare || m_velocity > kFlingPagesPerMs)
        target = from + 1;
    else if (moved < -kSettleShare || m_velocity < -kFlingPagesPerMs)
        target = from - 1;
    // The target may be -1 or one past the last page; animateToPage() clamps it.
    animateToPage(target, kSettleDuration, QEasingCurve(QEasingCurve::OutCubic));
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    if (!m_dragEnabled || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    beginDrag(event->position().x());
    event->accept();
}

void PageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    dragTo(event->position().x());
    event->accept();
}

void PageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    endDrag(event->position().x());
    event->accept();
}

bool PageView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (!m_dragEnabled || touch->points().isEmpty())
            return QWidget::event(event);
        const qreal x = touch->points().first().position().x();
        if (event->type() == QEvent::TouchBegin)
            beginDrag(x);
        else if (event->type() == QEvent::TouchUpdate)
            dragTo(x);
        else
            endDrag(x);
        // Accepting TouchBegin is what makes Qt deliver the updates and the end that follow. A
        // cancelled touch settles like a finished one, so the view is not left between pages.
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

} // namespace kelvra::ui

#include "moc_page_view.cpp"
