#pragma once
// The signed-in user's profile: memory, then the settings store ("profile_v2_<id>"), then
// the "user_profiles" row, with stale-while-revalidate (fresh for 120 s, served for 24 h).
// A fetch that raises the level leaves a pending level-up; a fetch that moves the game
// numbers runs the numbers-changed hooks. changed() tells every change of the held record (a
// fetch that brings a different row, a local write) and every pending level-up; the first
// copy and a refetch of the same row tell nothing. It also carries out the profile writes of the
// user core (avatar, rankings visibility, the local onboarding flag) and checks whether a
// username is free. Nothing here throws to its caller.

#include "core/user/models/user_profile.h"
#include "core/utils/level_utils.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

class UserProfileService : public QObject {
    Q_OBJECT
public:
    using NumbersChangedHook = std::function<void(const UserProfile &)>;
    static constexpr char kStoreKeyPrefix[] = "profile_v2_";

    static UserProfileService &instance();

    QCoro::Task<std::optional<UserProfile>> getProfile(bool forceRefresh = false);
    QCoro::Task<std::optional<UserProfile>> refresh() { return getProfile(true); }
    // One background refetch at a time; concurrent callers share it.
    QCoro::Task<> revalidate();
    QCoro::Task<> onAppResumed();
    [[nodiscard]] const std::optional<UserProfile> &cachedProfile() const { return m_profile; }

    struct UsernameCheck {
        bool available = false;
        std::optional<QString> reason; // "reserved", "taken", "invalid_format", … ("error": no answer)
    };
    QCoro::Task<UsernameCheck> checkUsername(QString username);
    // Through AvatarCacheService; on success the memory and stored profile follow (told).
    QCoro::Task<bool> saveAvatarConfig(Json config);
    QCoro::Task<bool> removeAvatar();
    // False signed out, on failure, or when no row changed; then nothing changes here.
    QCoro::Task<bool> updateShowInRankings(bool value);

    void addNumbersChangedHook(NumbersChangedHook hook);
    [[nodiscard]] std::optional<LevelUpInfo> consumeLevelUp();
    void updateStreakInMemory(int streak);
    // Local only; the backend row is written by the onboarding completion itself.
    QCoro::Task<> markOnboardingComplete();
    // Drops the memory copy and the signed-in user's stored copy.
    void clearCache() { clearCacheFor(currentUserId()); }
    void clearCacheFor(const QString &uid);

Q_SIGNALS:
    void changed();

private:
    UserProfileService() = default;
    [[nodiscard]] static QString currentUserId();
    [[nodiscard]] static std::optional<UserProfile> loadDiskCopy(const QString &uid);
    static void writeDiskCopy(const UserProfile &profile);
    QCoro::Task<std::optional<UserProfile>> fetch();
    void adopt(const UserProfile &fresh);
    void runNumbersChangedHooks(const UserProfile &profile);
    void replaceAndStore(const UserProfile::Changes &changes);
    QCoro::Task<> refetch();

    std::optional<UserProfile> m_profile;
    std::vector<NumbersChangedHook> m_hooks;
    std::optional<LevelUpInfo> m_pendingLevelUp;
    SingleFlight<void> m_revalidation;
};

} // namespace kelvra
