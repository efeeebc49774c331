/*
 * Keeps the selected tab index and an animated position that runs towards it. Both setters pass
 * through accepts() and record the old index as the previous one before taking the new one;
 * setIndex() then jumps, while animateTo() lets m_value travel. Listeners read the state back from
 * inside the signals, so it is updated before each one is emitted.
 */
#include "platform/ui/tab_selection.h"

#include <QPointF>
#include <algorithm>

namespace kelvra::ui {

namespace {
// The tab move's curve: a gentle ease, quick to start and long to settle.
QEasingCurve tabEase()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    return curve;
}
} // namespace

// The clamp reads m_length, which is declared before m_index and so initialised first. Without
// tabs the index is 0.
TabSelection::TabSelection(int length, int initialIndex, QObject *parent)
    : QObject(parent),
      m_length(std::max(0, length)),
      m_index(std::clamp(initialIndex, 0, std::max(0, m_length - 1))),
      m_previous(m_index),
      m_value(m_index)
{
}

TabSelection::TabSelection(int length, int initialIndex, std::chrono::milliseconds duration, QObject *parent)
    : TabSelection(length, initialIndex, parent)
{
    m_duration = duration;
}

bool TabSelection::accepts(int index) const
{
    return index >= 0 && index < m_length && index != m_index;
}

void TabSelection::setIndex(int index)
{
    if (!accepts(index))
        return;
    m_previous = m_index;
    m_index = index;
    m_changing = false;
    m_value.jumpTo(index);
    Q_EMIT animationTicked();
    Q_EMIT changed();
}

void TabSelection::animateTo(int index)
{
    if (!accepts(index))
        return;
    // Checked before m_index changes: afterwards accepts() would refuse the index as already
    // current and setIndex() would do nothing.
    if (Motion::duration(m_duration).count() <= 0) {
        setIndex(index);
        return;
    }
    m_previous = m_index;
    m_index = index;
    m_changing = true;
    // Sent before the value starts to move, so listeners see the new index with the position still
    // at its old place.
    Q_EMIT changed();
    AnimationOptions options;
    options.easing = tabEase();
    options.onFinished = [this] {
        m_changing = false;
        Q_EMIT changed();
    };
    // From where the indicator stands, so a move started during another one turns smoothly.
    m_value.animateTo([this] { Q_EMIT animationTicked(); }, index, m_duration, options);
}

} // namespace kelvra::ui

#include "moc_tab_selection.cpp"
