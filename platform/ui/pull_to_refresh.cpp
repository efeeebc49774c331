/*
 * Watches a scroll area's events and turns drags and wheel turns at its top into one pull
 * distance, m_pull, from which place() positions the indicator. Both inputs go through pullTo and
 * end in release(), which either starts the refresh or lets the indicator slide back. run() is the
 * refresh itself: it holds m_refreshing while the action is awaited, and meanwhile new pulls are
 * not taken and the indicator stays at the threshold.
 */
#include "platform/ui/pull_to_refresh.h"

#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace kelvra::ui {

namespace {
constexpr int kPullIndicatorSide = 36;
constexpr qreal kPullArcStroke = 2.5;
constexpr qreal kPullArcInset = 10;
constexpr qreal kPullResistance = 0.5;  // pixels pulled per pixel dragged
constexpr qreal kWheelPixelsPerStep = 0.25;  // of a wheel's angle unit (120 per notch)
constexpr std::chrono::milliseconds kPullSpinTurn{900};
constexpr std::chrono::milliseconds kPullSettle = duration::Ms200;

// Reads the pull and the refresh state from its owner at paint time; only spin, in turns from 0 to
// 1, is written from outside, by run().
class PullIndicator : public QWidget {
public:
    PullIndicator(const PullToRefresh *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kPullIndicatorSide, kPullIndicatorSide);
        setAccessibleName(QStringLiteral("Atualizar"));
    }
    double spin = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(color::Hairline.color(), 1));
        p.setBrush(color::Surface.color());
        p.drawEllipse(box);
        const qreal progress = std::min<qreal>(1, m_owner->pullDistance() / PullToRefresh::kThreshold);
        p.setPen(QPen(color::Accent.color(), kPullArcStroke, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const QRectF ring = box.adjusted(kPullArcInset, kPullArcInset, -kPullArcInset, -kPullArcInset);
        // Qt counts arcs in sixteenths of a degree, with negative angles running clockwise. A spin
        // of 0.25 starts the 270 degree arc at -90; while pulling, 36 px of the 72 px threshold
        // draws 150 of at most 300 degrees from twelve o'clock.
        if (m_owner->isRefreshing())
            p.drawArc(ring, int(-spin * 360 * 16), 270 * 16);
        else
            p.drawArc(ring, 90 * 16, int(-progress * 300 * 16));
    }

private:
    const PullToRefresh *m_owner;
};
} // namespace

PullToRefresh *PullToRefresh::attach(QAbstractScrollArea *area, Action onRefresh)
{
    return new PullToRefresh(area, std::move(onRefresh));
}

PullToRefresh::PullToRefresh(QAbstractScrollArea *area, Action onRefresh)
    : QObject(area), m_area(area), m_viewport(area->viewport()), m_onRefresh(std::move(onRefresh))
{
    // A child of the area, not of the viewport, so scrolling the viewport's contents doesn't carry
    // it along.
    m_indicator = new PullIndicator(this, area);
    m_indicator->hide();
    // Wheel turns have no release event, so a pause between them stands in for one.
    m_wheelIdle.setSingleShot(true);
    m_wheelIdle.setInterval(kWheelIdleMs);
    connect(&m_wheelIdle, &QTimer::timeout, this, [this] {
        if (m_wheelPull > 0)
            release();
    });
    // The viewport gets the mouse and wheel events, while the area's own resize tells when to
    // centre the indicator again.
    area->viewport()->installEventFilter(this);
    area->installEventFilter(this);
}

QAbstractScrollArea *PullToRefresh::area() const
{
    return m_area.as<QAbstractScrollArea>();
}

bool PullToRefresh::atTop() const
{
    const QAbstractScrollArea *a = area();
    // Content too short to scroll has an empty range and so counts as being at the top.
    return a && a->verticalScrollBar()->value() <= a->verticalScrollBar()->minimum();
}

void PullToRefresh::place()
{
    const QAbstractScrollArea *a = area();
    if (!a)
        return;
    // A running refresh pins the indicator at the threshold, whatever m_pull holds.
    const qreal d = m_refreshing ? kThreshold : m_pull.value();
    m_indicator->setVisible(d > 0.5 || m_refreshing);
    const int x = (a->width() - kPullIndicatorSide) / 2;
    const int y = int(d) - kPullIndicatorSide + int(space::Px8);
    m_indicator->move(x, std::max(y, -kPullIndicatorSide));
    m_indicator->raise();
    m_indicator->update();
}

void PullToRefresh::pullTo(qreal distance)
{
    m_pull.jumpTo(std::clamp<qreal>(distance, 0, kMaxPull));
    place();
}

void PullToRefresh::release()
{
    const bool past = m_pull.value() >= kThreshold;
    m_wheelPull = 0;
    if (past && !m_refreshing) {
        refresh();
        return;
    }
    m_pull.animateTo([this] { place(); }, 0, kPullSettle);
}

void PullToRefresh::refresh()
{
    if (m_refreshing)
        return;
    // A QCoro task runs at once up to its first suspension, so m_refreshing is set before this
    // returns and a second call stops at the check above.
    fireAndForget(run(), "pull to refresh");
}

QCoro::Task<> PullToRefresh::run()
{
    m_refreshing = true;
    auto *indicator = static_cast<PullIndicator *>(m_indicator);
    m_spin.start([indicator, this] {
        indicator->spin = m_spin.value();
        indicator->update();
    }, 0, 1, kPullSpinTurn, AnimationOptions{.easing = QEasingCurve(QEasingCurve::Linear), .loop = true});
    place();
    Q_EMIT refreshStarted();
    // The area, and this object with it, may be destroyed while the action is awaited; no member
    // may be touched after that until self is checked.
    const QPointer<PullToRefresh> self(this);
    if (m_onRefresh) {
        // The copy lives in the coroutine's frame, so the callable and its captures outlast this
        // object if it goes away during the wait.
        const Action action = m_onRefresh;
        co_await action();
    }
    if (!self)
        co_return;
    m_spin.stop();
    // Cleared before the slide back, since place() would otherwise hold the indicator at the
    // threshold.
    m_refreshing = false;
    // The pull may be 0 after a direct refresh() or as much as 108 after a long drag; the slide
    // starts from where the indicator was shown.
    m_pull.jumpTo(kThreshold);
    m_pull.animateTo([this] { place(); }, 0, kPullSettle);
    Q_EMIT refreshFinished();
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    // Events come while the area is being destroyed too: nothing here touches it then.
    if (!area())
        return false;
    if (m_area.is(watched) && event->type() == QEvent::Resize) {
        place();
        return false;
    }
    if (!m_viewport.is(watched))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragging = atTop() && !m_refreshing;
            m_pressY = e->position().y();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragging && (e->buttons() & Qt::LeftButton)) {
            const qreal dy = e->position().y() - m_pressY;
            // A drag back above the press point still has to bring an open pull down to 0. With
            // the resistance, 144 px of drag reaches the threshold of 72.
            if (dy > 0 || m_pull.value() > 0)
                pullTo(dy * kPullResistance);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            if (m_pull.value() > 0)
                release();
        }
        break;
    case QEvent::Wheel: {
        auto *e = static_cast<QWheelEvent *>(event);
        const int dy = e->angleDelta().y();
        // Turning down or leaving the top ends a wheel pull, and the event goes on to the area as
        // usual.
        if (m_refreshing || !atTop() || dy <= 0) {
            if (m_wheelPull > 0) {
                m_wheelPull = 0;
                release();
            }
            break;
        }
        // A pause in the turns lets the indicator go back.
        m_wheelIdle.start();
        // One notch of 120 adds 30, so the third in a row reaches 90, passes the threshold and
        // starts the refresh without waiting for the pause.
        m_wheelPull += dy * kWheelPixelsPerStep;
        pullTo(m_wheelPull);
        if (m_pull.value() >= kThreshold)
            release();
        // Taken here, so the area doesn't handle the same turn as well.
        return true;
    }
    default: break;
    }
    return false;
}

} // namespace kelvra::ui

#include "moc_pull_to_refresh.cpp"
