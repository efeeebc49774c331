#pragma once
// The showcase of a profile by username: memory (six entries, the signed-in user's own
// exempt from eviction), then the disk cache, then one shared request per username, with
// stale copies answered at once and refreshed in the background. Also the signed-in user's
// medal and goal writes, and the patches and invalidations the profile pages use.
//
// clear() starts a new generation: a request begun before it still answers its caller but
// stores nothing, so one account's owner view never reaches the next account.

#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/services/profile_cache_service.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace kelvra {

class ProfileShowcaseService {
public:
    using Revalidated = std::function<void(const ProfileShowcase &)>;
    static constexpr int kMemoryEntries = 6;
    static constexpr CachePolicy kOwnPolicy{std::chrono::seconds(120), std::chrono::seconds(86'400)};
    static constexpr CachePolicy kOtherPolicy{std::chrono::seconds(600), std::chrono::seconds(259'200)};

    static ProfileShowcaseService &instance();

    QCoro::Task<std::optional<ProfileShowcase>> load(QString username, bool force = false, Revalidated onRevalidated = {});
    [[nodiscard]] std::optional<ProfileShowcase> peek(const QString &username) const;
    // When the copy peek answers was read from the backend (a patch keeps the time).
    [[nodiscard]] std::optional<QDateTime> heldAt(const QString &username) const;
    void patch(const QString &username, const ProfileShowcase &showcase);
    void invalidate(const QString &username);
    void invalidateOwn();
    void clear();

    // None on success, else an error code ("unknown", "error", "network_error" or the reply's).
    QCoro::Task<std::optional<QString>> saveMedal(QString olympiadId, QString resultKey, int year);
    QCoro::Task<std::optional<QString>> deleteMedal(QString medalId);
    QCoro::Task<std::optional<QString>> saveGoal(Json goal);
    QCoro::Task<std::optional<QString>> deleteGoal(QString goalId);

    // The lower-cased username of the profile UserProfileService holds; empty without one.
    [[nodiscard]] static QString ownKey();
    [[nodiscard]] int memoryEntryCount() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString key;
        ProfileShowcase showcase;
        QDateTime fetchedAt;
    };

    ProfileShowcaseService() = default;
    [[nodiscard]] const Entry *entryOf(const QString &key) const;
    void remember(const QString &key, const ProfileShowcase &showcase, const QDateTime &at);
    void dropEntry(const QString &key);
    QCoro::Task<std::optional<ProfileShowcase>> fetch(QString key);
    QCoro::Task<std::optional<ProfileShowcase>> request(QString key);
    void revalidate(const QString &key, Revalidated onRevalidated);
    QCoro::Task<std::optional<QString>> write(QString procedure, Json params);

    QList<Entry> m_entries; // order of last storage
    SingleFlight<std::optional<ProfileShowcase>> m_flights;
    quint64 m_generation = 0;
};

} // namespace kelvra
