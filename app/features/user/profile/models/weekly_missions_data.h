#pragma once
// The week's missions carried in the owner's showcase, with the labels the missions
// board shows: progress, what is left (singular for one), the icon and the colour.

#include "platform/json/json.h"
#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct WeeklyMission {
    QString code;
    QString title;
    QString description;
    QString icon = QStringLiteral("target");
    QColor iconColor{0xFF8B45A3};
    QString triggerType; // "focus_seconds" counts seconds; the others count units
    qint64 targetValue = 1;
    qint64 progress = 0;
    qint64 xpReward = 0;
    bool isCompleted = false;
    bool isClaimed = false;
    std::optional<QDateTime> completedAt;

    // Raises ProfileParseError.
    [[nodiscard]] static WeeklyMission fromJson(const Json &object);
    [[nodiscard]] WeeklyMission copyWith(bool claimed) const;
    // "#RRGGBB" opaque, other lengths as 0xAARRGGBB; purple when missing or unparsable.
    [[nodiscard]] static QColor colorFromHex(const std::optional<QString> &hex);

    [[nodiscard]] double progressPercent() const;
    // «30min / 2h», «3 / 5».
    [[nodiscard]] QString progressLabel() const;
    // «Concluída», «Faltam 1h 30min», «Falta 1 questão», «Faltam 4».
    [[nodiscard]] QString remainingLabel() const;
    [[nodiscard]] ui::IconRef iconData() const;
};

struct WeeklyMissionsData {
    QDateTime weekStart;
    QDateTime weekEnd;
    QList<WeeklyMission> missions;

    // Raises ProfileParseError.
    [[nodiscard]] static WeeklyMissionsData fromJson(const Json &object);
    // Every mission with the given one's code replaced by it.
    [[nodiscard]] WeeklyMissionsData copyWithMission(const WeeklyMission &mission) const;

    [[nodiscard]] bool isEmpty() const { return missions.isEmpty(); }
    [[nodiscard]] int completedCount() const;
    // Whole days from the study day's today to the week's end (in local time); 0 once it
    // has passed.
    [[nodiscard]] qint64 daysRemaining() const;
};

} // namespace kelvra
