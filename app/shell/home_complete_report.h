#pragma once
// Opt-in start-up timing for the home memory benchmark. With KELVRA_REPORT_FIRST_FRAME=2 in
// the environment (the host prints its first frames then and goes on running) the
// application prints, measured from the top of the host's main (the host's property
// "kelvraStartedAtMs"):
//   "home-complete-ms <n>"  once a frame shows home at rest: the main navigation on top,
//                           its entrance finished, and no panel of it still a skeleton;
//   "longest-frame-gap-ms <n>"  the longest time between two frames of the window from
//                           half a second after its first paint (the splash up) to then.
// Without the variable nothing is installed and nothing is printed.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace kelvra {

class HomeCompleteReport : public QObject {
public:
    // view: the host's content area; its window's paints are watched.
    static void installIfAsked(QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HomeCompleteReport(QWidget *view);
    [[nodiscard]] bool homeAtRest() const;

    static constexpr qint64 kGapsFromMs = 500;

    QPointer<QWidget> m_view;
    bool m_reported = false;
    QElapsedTimer m_clock; // from the window's first paint
    qint64 m_lastFrameMs = 0;
    qint64 m_longestGapMs = 0;
};

} // namespace kelvra
