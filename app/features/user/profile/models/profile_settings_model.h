#pragma once
// The signed-in student's row of "profile_settings": what the profile shows to visitors,
// how it looks, and the 24-hour lock on renaming. Read from the row (strict: a text or
// bool column of another type, or a non-text "last_name_change", fails the read) and
// written back by toJson without the columns the backend owns.

#include "core/user/models/name_style_config.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct ProfileSettingsModel {
    QString userId;
    bool showState = true;
    bool showGoals = true;
    bool showStats = true;
    bool showStreak = true;
    bool showBio = true;
    bool showHeatmap = true;
    bool showAchievements = true;
    bool showPerformance = true;
    bool showRecords = true;
    bool showMedals = true;
    std::optional<QDateTime> lastNameChange;
    std::optional<QString> previousName;
    std::optional<QString> accentColor;
    NameStyleConfig nameStyle;
    QString coverTheme = QStringLiteral("malha");
    QString avatarFrame = QStringLiteral("nivel");
    QString avatarFrameTone = QStringLiteral("padrao");
    QStringList showcaseAchievements; // pinned emblem ids, in order
    std::optional<QString> equippedTitle;
    QStringList featuredOlympiads; // olympiad ids, in order

    // Raises ProfileParseError.
    [[nodiscard]] static ProfileSettingsModel fromJson(const Json &row);
    // The look of a student without a row yet.
    [[nodiscard]] static ProfileSettingsModel defaults(const QString &userId);
    [[nodiscard]] Json toJson() const;

    // On the app's clock. A change stamped in the future counts as made now.
    [[nodiscard]] int hoursUntilNameChange() const;
    [[nodiscard]] bool canChangeName() const;

    friend bool operator==(const ProfileSettingsModel &, const ProfileSettingsModel &) = default;
};

} // namespace kelvra
