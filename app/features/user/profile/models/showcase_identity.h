#pragma once
// Who the profile belongs to and how it looks: name, bio, state, avatar, level and XP,
// follow counts, cover, accent, name style, frame and title. The getters are the texts
// the hero and the boards show.

#include "core/user/league/league_tier.h"
#include "core/user/models/name_style_config.h"
#include "features/user/profile/models/avatar_frame.h"
#include "features/user/profile/models/showcase_title.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct ShowcaseIdentity {
    QString userId;
    QString username;
    std::optional<QString> name; // never blank; kept untrimmed
    std::optional<QString> bio;  // the same rule
    std::optional<QString> state;
    std::optional<QString> stateCode;
    Json avatarConfig = Json::object();
    qint64 level = 1;
    qint64 xp = 0;
    std::optional<QDateTime> createdAt;
    qint64 followers = 0;
    qint64 following = 0;
    bool isFollowing = false;
    QString coverTheme = QStringLiteral("malha");
    std::optional<QString> accentColor;
    NameStyleConfig nameStyle;
    AvatarFrame frame = AvatarFrame::nivel;
    FrameTone frameTone = FrameTone::padrao;
    std::optional<ShowcaseTitle> title;

    // Raises ProfileParseError.
    [[nodiscard]] static ShowcaseIdentity fromJson(const Json &object);
    [[nodiscard]] ShowcaseIdentity copyWith(std::optional<qint64> newFollowers, std::optional<bool> newIsFollowing,
                                            std::optional<qint64> newLevel = std::nullopt,
                                            std::optional<qint64> newXp = std::nullopt) const;

    // The name, else "@" and the username.
    [[nodiscard]] QString displayName() const;
    // «mar 2024» from the creation date's own fields; empty without a date.
    [[nodiscard]] QString memberSince() const;
    [[nodiscard]] LeagueTier league() const;
    // The league's title for the code "liga", else the title's label.
    [[nodiscard]] std::optional<QString> titleLabel() const;
};

} // namespace kelvra
