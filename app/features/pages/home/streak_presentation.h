#pragma once
// How the navigation shows the current streak: the status of the streak notifier's
// value (or desativado without one), its colour, its flame picture and its subtitle.

#include "core/user/streak/streak_data.h"

#include <QColor>
#include <QString>
#include <optional>

namespace kelvra {

struct StreakPresentation {
    StreakStatus status = StreakStatus::desativado;
    int count = 0;
    QColor color;
    QString picture; // asset path below the packed assets folder
    QString subtitle;

    [[nodiscard]] static StreakPresentation of(const std::optional<StreakData> &value);
    // The notifier's current value.
    [[nodiscard]] static StreakPresentation current();
};

} // namespace kelvra
