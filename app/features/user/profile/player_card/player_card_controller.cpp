/*
 * Builds a player card from a profile, ranking places and achievements, and keeps its places
 * current afterwards. load awaits the profile first, since the state lookups need its state code,
 * then starts five lookups that share one result object and waits for them together. The card is
 * put together in locals and reaches the members only at the end, after a check that the
 * controller still exists. Separately, followPlaces patches the places of a loaded card whenever
 * OwnNumbers reports a change. Both paths announce themselves through changed().
 */
#include "features/user/profile/player_card/player_card_controller.h"

#include "core/user/models/user_profile.h"
#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "core/services/ranking/br_states.h"
#include "core/services/ranking/ranking_service.h"
#include "core/services/ranking/timer_weekly_ranking_service.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QPointer>
#include <memory>

namespace kelvra {

namespace {

// One landing place for the parallel lookups, each writing its own field. A field whose lookup
// fails keeps its empty default.
struct CardLookups {
    std::optional<int> nationalXp;
    std::optional<int> stateXp;
    std::optional<int> focusNational;
    std::optional<int> focusState;
    std::vector<Achievement> catalogue;
};

// The out pointer leads into the object that keep owns. Holding keep in the coroutine frame means
// the target outlives the write, even if the caller has gone by then. If the task throws, the
// assignment is not reached.
template<typename T>
QCoro::Task<> cardLookupInto(QCoro::Task<T> task, std::shared_ptr<CardLookups> keep, T *out)
{
    *out = co_await std::move(task);
    (void)keep;
}

} // namespace

PlayerCardController::Sources PlayerCardController::Sources::defaults()
{
    Sources s;
    s.profile = [] { return UserProfileService::instance().getProfile(); };
    // A place held by OwnNumbers wins over the ranking service's cached one. followPlaces reads
    // the same source, so the loaded number and later updates agree.
    s.nationalXp = []() -> QCoro::Task<std::optional<int>> {
        if (const std::optional<OwnPlace> held = OwnNumbers::place(QStringLiteral("nacional"), QStringLiteral("all")))
            co_return held->position;
        co_return co_await RankingService::instance().getCachedNacionalPosition();
    };
    s.stateXp = [](QString state) -> QCoro::Task<std::optional<int>> {
        // The state is moved only in the fallback call, after place has used it; moving it earlier
        // would look up an empty name.
        if (const std::optional<OwnPlace> held = OwnNumbers::place(QStringLiteral("estadual"), QStringLiteral("all"), state))
            co_return held->position;
        co_return co_await RankingService::instance().getCachedEstadualPosition(std::move(state));
    };
    s.focusNational = []() -> QCoro::Task<std::optional<int>> {
        // The focus boards are weekly, so they ask for "week" where the XP boards ask for "all".
        if (const std::optional<OwnPlace> held = OwnNumbers::place(QStringLiteral("foco_nacional"), QStringLiteral("week")))
            co_return held->position;
        co_return co_await TimerWeeklyRankingService::instance().getCachedPosition(QStringLiteral("nacional"));
    };
    s.focusState = [](std::optional<QString> state) -> QCoro::Task<std::optional<int>> {
        if (const std::optional<OwnPlace> held = OwnNumbers::place(QStringLiteral("foco_estadual"), QStringLiteral("week"), state))
            co_return held->position;
        co_return co_await TimerWeeklyRankingService::instance().getCachedPosition(QStringLiteral("estadual"), std::move(state));
    };
    s.achievements = [] { return AchievementService::instance().fetchWithProgress(); };
    return s;
}

PlayerCardController::PlayerCardController(QObject *parent) : PlayerCardController(Sources::defaults(), parent) {}

PlayerCardController::PlayerCardController(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources))
{
    // Registered at construction, so the callback can run before a load has produced a card;
    // followPlaces returns at once in that case.
    OwnNumbers::follow(this, [this] { followPlaces(); });
}

void PlayerCardController::followPlaces()
{
    if (!m_data)
        return;
    bool moved = false;
    // A board with no held place leaves the shown one alone, so a number found by load is not
    // wiped. Equal values do not count as a move.
    const auto follow = [&moved](std::optional<int> &shown, const std::optional<OwnPlace> &held) {
        if (held && shown != held->position) {
            shown = held->position;
            moved = true;
        }
    };
    follow(m_data->nationalXpRank, OwnNumbers::place(QStringLiteral("nacional"), QStringLiteral("all")));
    follow(m_data->focusWeeklyNationalRank, OwnNumbers::place(QStringLiteral("foco_nacional"), QStringLiteral("week")));
    // Without a state code there is no state board to ask about, and both state places stay as
    // loaded.
    if (m_data->stateCode && !m_data->stateCode->isEmpty()) {
        follow(m_data->stateXpRank, OwnNumbers::place(QStringLiteral("estadual"), QStringLiteral("all"), m_data->stateCode));
        follow(m_data->focusWeeklyStateRank, OwnNumbers::place(QStringLiteral("foco_estadual"), QStringLiteral("week"), m_data->stateCode));
    }
    // One signal covers however many of the places moved, and none is sent when all were already
    // right.
    if (moved)
        Q_EMIT changed();
}

std::optional<Achievement> PlayerCardController::featured(const std::vector<Achievement> &catalogue)
{
    std::optional<Achievement> best;
    for (const Achievement &a : catalogue) {
        if (!a.isUnlocked)
            continue;
        if (!best) {
            best = a;
            continue;
        }
        // At equal rewards the order of the catalogue matters only when the times do not decide:
        // two unlocks of 50 XP with the same time keep the first, while a timed one replaces one
        // without a time.
        const bool higher = a.xpReward > best->xpReward;
        const bool later = a.xpReward == best->xpReward && a.unlockedAt
                           && (!best->unlockedAt || *a.unlockedAt > *best->unlockedAt);
        if (higher || later)
            best = a;
    }
    return best;
}

QCoro::Task<> PlayerCardController::load()
{
    // The controller may be destroyed while this coroutine is suspended, so after the first wait
    // no member is touched until this pointer has been checked.
    QPointer<PlayerCardController> self(this);
    // The previous card stays in m_data during the load, so a reload can go on showing it.
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // The copy lives in the coroutine frame. The functions called below, and whatever they
    // capture, therefore stay alive across the waits even if the controller does not.
    const Sources sources = m_sources;
    std::optional<PlayerCardData> built;
    std::optional<QString> error;
    try {
        const std::optional<UserProfile> profile = co_await sources.profile();
        if (!profile) {
            error = QString::fromUtf8(kNoProfile);
        } else {
            auto got = std::make_shared<CardLookups>();
            // The XP lookup takes a plain string, so a missing state goes in as an empty one; the
            // focus lookup gets the optional itself.
            const QString state = profile->stateCode.value_or(QString());
            std::vector<QCoro::Task<>> lookups;
            // The tasks are all created before the single wait below, so their waiting times
            // overlap instead of adding up.
            lookups.push_back(cardLookupInto(sources.nationalXp(), got, &got->nationalXp));
            lookups.push_back(cardLookupInto(sources.stateXp(state), got, &got->stateXp));
            lookups.push_back(cardLookupInto(sources.focusNational(), got, &got->focusNational));
            lookups.push_back(cardLookupInto(sources.focusState(profile->stateCode), got, &got->focusState));
            lookups.push_back(cardLookupInto(sources.achievements(), got, &got->catalogue));
            co_await whenAllSettled(std::move(lookups));

            PlayerCardData d;
            d.userId = profile->userId;
            d.name = profile->name;
            d.username = profile->username;
            d.avatarConfig = profile->avatarConfig;
            d.level = profile->level;
            d.xp = int(profile->xp);
            d.currentStreak = profile->currentStreak;
            d.longestStreak = profile->longestStreak;
            d.questionsAnswered = int(profile->totalQuestionsAnswered);
            // With nothing answered the accuracy is 0 rather than a division by zero; 45 correct
            // of 60 gives 75.0, a percentage and not a share.
            d.accuracy = profile->totalQuestionsAnswered > 0
                             ? double(profile->correctAnswers) / double(profile->totalQuestionsAnswered) * 100.0
                             : 0.0;
            // Counts full 24-hour periods, not calendar dates: 36 hours after joining gives 1. An
            // invalid creation time leaves the field at its default.
            if (profile->createdAt.isValid())
                d.daysSinceJoin = int(profile->createdAt.secsTo(Clock::now()) / 86'400);
            d.stateCode = profile->stateCode;
            if (profile->stateCode && !profile->stateCode->isEmpty())
                d.stateName = brStateName(*profile->stateCode);
            d.nationalXpRank = got->nationalXp;
            d.stateXpRank = got->stateXp;
            d.focusWeeklyNationalRank = got->focusNational;
            d.focusWeeklyStateRank = got->focusState;
            d.tier = tierForLevel(d.level);
            // Works on the whole catalogue, locked entries included; an empty one gives no
            // featured achievement and both counts at 0.
            d.topAchievement = featured(got->catalogue);
            d.achievementsUnlocked =
                int(std::count_if(got->catalogue.begin(), got->catalogue.end(), [](const Achievement &a) { return a.isUnlocked; }));
            d.achievementsTotal = int(got->catalogue.size());
            built = std::move(d);
        }
    } catch (...) {
        // Covers the profile request as well as the assembly, so an exception becomes a message
        // instead of leaving the coroutine.
        error = QString::fromUtf8(kUnexpected);
    }
    // Everything below writes members or emits, so it must stay behind this check.
    if (!self)
        co_return;
    // Replaced only on success: after a failed reload the old card remains next to the error.
    if (built)
        m_data = std::move(built);
    m_error = error;
    // Cleared before the signal, so a slot reading the controller sees the finished state.
    m_loading = false;
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_player_card_controller.cpp"
