#pragma once
// The time a view counts for the answer it sends (a page, a single-question screen): it
// runs from its creation, stops while an answer is sent and can start over from zero. It
// reads the application's clock, so tests fix and advance the time instead of waiting.

#include <QtGlobal>
#include <optional>

namespace kelvra {

class ViewStopwatch {
public:
    ViewStopwatch();

    void stop();
    // Goes on from where it stopped.
    void resume();
    // Zero, running.
    void restart();
    [[nodiscard]] bool isRunning() const { return m_runningSince.has_value(); }
    // Whole seconds, the fraction dropped (milliseconds ÷ 1000, truncated).
    [[nodiscard]] int elapsedSeconds() const;

private:
    [[nodiscard]] qint64 elapsedMs() const;

    qint64 m_accumulatedMs = 0;
    std::optional<qint64> m_runningSince;
};

} // namespace kelvra
