#include "host/first_frame_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace kelvra::host {

bool FirstFrameProbe::requested()
{
    const int mode = qEnvironmentVariableIntValue("KELVRA_REPORT_FIRST_FRAME");
    return mode == 1 || mode == 2;
}

void FirstFrameProbe::install(QWidget *window, QElapsedTimer sinceStart)
{
    // Paints of the application's widgets go to them, not to the window: watch them all.
    const bool quitWhenDone = qEnvironmentVariableIntValue("KELVRA_REPORT_FIRST_FRAME") == 1;
    qApp->installEventFilter(new FirstFrameProbe(window, sinceStart, quitWhenDone));
}

FirstFrameProbe::FirstFrameProbe(QWidget *window, QElapsedTimer sinceStart, bool quitWhenDone)
    : QObject(qApp), m_window(window), m_sinceStart(sinceStart), m_quitWhenDone(quitWhenDone)
{
}

bool FirstFrameProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || !m_window || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_window)
        return false;
    // Opaque children covering the window leave it nothing to paint, so it may get no
    // paint event of its own: any paint inside it is its first frame.
    if (!m_windowPainted) {
        m_windowPainted = true;
        m_firstFrameReportPending = true;
        reportAfterThisFrame("first-frame-ms", false);
    }
    // Anything below the host's view widget is the application's: its root, or the
    // failure view when start-up failed.
    if (!m_contentPainted && widget != m_window && widget->parentWidget() != m_window) {
        m_contentPainted = true;
        m_contentInFirstFrame = m_firstFrameReportPending;
        reportAfterThisFrame("first-content-frame-ms", true);
    }
    return false;
}

void FirstFrameProbe::reportAfterThisFrame(const char *label, bool last)
{
    // The paint event arrives at the start of the repaint; a zero timer runs once the
    // whole frame has been painted and flushed.
    QTimer::singleShot(0, this, [this, label, last] {
        const qint64 ms = last && m_contentInFirstFrame ? m_firstFrameMs : m_sinceStart.elapsed();
        if (!last) {
            m_firstFrameMs = ms;
            m_firstFrameReportPending = false;
        }
        std::printf("%s %lld\n", label, static_cast<long long>(ms));
        std::fflush(stdout);
        if (last) {
            qApp->removeEventFilter(this);
            if (m_quitWhenDone)
                QCoreApplication::quit();
            deleteLater();
        }
    });
}

} // namespace kelvra::host
