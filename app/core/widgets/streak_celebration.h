#pragma once
// What the streak celebration shows for a streak result, worked out apart from the views:
// whether it opens at all, its look (orange for a day just counted, grey otherwise), the
// counter's range, the texts, the week strip's done days, the badges and the sound.

#include "core/user/streak/streak_result.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace kelvra {

struct StreakCelebration {
    static constexpr QRgb kOrange = 0xFFFF9600;
    static constexpr QRgb kGrey = 0xFFB0B0B0;

    // Only a day newly counted (or reset) opens on its own; forceShow opens any result.
    [[nodiscard]] static bool shouldShow(const StreakResult &result, bool forceShow);
    // Sunday 0 … Saturday 6, from the computer's local calendar at the app clock's now.
    [[nodiscard]] static int todayIndex();
    [[nodiscard]] static int weekdayIndex(const QDate &localDate);
    [[nodiscard]] static StreakCelebration of(const StreakResult &result, std::optional<int> xpOverride, bool forced,
                                              int todayIndex);

    StreakUpdateStatus status = StreakUpdateStatus::alreadyUpdated;
    bool celebrates = false;   // a day just counted: trophy, turning rays, confetti
    bool orangeLook = false;   // the orange accent, texts and button
    bool shines = false;       // the trophy over the turning rays: a day just counted, or a live streak looked at
    int streak = 0;
    int counterBegin = 0;
    QColor accent;
    QString label;
    QString message;
    QString cta;
    QString sound;             // "xp", "error" or empty
    int today = 0;
    std::array<bool, 7> week{};
    int xp = 0;                // 0: no XP badge
    int bonus = 0;             // 0: no bonus badge
};

} // namespace kelvra
