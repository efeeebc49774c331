#include "core/user/services/own_numbers.h"

#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_notifier.h"
#include "core/utils/study_day.h"

#include <QObject>
#include <algorithm>

namespace kelvra {

namespace {

// What moves the numbers that have no service of their own.
class OwnNumbersHub : public QObject {
public:
    struct XpToday {
        QString uid;
        QDate day;
        qint64 xpToday = 0;
        qint64 xpAtRead = 0;
    };

    static OwnNumbersHub &instance()
    {
        static OwnNumbersHub hub;
        return hub;
    }

    std::optional<XpToday> xpToday;
    quint64 activity = 0;
    std::vector<std::pair<QObject *, std::function<void()>>> followers;

    void moved()
    {
        // A follower may unfollow (or follow) from its call: call a copy.
        const auto calls = followers;
        for (const auto &[context, call] : calls)
            if (std::any_of(followers.begin(), followers.end(), [c = context](const auto &f) { return f.first == c; }))
                call();
    }
};

} // namespace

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
    const std::optional<OwnNumbersHub::XpToday> &today = OwnNumbersHub::instance().xpToday;
    if (today && today->uid == profile->userId && today->day == StudyDay::today())
        n.xpToday = std::max<qint64>(0, today->xpToday + std::max<qint64>(0, profile->xp - today->xpAtRead));
    return n;
}

void OwnNumbers::follow(QObject *context, std::function<void()> onMove)
{
    QObject::connect(&UserProfileService::instance(), &UserProfileService::changed, context, onMove);
    QObject::connect(&StreakNotifier::instance(), &StreakNotifier::changed, context, onMove);
    OwnNumbersHub &hub = OwnNumbersHub::instance();
    hub.followers.emplace_back(context, std::move(onMove));
    QObject::connect(context, &QObject::destroyed, &hub, [context] { OwnNumbers::unfollow(context); });
}

void OwnNumbers::unfollow(QObject *context)
{
    QObject::disconnect(&UserProfileService::instance(), nullptr, context, nullptr);
    QObject::disconnect(&StreakNotifier::instance(), nullptr, context, nullptr);
    auto &followers = OwnNumbersHub::instance().followers;
    followers.erase(std::remove_if(followers.begin(), followers.end(), [context](const auto &f) { return f.first == context; }),
                    followers.end());
}

void OwnNumbers::noteXpToday(const QString &uid, const QDate &day, qint64 xpToday, qint64 xpAtRead)
{
    OwnNumbersHub &hub = OwnNumbersHub::instance();
    const OwnNumbersHub::XpToday next{uid, day, xpToday, xpAtRead};
    const std::optional<OwnNumbers> before = held();
    hub.xpToday = next;
    const std::optional<OwnNumbers> after = held();
    if (!before || !after || before->xpToday != after->xpToday)
        hub.moved();
}

void OwnNumbers::noteActivity()
{
    OwnNumbersHub &hub = OwnNumbersHub::instance();
    ++hub.activity;
    hub.moved();
}

quint64 OwnNumbers::activityCount()
{
    return OwnNumbersHub::instance().activity;
}

void OwnNumbers::clear()
{
    OwnNumbersHub::instance().xpToday.reset();
}

} // namespace kelvra
