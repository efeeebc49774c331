/*
 * Watches the mouse events of the sheet and turns a long enough sideways drag into a call for the
 * next or previous tab. A press over the lists starts the tracking, the moves decide whether the
 * drag is sideways or is left to the route, and the release makes the call and clears both flags.
 */
#include "features/screens/timer/ranking/weekly_ranking_swipe.h"

#include <QMouseEvent>
#include <QWidget>
#include <cmath>

namespace kelvra {

WeeklyRankingSwipe::WeeklyRankingSwipe(QWidget *sheet, std::function<bool(QPoint)> inArea, std::function<void(int)> onSwipe)
    : QObject(sheet), m_inArea(std::move(inArea)), m_onSwipe(std::move(onSwipe))
{
    sheet->installEventFilter(this);
}

bool WeeklyRankingSwipe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parent())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_tracking = mouse->button() == Qt::LeftButton && m_inArea && m_inArea(mouse->position().toPoint());
        m_sideways = false;
        m_start = mouse->globalPosition();
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_tracking)
            return false;
        const QPointF d = static_cast<QMouseEvent *>(event)->globalPosition() - m_start;
        // Asked again at each move until it holds: 12 across and 8 down fails, since 12 is not
        // above 1.5 × 8, while 13 across passes. Once sideways, a drag stays so.
        if (!m_sideways && std::abs(d.x()) >= kDecideDistance)
            m_sideways = std::abs(d.x()) > kSidewaysRatio * std::abs(d.y());
        if (!m_sideways && std::abs(d.y()) >= kDecideDistance && std::abs(d.y()) >= std::abs(d.x()))
            m_tracking = false; // an up or down drag: the route's
        return m_sideways;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_tracking)
            return false;
        const double dx = mouse->globalPosition().x() - m_start.x();
        // Measured from the press to the release, so a drag brought back to within 56 of its start
        // changes nothing.
        const bool swiped = m_sideways && std::abs(dx) >= kSwitchDistance;
        m_tracking = false;
        m_sideways = false;
        if (swiped && m_onSwipe)
            m_onSwipe(dx < 0 ? 1 : -1);
        return false;
    }
    default:
        return false;
    }
}

} // namespace kelvra
