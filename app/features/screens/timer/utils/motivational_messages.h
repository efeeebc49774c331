#pragma once
// The encouraging line under the running clock. The text changes every 5 minutes,
// differs between sessions (the seed is the run's start) and does not repeat within one
// session until its pool is used up:
//
//   first minutes of the day's first session   first-minutes list, pick(seed, minute, 7)
//   a 5-minute step with a milestone list      that list, pick(seed, step, 3)
//   any other step                             the general pool, draw(seed, step, size)
//
// The general pool is built for each call: the base texts, then the 8-hour texts (more
// than 479 minutes today), the texts of the local hour and of the weekday, read from the
// application's clock. The order inside every list is part of the draw.

#include <QDateTime>
#include <QList>
#include <QString>

namespace kelvra {

struct TimerMotivMsg {
    QString text;
    char32_t icon = 0; // a glyph of the line-icon font
    bool operator==(const TimerMotivMsg &) const = default;
};

class MotivationalMessages {
public:
    MotivationalMessages() = delete;

    // todayMinutes: today's total, plus the elapsed minutes for a focus activity.
    [[nodiscard]] static TimerMotivMsg getRunningMessage(int elapsedMinutes, bool isFirstOfDay, qint64 seed, int todayMinutes);

    // The general pool at that local time with that many minutes today.
    [[nodiscard]] static QList<TimerMotivMsg> generalPool(const QDateTime &localNow, int todayMinutes);

    // The 32-bit arithmetic of the draw (all values wrap modulo 2^32).
    [[nodiscard]] static quint32 mix(quint32 x);
    [[nodiscard]] static int pick(qint64 seed, qint64 k, int n);
    // Position k of a seeded shuffle of 0 … n−1.
    [[nodiscard]] static int draw(qint64 seed, qint64 k, int n);
};

} // namespace kelvra
