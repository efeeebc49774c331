/*
 * Fetches the week's study figures, words them as display lines in Portuguese and holds the last
 * result in one shared instance. load() returns the held copy while it is recent and belongs to
 * the current user; otherwise it asks the backend, stores the result and passes today's XP on to
 * OwnNumbers. clear() raises a generation counter, so a reply still on its way at that moment is
 * returned to its caller but not stored.
 */
#include "features/pages/today/services/home_insights_service.h"

#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"

namespace kelvra {

namespace {

constexpr char32_t kInsightFocusGlyph = 0xE180;     // target
constexpr char32_t kInsightQuestionsGlyph = 0xE05F; // book-open
constexpr char32_t kInsightMockGlyph = 0xE1E0;      // timer
constexpr char32_t kInsightDaysGlyph = 0xE2B7;      // calendar-check

// Registered during static initialisation. The step also clears OwnNumbers, because load() writes
// this user's XP there.
const bool kHomeInsightsResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::homeInsights, "HomeInsightsService", [](QString) -> QCoro::Task<> {
        HomeInsightsService::instance().clear();
        OwnNumbers::clear();
        co_return;
    });

QString insightMinutes(qint64 minutes)
{
    // 45 gives "45 min", 120 gives "2 h" and 135 gives "2 h 15 min".
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    const qint64 rest = minutes % 60;
    return rest == 0 ? QStringLiteral("%1 h").arg(minutes / 60) : QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(rest);
}

QString insightCount(qint64 n, const char *one, const char *many)
{
    // Only exactly 1 takes the singular, so zero reads "0 questões".
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

HomeInsights insightsOf(const Json &reply)
{
    HomeInsights out;
    out.xpToday = readInt(reply, "xp_today");
    // A reply without a week is read as an empty object, so the page still gets its lines.
    out.lines = HomeInsightsService::linesOf(reply.value("week", Json::object()));
    return out;
}

} // namespace

HomeInsightsService &HomeInsightsService::instance()
{
    static HomeInsightsService service;
    return service;
}

QList<TodayInsight> HomeInsightsService::linesOf(const Json &week)
{
    const qint64 minutes = readInt(week, "focus_minutes");
    const qint64 sessions = readInt(week, "focus_sessions");
    const qint64 answered = readInt(week, "questions_answered");
    const qint64 right = readInt(week, "questions_correct");
    const qint64 mocks = readInt(week, "simulations_completed");
    // Kept within 0 to 7 so that the text below cannot say "8 de 7 dias".
    const qint64 days = std::clamp<qint64>(readInt(week, "active_days"), 0, 7);
    QList<TodayInsight> lines;
    lines << TodayInsight{kInsightFocusGlyph, 0xFFA585E6, insightMinutes(minutes),
                          sessions == 0 ? QStringLiteral("de foco nos últimos 7 dias")
                                        : QStringLiteral("de foco em %1").arg(insightCount(sessions, "sessão", "sessões"))};
    // The zero case has its own wording, which also keeps the division from running with no
    // answers. With 7 right out of 9, 77.8 rounds to 78%.
    lines << TodayInsight{kInsightQuestionsGlyph, 0xFF6B9BF2, insightCount(answered, "questão", "questões"),
                          answered == 0 ? QStringLiteral("respondidas nos últimos 7 dias")
                                        : QStringLiteral("com %1% de acerto").arg(qRound(100.0 * double(right) / double(answered)))};
    lines << TodayInsight{kInsightMockGlyph, 0xFFE8A93A, insightCount(mocks, "simulado", "simulados"),
                          mocks == 1 ? QStringLiteral("concluído nos últimos 7 dias") : QStringLiteral("concluídos nos últimos 7 dias")};
    lines << TodayInsight{kInsightDaysGlyph, 0xFF66BB6A, QStringLiteral("%1 de 7 dias").arg(days), QStringLiteral("com estudo, contando hoje")};
    return lines;
}

QCoro::Task<HomeInsights> HomeInsightsService::load(bool force)
{
    const QString uid = SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
    // All four conditions must hold. An answer 59 seconds old is still used, one of 60 is fetched
    // again, and another user's answer is never returned from here.
    const bool fresh = m_held && m_uid == uid && m_fetchedAt.isValid()
                       && m_fetchedAt.secsTo(Clock::now()) < kFreshFor.count();
    if (!force && fresh) {
        HomeInsights held = *m_held;
        co_return held;
    }
    // Taken before the wait and compared after it; clear() raises the counter in between if the
    // user signs out.
    const quint64 generation = m_generation;
    const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_home_insights"), Json::object());
    HomeInsights out = insightsOf(reply);
    if (generation == m_generation) { // not cleared meanwhile
        m_uid = uid;
        m_held = out;
        m_fetchedAt = Clock::now();
        // Today's XP becomes the own numbers' figure, counted against the XP total it was
        // told with (the reply's own when it carries one, else the profile held now).
        const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
        const qint64 heldXp = profile && profile->userId == uid ? profile->xp : 0;
        const qint64 xpAtRead = reply.is_object() && reply.contains("xp_total") ? readInt(reply, "xp_total") : heldXp;
        const QDate day = QDate::fromString(readString(reply, "day"), Qt::ISODate);
        // The day named by the server is preferred, so the XP is filed under the day it was
        // counted for. The local study day is used only when the reply's date cannot be parsed.
        OwnNumbers::noteXpToday(uid, day.isValid() ? day : StudyDay::today(), out.xpToday, xpAtRead);
    }
    co_return out;
}

void HomeInsightsService::clear()
{
    ++m_generation;
    m_held.reset();
    m_fetchedAt = {};
    m_uid.clear();
}

} // namespace kelvra
