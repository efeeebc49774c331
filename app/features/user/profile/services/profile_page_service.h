#pragma once
// The data service of the profile pages, beside the showcase: the signed-in user's profile
// settings (held after each read), any profile's performance breakdown (six in memory for
// 600 s, then the disk cache, stale copies answered at once and refreshed), the XP
// comparison, the follow lists and actions, the name and username changes, the profile
// edits and the mission claims. Nothing throws to the caller: reads answer none, an empty
// list or the last held value; actions false; saves an error code.
//
// revision() grows by one after every successful edit of the signed-in user's own profile
// (never reset, not even by clearCache); the open profile pages and the edit controller
// reload on revisionChanged. clearCache starts a new generation: a breakdown fetch begun
// before it still answers its caller but is neither kept nor written to disk.

#include "core/user/models/name_style_config.h"
#include "features/user/profile/models/follow_user_model.h"
#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/profile_settings_model.h"
#include "features/user/profile/models/xp_comparison_data.h"
#include "features/user/profile/services/profile_cache_service.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

namespace kelvra {

struct UsernameInfo {
    std::optional<QDateTime> lastChange;
    std::optional<QString> previousUsername;
    QString username;
};

struct NameChangeResult {
    std::optional<QString> error;
    std::optional<int> hoursRemaining;
    bool success = false;
};

struct UsernameChangeResult {
    std::optional<int> daysRemaining;
    std::optional<QString> error;
    bool success = false;
};

struct MissionClaimResult {
    bool claimed = false;
    qint64 xpGained = 0;
};

class ProfilePageService : public QObject {
    Q_OBJECT
public:
    // Settings-store keys of the stored profile page copies begin with this.
    static constexpr char kDiskCopyPrefix[] = "profile_cache_";
    static constexpr int kBreakdownEntries = 6;
    static constexpr std::chrono::seconds kMemoryLifetime{600};
    static constexpr CachePolicy kBreakdownPolicy{std::chrono::seconds(3'600), std::chrono::seconds(604'800)};
    // Codes looked for, in this order, inside the message of a database error.
    static const QStringList &knownSaveCodes();

    static ProfilePageService &instance();

    QCoro::Task<std::optional<ProfileSettingsModel>> getSettings();
    // The settings held from the last read or save, without a backend call.
    [[nodiscard]] std::optional<ProfileSettingsModel> heldSettings() const;

    using BreakdownCallback = std::function<void(const PerformanceBreakdown &)>;
    QCoro::Task<std::optional<PerformanceBreakdown>> getPerformanceBreakdown(QString username, BreakdownCallback onFresh = {});
    QCoro::Task<std::optional<XpComparisonData>> getXpComparison(QString targetUserId);
    // listType: "followers" or "following".
    QCoro::Task<QList<FollowUserModel>> getFollowList(QString username, QString listType);
    QCoro::Task<bool> followUser(QString targetUserId);
    QCoro::Task<bool> unfollowUser(QString targetUserId);
    QCoro::Task<bool> removeFollower(QString followerUserId);
    void invalidateProfile(const QString &username);

    QCoro::Task<NameChangeResult> changeName(QString newName);
    QCoro::Task<UsernameInfo> getUsernameInfo();
    QCoro::Task<UsernameChangeResult> changeUsername(QString newUsername);
    // None on success, else the error code. No bio leaves the stored one as it is.
    QCoro::Task<std::optional<QString>> saveProfileEdits(std::optional<QString> bio, std::optional<NameStyleConfig> nameStyle,
                                                         ProfileSettingsModel settings);
    QCoro::Task<std::optional<QString>> saveSettingsPatch(Json patch);
    QCoro::Task<MissionClaimResult> claimMission(QString templateCode);

    void clearCache();

    [[nodiscard]] int revision() const { return m_revision; }
    void bumpRevision();
    [[nodiscard]] int breakdownEntryCount() const { return int(m_breakdowns.size()); }

Q_SIGNALS:
    void revisionChanged(int revision);

private:
    struct BreakdownEntry {
        QString key;
        PerformanceBreakdown value;
        QDateTime storedAt;
    };
    struct SettingsEntry {
        ProfileSettingsModel value;
        QDateTime storedAt;
    };

    ProfilePageService() = default;
    QCoro::Task<std::optional<PerformanceBreakdown>> fetchBreakdown(QString username, QString key);
    void keepBreakdown(const QString &key, const PerformanceBreakdown &value);
    [[nodiscard]] const BreakdownEntry *breakdownOf(const QString &key) const;
    QCoro::Task<std::optional<QString>> save(Json params, std::optional<ProfileSettingsModel> keep);
    QCoro::Task<bool> followAction(QString procedure, QString param, QString userId);
    // A follow or an unfollow: once it is done, the rankings' "Seguindo" boards are stale.
    QCoro::Task<bool> followingAction(QString procedure, QString targetUserId);
    void ownEdit();

    std::optional<SettingsEntry> m_settings;
    QList<BreakdownEntry> m_breakdowns; // insertion order
    int m_revision = 0;
    quint64 m_generation = 0;
};

} // namespace kelvra
