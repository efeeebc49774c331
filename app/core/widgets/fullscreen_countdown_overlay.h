#pragma once
// The seconds before a live exam starts, on the full-screen overlay: a ring that empties
// over 30 s and pulses at every new second, purple, then orange from 10, red from 5; the
// countdown effect for each new second from 5 to 1 when sound is on; and one completion
// call once the seconds fall below 1. The first value given neither pulses, sounds nor
// completes: only changes do.

#include "core/widgets/fullscreen_overlay.h"

#include <functional>

namespace kelvra {

// The ring's rules and drawing.
class CountdownRing {
public:
    static constexpr int kTotal = 30;
    static constexpr qreal kStroke = 10;

    [[nodiscard]] static int side(double screenWidth);
    [[nodiscard]] static double progress(int seconds, int total = kTotal);
    [[nodiscard]] static QColor colorFor(int seconds);
    // The number's base size before scaling: 72 below 10 seconds, 56 from 10 up.
    [[nodiscard]] static double numberSize(int seconds);
    // A round-capped arc from the top, clockwise, over progress of the circle in box.
    static void paintRing(QPainter &painter, const QRectF &box, double progress, const QColor &color,
                          qreal stroke = kStroke);
};

class FullscreenCountdownOverlay : public FullscreenOverlay {
    Q_OBJECT
public:
    FullscreenCountdownOverlay(int secondsRemaining, bool playSound, std::function<void()> onComplete, QWidget *parent);

    // The screen's clock passes every value it reaches; equal values are ignored.
    void setSecondsRemaining(int seconds);
    [[nodiscard]] int seconds() const { return m_seconds; }
    [[nodiscard]] bool completed() const { return m_completed; }
    [[nodiscard]] double pulse() const;
    [[nodiscard]] QString heading() const;
    [[nodiscard]] bool showsPrepare() const { return m_seconds > 0; }

private:
    void onSecondsChanged();

    int m_seconds;
    bool m_playSound;
    std::function<void()> m_onComplete;
    bool m_completed = false;
    int m_lastSounded = -1;
    ui::ValueAnimation m_pulseCtrl{0};
};

} // namespace kelvra
