#include "core/user/services/own_numbers.h"

#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_notifier.h"

#include <QObject>

namespace kelvra {

std::optional<OwnNumbers> OwnNumbers::held()
{
    const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
    if (!profile)
        return std::nullopt;
    OwnNumbers n;
    n.userId = profile->userId;
    n.xp = profile->xp;
    n.level = profile->level;
    n.profileReadAt = profile->cachedAt;
    n.streak = StreakNotifier::instance().displayStreak(profile->currentStreak);
    n.streakData = StreakNotifier::instance().value();
    return n;
}

void OwnNumbers::follow(QObject *context, std::function<void()> onMove)
{
    QObject::connect(&UserProfileService::instance(), &UserProfileService::changed, context, onMove);
    QObject::connect(&StreakNotifier::instance(), &StreakNotifier::changed, context, std::move(onMove));
}

void OwnNumbers::unfollow(QObject *context)
{
    QObject::disconnect(&UserProfileService::instance(), nullptr, context, nullptr);
    QObject::disconnect(&StreakNotifier::instance(), nullptr, context, nullptr);
}

} // namespace kelvra
