#pragma once
// A sideways drag over the weekly sheet's lists changes its tab. The lists pass the mouse
// up to the sheet (their rows only answer a tap), so this watches the events as they reach
// the sheet: a drag that goes clearly sideways is taken from there on (the sheet's route
// no longer pulls or scrolls with it), and its release still goes on to the route, which
// ends its own drag. Any other drag is left alone.

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <functional>

class QWidget;

namespace kelvra {

class WeeklyRankingSwipe : public QObject {
public:
    static constexpr int kDecideDistance = 12; // before a drag's way is decided
    static constexpr int kSwitchDistance = 56; // sideways, to change the tab
    static constexpr double kSidewaysRatio = 1.5; // how much more sideways than up or down

    // inArea: whether a press at this point of the sheet starts over the lists. onSwipe:
    // +1 for the next tab (the drag went left), -1 for the previous one.
    WeeklyRankingSwipe(QWidget *sheet, std::function<bool(QPoint)> inArea, std::function<void(int)> onSwipe);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(QPoint)> m_inArea;
    std::function<void(int)> m_onSwipe;
    bool m_tracking = false;
    bool m_sideways = false;
    QPointF m_start;
};

} // namespace kelvra
