#pragma once
// One achievement (an emblem) with this student's progress, as every reply carries it:
// the catalogue, a public list, a trigger's newly unlocked rows and a profile showcase.
// Parsing is strict: a missing name, code or id, or any value of the wrong JSON type,
// raises AchievementParseError, and callers parse whole lists under one handler, so one
// bad row fails its list. Unknown categories, icons, tiers and colours never fail.

#include "core/models/achievement_category.h"
#include "core/models/emblem_tier.h"
#include "platform/json/json.h"
#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvra {

class AchievementParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Achievement {
    QString id;
    QString code;
    AchievementCategory category = AchievementCategory::focus;
    QString name;
    std::optional<QString> subtitle;
    QString description;
    ui::IconRef icon;
    QColor iconColor{0xFFECC855};
    qint64 xpReward = 0;
    qint64 requirementValue = 1;
    QString triggerType;
    bool isSecret = false;
    qint64 sortOrder = 0;
    EmblemTier tier = EmblemTier::comum;
    std::optional<QString> title;
    double rarity = 0;
    bool isUnlocked = false;
    std::optional<QDateTime> unlockedAt;
    qint64 xpGranted = 0;
    bool notificationShown = false;
    qint64 progressValue = 0;

    [[nodiscard]] static Achievement fromJson(const Json &row);
    // Every element of a JSON array; AchievementParseError when it is not one.
    [[nodiscard]] static std::vector<Achievement> listFromJson(const Json &rows);
    // The 21 keys in the order of the members.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static Json listToJson(const std::vector<Achievement> &list);

    // progress ÷ requirement clamped to 0..1; 0 for a requirement below 1.
    [[nodiscard]] double progressPercent() const;
    // Number signs removed; six digits are opaque; anything unparsable is #ECC855.
    [[nodiscard]] static QColor colorFromHex(const QString &text);
};

// The sentence under an emblem about how many students hold it.
[[nodiscard]] QString rarityPhrase(double percent);
// The sentence is drawn in the tier colour for rare emblems (0 < x ≤ 15), else in grey.
[[nodiscard]] bool rarityIsNotable(double percent);

} // namespace kelvra
