/*
 * Gathers the student's stored answers from the profile service and the olympiad preferences
 * table, and hands a new answer set to the onboarding service. A failed olympiad read becomes an
 * empty list and a warning in the log, so the other answers still arrive. loadSnapshot runs
 * loadCurrent and the study list side by side and joins their results once both have ended. save
 * touches the caches only after the completion call has returned.
 */
#include "features/user/config/services/profile_update_service.h"

#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "platform/async/async.h"

#include <QLoggingCategory>
#include <memory>

namespace kelvra {

namespace {
Q_LOGGING_CATEGORY(lcProfileUpdate, "kelvra.config.profile_update")

QCoro::Task<QStringList> chosenOlympiadIds(QString uid)
{
    QStringList ids;
    // Without a user id there is nothing to filter by, so no query is sent.
    if (uid.isEmpty())
        co_return ids;
    try {
        auto query = SupabaseBackend::client().from(QStringLiteral("user_olympiad_preferences"));
        query.select(QStringLiteral("olympiad_id")).eq(QStringLiteral("user_id"), uid);
        const backend_client::QueryResult result = co_await query.execute();
        if (result.data.is_array()) {
            for (const Json &row : result.data) {
                const QString id = readString(row, "olympiad_id");
                if (!id.isEmpty())
                    ids << id;
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcProfileUpdate) << "⚠️ chosen olympiads not read:" << e.what();
        // All or nothing: an error part way through the rows must not pass for the full choice.
        ids.clear();
    }
    co_return ids;
}

// Writes through a shared pointer because whenAllSettled is given tasks that return nothing; the
// pointer also keeps the target alive while the read is suspended.
QCoro::Task<> studyListInto(std::shared_ptr<QList<Olympiad>> out)
{
    try {
        *out = co_await OlympiadsService::instance().getStudyList();
    } catch (const std::exception &e) {
        qCWarning(lcProfileUpdate) << "⚠️ olympiad study list not read:" << e.what();
        out->clear();
    }
}

QCoro::Task<> currentInto(ProfileUpdateService *service, std::shared_ptr<ProfileUpdateSnapshot> out)
{
    ProfileUpdateSnapshot current = co_await service->loadCurrent();
    // Moves over just the two fields loadCurrent fills; olympics is left for loadSnapshot to set.
    out->data = std::move(current.data);
    out->profileRead = current.profileRead;
}

} // namespace

ProfileUpdateService &ProfileUpdateService::instance()
{
    static ProfileUpdateService service;
    return service;
}

QCoro::Task<ProfileUpdateSnapshot> ProfileUpdateService::loadCurrent()
{
    const std::optional<UserProfile> profile = co_await UserProfileService::instance().getProfile();
    ProfileUpdateSnapshot out;
    // Read before the profile is tested, so the chosen ids come back even when there is no
    // profile.
    out.data.selectedOlympics = co_await chosenOlympiadIds(SupabaseBackend::currentUserId());
    if (!profile)
        co_return out;
    out.profileRead = true;
    OnboardingData &d = out.data;
    d.name = profile->name;
    d.username = profile->username;
    d.bio = profile->bio;
    d.birthMonth = profile->birthMonth;
    d.birthYear = profile->birthYear;
    d.state = profile->state;
    d.stateCode = profile->stateCode;
    d.experience = profile->experience;
    d.mainGoals = profile->mainGoals;
    d.dailyTime = profile->dailyTime;
    co_return out;
}

QCoro::Task<OnboardingData> ProfileUpdateService::loadCurrentData()
{
    ProfileUpdateSnapshot current = co_await loadCurrent();
    co_return std::move(current.data);
}

QCoro::Task<ProfileUpdateSnapshot> ProfileUpdateService::loadSnapshot()
{
    auto current = std::make_shared<ProfileUpdateSnapshot>();
    auto list = std::make_shared<QList<Olympiad>>();
    std::vector<QCoro::Task<>> both;
    both.push_back(currentInto(this, current));
    both.push_back(studyListInto(list));
    co_await whenAllSettled(std::move(both));
    // Joined only here, when both reads have ended; until then each writes to its own object.
    current->olympics = *list;
    co_return *current;
}

QCoro::Task<> ProfileUpdateService::save(Json answers)
{
    co_await m_onboarding.completeOnboarding(std::move(answers));
    // An exception from the completion call leaves before this line, so a refused save keeps both
    // the cached profile and the question feed. The feed is cleared in the background, and save
    // does not wait for it.
    UserProfileService::instance().clearCache();
    if (const QString uid = SupabaseBackend::currentUserId(); !uid.isEmpty())
        fireAndForget(m_questionsCache.clearFeed(uid), "question feed clear");
}

} // namespace kelvra
