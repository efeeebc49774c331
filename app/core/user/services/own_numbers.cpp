/*
 * Gathers the signed-in user's own numbers from the cached profile, the streak notifier and a
 * process-wide hub, which holds today's XP, ranking places and an activity count. held and place
 * answer only for the cached profile's user, while the note functions store new readings and call
 * the followers. Followers hear the profile and streak signals through direct connections, and the
 * hub's moves through its own list. The hub has no lock, so its callers must share one thread.
 */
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
    // A reading of the day's XP together with the total XP at that moment, so that held can add
    // what was earned since.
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

    // There is at most one entry per user and board: notePlace updates a match and appends only
    // when it finds none.
    struct HeldPlace {
        QString uid;
        OwnNumbers::Board board;
        std::optional<OwnPlace> place; // none: read, and not ranked there
        QDateTime readAt;
    };

    std::optional<XpToday> xpToday;
    std::vector<HeldPlace> places;
    quint64 activity = 0;
    // The contexts are not owned; follow arranges for their entries to go when they are destroyed.
    std::vector<std::pair<QObject *, std::function<void()>>> followers;

    void moved()
    {
        // A follower may unfollow (or follow) from its call: call a copy.
        const auto calls = followers;
        // The live list is checked before each call, because an earlier follower may have removed
        // or destroyed a later one. A new context added during the round is first called in the
        // next.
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
    // Counts only for the same user and study day. With 40 read at a total of 1000 and the profile
    // now at 1015, the result is 55; a profile still at 990 leaves it at 40, because the inner max
    // stops a negative difference.
    if (today && today->uid == profile->userId && today->day == StudyDay::today())
        n.xpToday = std::max<qint64>(0, today->xpToday + std::max<qint64>(0, profile->xp - today->xpAtRead));
    return n;
}

void OwnNumbers::follow(QObject *context, std::function<void()> onMove)
{
    // Both connections take copies of onMove, so the move into the hub's list must come last. A
    // second follow with the same context adds to the first and does not replace it.
    QObject::connect(&UserProfileService::instance(), &UserProfileService::changed, context, onMove);
    QObject::connect(&StreakNotifier::instance(), &StreakNotifier::changed, context, onMove);
    OwnNumbersHub &hub = OwnNumbersHub::instance();
    hub.followers.emplace_back(context, std::move(onMove));
    // When destroyed is emitted, the derived parts of context are already gone, so unfollow may
    // use the pointer only as a QObject and as a key.
    QObject::connect(context, &QObject::destroyed, &hub, [context] { OwnNumbers::unfollow(context); });
}

void OwnNumbers::unfollow(QObject *context)
{
    // The wildcards drop all connections from these two services to context, including ones it
    // made without follow.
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
    // Comparing held before and after the store keeps a reading that leaves the derived figure
    // unchanged from calling the followers. Without a cached profile there is nothing to compare,
    // so they are called.
    const std::optional<OwnNumbers> before = held();
    hub.xpToday = next;
    const std::optional<OwnNumbers> after = held();
    if (!before || !after || before->xpToday != after->xpToday)
        hub.moved();
}

void OwnNumbers::noteActivity()
{
    OwnNumbersHub &hub = OwnNumbersHub::instance();
    // Raised before the followers run, so one that reads activityCount sees the new number.
    ++hub.activity;
    hub.moved();
}

quint64 OwnNumbers::activityCount()
{
    return OwnNumbersHub::instance().activity;
}

namespace {
bool sameBoard(const OwnNumbers::Board &b, const QString &scope, const QString &period, const std::optional<QString> &state)
{
    // The national board has no state; a state board is one state's.
    return b.scope == scope && b.period == period && (!scope.endsWith(QLatin1String("estadual")) || b.state == state);
}
} // namespace

void OwnNumbers::notePlace(const QString &uid, const QString &scope, const QString &period,
                           const std::optional<QString> &state, std::optional<int> position, int total,
                           const QDateTime &readAt)
{
    if (uid.isEmpty())
        return;
    OwnNumbersHub &hub = OwnNumbersHub::instance();
    std::optional<OwnPlace> next;
    // A missing or non-positive position is stored as an entry without a place. place gives
    // nullopt for it, as for an unread board, but heldBoards still lists it.
    if (position && *position > 0)
        next = OwnPlace{*position, std::max(0, total), readAt};
    const std::optional<QString> kept = scope.endsWith(QLatin1String("estadual")) ? state : std::nullopt;
    for (auto &held : hub.places) {
        if (held.uid != uid || !sameBoard(held.board, scope, period, kept))
            continue;
        // Answers may arrive out of order: an older reading is ignored, and one with an equal time
        // replaces the held one.
        if (readAt < held.readAt)
            return;
        // The read time is left out of the comparison, so a newer reading with the same position
        // and total only renews the time.
        const bool moved = held.place.has_value() != next.has_value()
                           || (next && (held.place->position != next->position || held.place->total != next->total));
        held.place = next;
        held.readAt = readAt;
        if (moved)
            hub.moved();
        // The loop must end here: a follower called above may have changed hub.places, which would
        // invalidate the iterators.
        return;
    }
    hub.places.push_back({uid, Board{scope, period, kept}, next, readAt});
    hub.moved();
}

std::optional<OwnPlace> OwnNumbers::place(const QString &scope, const QString &period, const std::optional<QString> &state)
{
    const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
    if (!profile)
        return std::nullopt;
    const std::optional<QString> kept = scope.endsWith(QLatin1String("estadual")) ? state : std::nullopt;
    // Entries are kept per user, so the profile's id must match as well as the board.
    for (const auto &held : OwnNumbersHub::instance().places)
        if (held.uid == profile->userId && sameBoard(held.board, scope, period, kept))
            return held.place;
    return std::nullopt;
}

std::vector<OwnNumbers::Board> OwnNumbers::heldBoards()
{
    std::vector<Board> out;
    const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
    if (!profile)
        return out;
    for (const auto &held : OwnNumbersHub::instance().places)
        if (held.uid == profile->userId)
            out.push_back(held.board);
    return out;
}

void OwnNumbers::clear()
{
    // Followers are not called, and their list and the activity count stay as they are.
    OwnNumbersHub::instance().xpToday.reset();
    OwnNumbersHub::instance().places.clear();
}

} // namespace kelvra
