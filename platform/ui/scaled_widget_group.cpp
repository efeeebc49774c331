/*
 * Shows a content widget scaled by keeping it at full size in a hidden helper window and rendering
 * that window through a shifted, scaled painter. The size comes from designSize(), and fit() works
 * out scale and offset afresh on each call. Painting and mouse mapping both use fit(), so the spot
 * that is hit matches the spot that is drawn. relayout() resizes content and window when the
 * design changes, and the event filter turns the window's update requests into repaints. A press
 * stores its target in m_grabbed, which receives the following moves and the release unless
 * handOver() passes the drag to the parent.
 */
#include "platform/ui/scaled_widget_group.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra::ui {

namespace {
// The content lives in a window of its own, which Qt's accessibility tree does not list
// under the group: the group announces it as its one child, so a screen reader reaches
// the widgets drawn in it.
class ScaledGroupAccessible : public QAccessibleWidget {
public:
    explicit ScaledGroupAccessible(ScaledWidgetGroup *group) : QAccessibleWidget(group, QAccessible::Grouping) {}

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(group()->content()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == group()->content() ? 0 : -1;
    }

private:
    // The cast holds because the factory below creates this interface for a ScaledWidgetGroup and
    // nothing else.
    ScaledWidgetGroup *group() const { return static_cast<ScaledWidgetGroup *>(widget()); }
};

QAccessibleInterface *scaledGroupFactory(const QString &, QObject *object)
{
    if (auto *group = qobject_cast<ScaledWidgetGroup *>(object))
        return new ScaledGroupAccessible(group);
    // Null tells Qt that this factory does not serve the object, so it goes on to others.
    return nullptr;
}
} // namespace

// The tighter side decides the scale: a 400 x 200 design in a 300 x 200 box gets min(0.75, 1, 1) =
// 0.75 and is drawn 300 x 150, at offset (0, 25).
ScaledFit ScaledFit::of(const QSizeF &box, const QSizeF &design)
{
    // An empty design would divide by zero below. It gets scale 1 and the box's centre as its
    // offset.
    if (design.width() <= 0 || design.height() <= 0)
        return {1, {box.width() / 2, box.height() / 2}};
    const qreal s = std::max<qreal>(0, std::min({box.width() / design.width(), box.height() / design.height(), qreal(1)}));
    return {s, {(box.width() - design.width() * s) / 2, (box.height() - design.height() * s) / 2}};
}

// Ownership runs through Qt's parent chain: the group owns the window and the window owns the
// content, so deleting the group deletes both.
ScaledWidgetGroup::ScaledWidgetGroup(QWidget *content, int designWidth, QMargins overflow, QWidget *parent)
    : QWidget(parent), m_window(new QWidget(this, Qt::Window)), m_content(content), m_designWidth(designWidth),
      m_overflow(overflow)
{
    // A window that is "shown" for layout and painting but never mapped: its widgets
    // keep their real geometry, and their update requests reach us through it.
    m_window->setAttribute(Qt::WA_DontShowOnScreen);
    m_window->setAttribute(Qt::WA_NoSystemBackground);
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    // Keeps the hidden window from counting when Qt decides whether the last window has closed and
    // the application may quit.
    m_window->setAttribute(Qt::WA_QuitOnClose, false);
    m_content->setParent(m_window);
    m_window->installEventFilter(this);
    m_content->installEventFilter(this);
    // Moves must arrive without a button held, or the cursor could not follow the widget under the
    // pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    // The static local installs the factory once per process, however many groups are built.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(scaledGroupFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    relayout();
}

void ScaledWidgetGroup::showEvent(QShowEvent *event)
{
    // The content paints (and its widgets ask for repaints) only while it can be seen.
    m_window->show();
    QWidget::showEvent(event);
}

void ScaledWidgetGroup::hideEvent(QHideEvent *event)
{
    m_window->hide();
    QWidget::hideEvent(event);
}

ScaledWidgetGroup::~ScaledWidgetGroup() = default;

// Turning this off keeps the last followed width as the fixed design width; the constructor's
// value is not restored.
void ScaledWidgetGroup::setDesignWidthFollowsBox(bool follows)
{
    m_followsBox = follows;
    if (follows)
        m_designWidth = width();
    relayout();
}

// Zoom takes no part in designSize() or heightForWidth(), so a repaint is enough and the content
// is not laid out again.
void ScaledWidgetGroup::setZoom(qreal zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    update();
}

// With a fixed design width a resize changes just the fit, which the next paint reads for itself.
// A change of height alone needs no new layout either.
void ScaledWidgetGroup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_followsBox && m_designWidth != width()) {
        m_designWidth = width();
        relayout();
    }
}

// The content is measured with its overflow, which is then taken off again. For a design width of
// 300 and an overflow of 10 on each side, the content is asked for its height at 320; an answer of
// 220 gives a design of 300 x 200.
QSize ScaledWidgetGroup::designSize() const
{
    const int designWidth = m_followsBox ? width() : m_designWidth;
    const int w = designWidth + m_overflow.left() + m_overflow.right();
    const int wanted = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : m_content->sizeHint().height();
    // Within the content's own limits: a fixed-size content gives no size hint.
    const int h = std::clamp(wanted, m_content->minimumHeight(), m_content->maximumHeight());
    return {designWidth, std::max(0, h - m_overflow.top() - m_overflow.bottom())};
}

ScaledFit ScaledWidgetGroup::fit() const
{
    const QSizeF box(size());
    const QSizeF design(designSize());
    ScaledFit f = ScaledFit::of(box, design);
    // Zoom comes after the cap at 1, so a factor above 1 can enlarge past the box. The offset is
    // worked out again to stay centred: a 200 x 100 design in an equal box at zoom 0.9 moves to
    // (10, 5).
    if (m_zoom != 1) {
        f.scale *= m_zoom;
        f.offset = QPointF((box.width() - design.width() * f.scale) / 2, (box.height() - design.height() * f.scale) / 2);
    }
    return f;
}

// Undoes the transform of paintEvent(). With offset (0, 25), scale 0.75 and an overflow of 10, the
// point (75, 100) becomes (100, 100) in the design rect and (110, 110) in the content.
QPointF ScaledWidgetGroup::mapToContent(const QPointF &point) const
{
    const ScaledFit f = fit();
    // Nothing is drawn at scale 0 and the division would fail, so the result is a point outside
    // the content.
    if (f.scale <= 0)
        return {-1, -1};
    return (point - f.offset) / f.scale + QPointF(m_overflow.left(), m_overflow.top());
}

QPointF ScaledWidgetGroup::mapFromContent(const QPointF &point) const
{
    const ScaledFit f = fit();
    return (point - QPointF(m_overflow.left(), m_overflow.top())) * f.scale + f.offset;
}

QSize ScaledWidgetGroup::sizeHint() const
{
    return designSize();
}

// Lets a layout squeeze the group below its design size; the content then shrinks by scale.
QSize ScaledWidgetGroup::minimumSizeHint() const
{
    return {0, 0};
}

int ScaledWidgetGroup::heightForWidth(int width) const
{
    // Here the content is laid out at the proposed width, so its own height for that width counts,
    // unscaled. designSize() would answer for the current width instead.
    if (m_followsBox) {
        const int w = width + m_overflow.left() + m_overflow.right();
        const int wanted = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : m_content->sizeHint().height();
        return std::max(0, std::clamp(wanted, m_content->minimumHeight(), m_content->maximumHeight()) - m_overflow.top()
                               - m_overflow.bottom());
    }
    const QSize design = designSize();
    const qreal s = design.width() > 0 ? std::min<qreal>(1, qreal(width) / design.width()) : 1;
    // A 400 x 200 design at width 300 needs 150. Rounding up keeps the height from becoming the
    // tighter side and shrinking the content further.
    return int(std::ceil(design.height() * s));
}

void ScaledWidgetGroup::relayout()
{
    const QSize design = designSize();
    const QSize whole(design.width() + m_overflow.left() + m_overflow.right(),
                      design.height() + m_overflow.top() + m_overflow.bottom());
    if (m_content->size() != whole)
        m_content->setGeometry(QRect(QPoint(), whole));
    if (m_window->size() != whole)
        m_window->resize(whole);
    // The hints derive from the design size, so the parent's layout has to ask for them again.
    updateGeometry();
    update();
}

bool ScaledWidgetGroup::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
        if (watched == m_window)
            update();
        break;
    case QEvent::LayoutRequest:
        // The content's size hint changed (text, a row shown): lay out again.
        relayout();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ScaledWidgetGroup::paintEvent(QPaintEvent *)
{
    const ScaledFit f = fit();
    if (f.scale <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(f.offset);
    p.scale(f.scale, f.scale);
    // This shift comes after the scale and so counts in content units. It puts the design rect's
    // corner, not the overflow's, at the offset, and shadows fall outside it.
    p.translate(-m_overflow.left(), -m_overflow.top());
    m_window->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
}

QWidget *ScaledWidgetGroup::targetAt(const QPointF &contentPoint) const
{
    QWidget *target = m_window->childAt(contentPoint.toPoint());
    return target ? target : m_window;
}

// The local position is scaled back while the global one stays as it is on screen. An unhandled
// event climbs no further than the hidden window, where Qt's propagation ends, so the result is
// copied to the outer event.
void ScaledWidgetGroup::forward(QMouseEvent *event, QWidget *target)
{
    if (!target) {
        event->ignore();
        return;
    }
    const QPointF inContent = mapToContent(event->position());
    const QPointF local = target->mapFrom(m_window, inContent);
    QMouseEvent mapped(event->type(), local, local, event->globalPosition(), event->button(), event->buttons(),
                       event->modifiers(), event->pointingDevice());
    mapped.setAccepted(false);
    QCoreApplication::sendEvent(target, &mapped);
    // Unhandled input goes on to our parents, so a page view still drags over a stage.
    event->setAccepted(mapped.isAccepted());
}

void ScaledWidgetGroup::mousePressEvent(QMouseEvent *event)
{
    QWidget *target = targetAt(mapToContent(event->position()));
    m_grabbed = target;
    m_pressAt = event->position();
    forward(event, target);
    // A press nobody took leaves no grab, so the moves and the release that follow are ignored
    // here and go to the parents.
    if (!event->isAccepted())
        m_grabbed = nullptr;
}

void ScaledWidgetGroup::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget *target = m_grabbed ? m_grabbed.data() : nullptr;
    // Cleared before forwarding, so a handler that runs during the release finds no press pending.
    // After handOver() the target is already null and forward() ignores the event.
    m_grabbed = nullptr;
    forward(event, target);
}

void ScaledWidgetGroup::mouseDoubleClickEvent(QMouseEvent *event)
{
    forward(event, targetAt(mapToContent(event->position())));
}

void ScaledWidgetGroup::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *target = m_grabbed ? m_grabbed.data() : targetAt(mapToContent(event->position()));
    // The pointer shape of the widget under it: a tappable tile shows the hand.
    if (target && !(event->buttons() & Qt::LeftButton))
        setCursor(target->cursor());
    // The distance is measured in this widget's coordinates, so the threshold does not vary with
    // the scale. At a drag distance of 10, a move of 6 across and 4 down is enough.
    if (m_grabbed && (event->buttons() & Qt::LeftButton)
        && (event->position() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        handOver(event);
        return;
    }
    if (m_grabbed)
        forward(event, target);
    else
        event->ignore();
}

// Needs a live m_grabbed, which mouseMoveEvent() has checked. Clearing it makes this run once per
// press.
void ScaledWidgetGroup::handOver(QMouseEvent *event)
{
    // The content's widget lets go without a tap: its release lands outside it.
    QWidget *grabbed = m_grabbed;
    m_grabbed = nullptr;
    const QPointF outside = grabbed->mapFrom(this, QPointF(-width() - 1, -height() - 1));
    QMouseEvent release(QEvent::MouseButtonRelease, outside, outside, event->globalPosition(), Qt::LeftButton,
                        event->buttons() & ~Qt::LeftButton, event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(grabbed, &release);
    // The press goes up the parents from where it was made (Qt's delivery walks them
    // until one takes it); this move, left unhandled, follows it there.
    if (QWidget *parent = parentWidget()) {
        const QPointF at = mapToParent(m_pressAt);
        // The global point of the press is the current one less the distance moved: at (500, 400)
        // after 12 to the right, it is (488, 400).
        const QPointF global = event->globalPosition() - (event->position() - m_pressAt);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, event->modifiers(),
                          event->pointingDevice());
        press.setAccepted(false);
        QCoreApplication::sendEvent(parent, &press);
    }
    event->ignore();
}

void ScaledWidgetGroup::leaveEvent(QEvent *event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

} // namespace kelvra::ui

#include "moc_scaled_widget_group.cpp"
