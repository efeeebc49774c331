#pragma once
// A minor's guardian status as "me_guardian_status" returns it: whether a link is
// required, the guardian's controls, the active link and pending invitation, and the
// seconds of use the backend counted today.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct MinorControls {
    bool supervised = false;
    bool rankings = false;
    bool profileDetails = false;
    bool ai = false;
    bool reminders = false;
    QString purchases = QStringLiteral("no_guardian");
    std::optional<int> dailyLimitMinutes;

    // The default while no status is loaded for a student under 16: everything locked.
    [[nodiscard]] static MinorControls locked() { return {}; }
    [[nodiscard]] static MinorControls fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
};

struct GuardianLinkInfo {
    QString guardianName = QStringLiteral("Responsável");
    std::optional<QString> guardianEmailMasked;
    QDateTime since;
};

struct GuardianInviteInfo {
    std::optional<QString> emailMasked;
    QDateTime expiresAt;
    int sendsLeft = 0;
    bool emailFailed = false;
};

struct TeenGuardianStatus {
    bool required = false;
    std::optional<MinorControls> controls;
    std::optional<GuardianLinkInfo> link;
    std::optional<GuardianInviteInfo> invite;
    std::optional<QString> lastEndedReason;
    qint64 usageTodaySeconds = 0;

    // nullopt when the link or the invitation lacks its required time.
    [[nodiscard]] static std::optional<TeenGuardianStatus> fromJson(const Json &object);
};

} // namespace kelvra
