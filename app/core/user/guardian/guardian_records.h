#pragma once
// The guardian side's replies as immutable records, each built only by its fromJson.
// Reading rules: a nested object that is not an object counts as absent; a missing or
// null text takes its default; a boolean is true only when literally true; integers take
// any number, truncated; strict instants must parse as ISO-8601, lenient ones become
// absent; list entries that are not objects are skipped. A value of another type than the
// one expected throws GuardianDecodeError.

#include "core/user/age/age_bracket.h"
#include "platform/json/json.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace kelvra {

struct GuardianInviteView {
    QString status = QStringLiteral("expired");
    QString email;
    QString username;
    std::optional<Json> avatarConfig;
    std::optional<QDateTime> expiresAt;
    QString account = QStringLiteral("none"); // "student", "guardian" or "none"
    bool teenLinked = false;
    QString consentText;

    [[nodiscard]] bool isOpen() const { return status == QLatin1String("pending") && !teenLinked; }
    [[nodiscard]] static GuardianInviteView fromJson(const Json &json);
};

struct GuardianTeenSummary {
    QString teenId;
    QString username;
    QString name;
    std::optional<Json> avatarConfig;
    qint64 usageTodaySeconds = 0;
    bool suspended = false;

    [[nodiscard]] static GuardianTeenSummary fromJson(const Json &json);
};

struct GuardianEndedLink {
    QString username;
    QDateTime endedAt;
    QString reason;

    [[nodiscard]] static GuardianEndedLink fromJson(const Json &json);
};

struct GuardianMe {
    QString name;
    QString email;
    QList<GuardianTeenSummary> teens;
    QList<GuardianEndedLink> recentlyEnded;

    [[nodiscard]] static GuardianMe fromJson(const Json &json);
};

struct GuardianControls {
    bool allowRankings = false;
    bool allowProfileDetails = false;
    bool allowAi = false;
    bool allowReminders = false;
    std::optional<qint64> dailyLimitMinutes; // none: no limit

    [[nodiscard]] static GuardianControls fromJson(const Json &json);
    bool operator==(const GuardianControls &) const = default;
};

struct GuardianUsageDay {
    QDate day;
    qint64 seconds = 0;

    [[nodiscard]] static GuardianUsageDay fromJson(const Json &json);
};

struct GuardianAdultContact {
    QString username;
    QString name;
    std::optional<Json> avatarConfig;
    QSet<QString> kinds; // "follows", "followed_by", "room"

    [[nodiscard]] static GuardianAdultContact fromJson(const Json &json);
};

struct GuardianLinkEvent {
    QString kind; // "linked", "controls_changed", "birth_date_changed", "teen_suspended"
    Json details = Json::object();
    QDateTime at;

    [[nodiscard]] static GuardianLinkEvent fromJson(const Json &json);
};

struct GuardianTeenDetail {
    QString teenId;
    QString username;
    QString name;
    std::optional<Json> avatarConfig;
    AgeBracket bracket = AgeBracket::under14;
    std::optional<qint64> birthMonth;
    std::optional<qint64> birthYear;
    QDateTime since;
    QString termsVersion;
    GuardianControls controls;
    bool showInRankings = false;
    bool showState = false;
    bool showHeatmap = false;
    QList<GuardianUsageDay> usage;
    QList<GuardianAdultContact> adults;
    bool suspended = false;
    std::optional<QDateTime> suspensionEndsAt;
    QList<GuardianLinkEvent> events;

    // The last day of the usage list counts as today.
    [[nodiscard]] qint64 usageTodaySeconds() const { return usage.isEmpty() ? 0 : usage.last().seconds; }
    [[nodiscard]] GuardianTeenDetail copyWith(const GuardianControls &newControls) const;
    [[nodiscard]] static GuardianTeenDetail fromJson(const Json &json);
};

} // namespace kelvra
