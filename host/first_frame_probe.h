#pragma once
// Opt-in start-up timing for the start-up benchmark. With KELVRA_REPORT_FIRST_FRAME=1 in
// the environment the host prints, measured from the top of main:
//   "first-frame-ms <n>"          once the window's first frame is painted,
//   "first-content-frame-ms <n>"  once a frame holding the application's root is painted,
// then quits; with KELVRA_REPORT_FIRST_FRAME=2 it prints the same and goes on running (the
// benchmark reads the resident memory later). Without the variable nothing is installed
// and nothing is printed.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kelvra::host {

class FirstFrameProbe : public QObject {
public:
    [[nodiscard]] static bool requested();
    // The probe watches window's paints; it deletes itself once it has reported.
    static void install(QWidget *window, QElapsedTimer sinceStart);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstFrameProbe(QWidget *window, QElapsedTimer sinceStart, bool quitWhenDone);
    void reportAfterThisFrame(const char *label, bool last);

    QPointer<QWidget> m_window;
    QElapsedTimer m_sinceStart;
    bool m_quitWhenDone = true;
    bool m_windowPainted = false;
    bool m_contentPainted = false;
    // The content was painted in the window's first frame: both reports give that frame's
    // time (other events may run between their two timers).
    bool m_firstFrameReportPending = false;
    bool m_contentInFirstFrame = false;
    qint64 m_firstFrameMs = 0;
};

} // namespace kelvra::host
