#pragma once
// The one next-step card of the owner's profile, chosen by a fixed chain of rules: a
// reward to claim, a first question, a streak at risk or lost, a weak spot, an emblem
// almost unlocked, a first focus session, and else the week's record chase.

#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/profile_showcase.h"
#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QString>
#include <optional>

namespace kelvra {

enum class NextStepKind { claim, start, streak, weakSpot, nearEmblem, focus, keepGoing };

struct ProfileNextStep {
    NextStepKind kind = NextStepKind::keepGoing;
    QString label; // the upper-case eyebrow
    QString title;
    QString body;
    QString action;
    ui::IconRef icon;
    QColor color;
    std::optional<QString> route;       // pushed by the button
    std::optional<QString> missionCode; // claim only: the button claims this mission

    [[nodiscard]] static ProfileNextStep decide(const std::optional<PerformanceBreakdown> &breakdown,
                                                const ProfileShowcase &showcase);
};

// What is left of a near emblem, by its category: «Faltam 3 questões.», «Falta pouco.».
[[nodiscard]] QString nearEmblemLeftPhrase(const Achievement &achievement);

} // namespace kelvra
