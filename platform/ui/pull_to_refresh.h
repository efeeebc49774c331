#pragma once
// Pull-to-refresh for a vertical scroll area: dragging down (mouse, pen or touch) while
// the area is at its top, or turning the wheel upwards past the top edge, pulls a round
// indicator down from the top; let go past the threshold and the refresh action runs,
// the indicator spinning until it completes. Attach it once; it lives as long as the area.
//
//          ( ◠ )          indicator 36 across, on the surface colour, accent arc
//   ───────────────────   top edge of the viewport; pulled 0 … 1.5 × threshold

#include "platform/ui/animation.h"
#include "platform/ui/watched_object.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QAbstractScrollArea;
class QWidget;

namespace kelvra::ui {

class PullToRefresh : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>()>;

    static PullToRefresh *attach(QAbstractScrollArea *area, Action onRefresh);

    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    // How far the indicator is pulled, in pixels.
    [[nodiscard]] qreal pullDistance() const { return m_pull.value(); }
    [[nodiscard]] QWidget *indicator() const { return m_indicator; }
    // Runs the action as a release past the threshold would (nothing while one runs).
    void refresh();

    static constexpr qreal kThreshold = 72;
    static constexpr qreal kMaxPull = kThreshold * 1.5;
    static constexpr int kWheelIdleMs = 250;  // a pause in wheel turns ends the pull

Q_SIGNALS:
    void refreshStarted();
    void refreshFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PullToRefresh(QAbstractScrollArea *area, Action onRefresh);
    // The area while it is whole; null while it is being destroyed.
    [[nodiscard]] QAbstractScrollArea *area() const;
    [[nodiscard]] bool atTop() const;
    void pullTo(qreal distance);
    void release();
    void place();
    QCoro::Task<> run();

    WatchedObject m_area;
    WatchedObject m_viewport;
    Action m_onRefresh;
    QWidget *m_indicator = nullptr;
    ValueAnimation m_pull{0};
    ValueAnimation m_spin{0};
    bool m_refreshing = false;
    bool m_dragging = false;
    qreal m_pressY = 0;
    qreal m_wheelPull = 0;
    QTimer m_wheelIdle;
};

} // namespace kelvra::ui
