/*
 * Builds the snapshot the today page draws and keeps it current. A copy from TodayPageCache is
 * painted first, then load() starts five panel loads together; they write their own part of
 * m_snapshot and call notify(). Movements in OwnNumbers update the header at once and reload
 * insights or league when those have fallen behind. Flags such as m_loading, m_answering and
 * m_insightsReloading keep a piece of work from overlapping itself. After a wait the coroutines
 * test a QPointer, and mostly m_disposed too, before they touch the snapshot.
 */
#include "features/pages/today/controllers/dashboard_controller.h"

#include "core/app/log_categories.h"
#include "core/services/smart_notification_service.h"
#include "core/user/guardian/ai_access.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_notifier.h"
#include "core/user/streak/streak_service.h"
#include "core/utils/study_day.h"
#include "core/models/practice_snapshot.h"
#include "features/pages/today/services/daily_question_service.h"
#include "features/pages/today/services/home_insights_service.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/screens/questions/services/questions_cache_service.h"
#include "features/pages/today/services/today_page_cache.h"
#include "features/screens/announcements/services/announcements_service.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "core/services/ranking/br_states.h"
#include "core/services/ranking/ranking_service.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"

#include "platform/backend_client/backend_error.h"

#include <QDebug>
#include <QPointer>
#include <memory>
#include <utility>

namespace kelvra {

namespace {

constexpr int kDashboardEvents = 4;
constexpr int kDashboardNotices = 3;
// A board can still have four rows: the viewer's own is added when it falls outside these.
constexpr int kBoardTop = 3;
// The server's refusal of an answer to a question that is no longer the day's.
constexpr char kNotTodaysQuestion[] = "not_todays_question";

TodayBoard dashboardBoard(const RankingData &data)
{
    TodayBoard b;
    b.scope = data.scope;
    b.state = data.stateCode;
    // The card shows the all-time boards, while the league opens on the week: the title
    // names the period as the league's own tabs do ("Semana", "Geral").
    b.title = (data.scope == QLatin1String("estadual") ? (data.stateCode ? brStateName(*data.stateCode) : QStringLiteral("Seu estado"))
                                                       : QStringLiteral("Brasil"))
              + QStringLiteral(" · Geral");
    // A position of 0 or below counts as unplaced: b.position stays empty and no extra row is
    // added, though the XP is still taken.
    const std::optional<RankingEntry> me = data.me();
    if (me && me->position > 0)
        b.position = me->position;
    b.delta = data.positionDelta;
    b.xpToNext = data.xpNextPosition;
    if (me)
        b.viewerXp = me->xpTotal;
    // Tells whether the top rows already hold the viewer. In 2nd place the board has three rows;
    // in 27th it has places 1, 2, 3 and 27.
    bool meShown = false;
    for (std::size_t i = 0; i < data.entries.size() && i < std::size_t(kBoardTop); ++i) {
        const RankingEntry &e = data.entries.at(i);
        b.rows << TodayBoardRow{e.position, e.displayName(), e.xpLabel(), e.isCurrentUser};
        meShown = meShown || e.isCurrentUser;
    }
    if (me && !meShown && me->position > 0)
        b.rows << TodayBoardRow{me->position, me->displayName(), me->xpLabel(), true};
    return b;
}

// The student's all-time XP is the profile's: a board counted with another figure takes
// it for her rows, and its gap to the place above moves by the difference (a gap closed
// or passed is no longer known, so it goes). Positions stay until the boards reload.
void followViewerXp(TodayBoard &b, qint64 xp)
{
    if (b.viewerXp == xp)
        return;
    bool shown = false;
    for (TodayBoardRow &r : b.rows) {
        if (r.isMe) {
            r.xpLabel = RankingEntry::xpLabelFor(xp);
            shown = true;
        }
    }
    // A board without the viewer's row is left as it was, viewerXp included.
    if (!shown)
        return;
    // With viewerXp 1200 and a gap of 80, a new total of 1250 leaves 80 − 50 = 30. A total of 1290
    // would leave −10, so the gap is cleared. A lower total widens it: 1180 gives 100.
    if (b.xpToNext && b.viewerXp && *b.xpToNext - (xp - *b.viewerXp) > 0)
        b.xpToNext = *b.xpToNext - (xp - *b.viewerXp);
    else
        b.xpToNext.reset();
    b.viewerXp = xp;
}

// Route and link exclude each other: the action type decides which is filled, and a notice with no
// action or another type leaves both empty.
TodayNotice dashboardNotice(const AnnouncementModel &a)
{
    TodayNotice n;
    n.id = a.id;
    n.title = a.title;
    n.preview = a.contentPreview();
    n.dateLabel = a.formattedDate();
    if (a.hasAction() && a.actionType == AnnouncementActionType::router)
        n.route = a.actionValue;
    else if (a.hasAction() && a.actionType == AnnouncementActionType::urlLauncher)
        n.link = a.actionValue;
    return n;
}

// A copy read back; its question of the day only while it is still that day's.
DashboardSnapshot dashboardCopy(const Json &json)
{
    DashboardSnapshot copy = DashboardSnapshot::fromJson(json);
    if (copy.qod && copy.qod->day != StudyDay::todayIso()) {
        copy.qod.reset();
        // The state goes back to loading along with the question, so the panel does not claim to
        // be ready with nothing in it.
        copy.qodState = TodayPanelState::loading;
    }
    return copy;
}

bool dashboardSignedIn()
{
    return SupabaseBackend::isInitialized() && !SupabaseBackend::currentUserId().isEmpty();
}

QString dashboardFirstName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Splits on spaces and takes the first non-empty part; a blank name gives an empty string.
    return trimmed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

} // namespace

DashboardController::DashboardController(QObject *parent) : QObject(parent)
{
    // The memory copy is read without waiting, so the page has content as soon as it is built. The
    // header is then refreshed over it, because the copy's name, XP and streak may be older than
    // the held ones.
    if (const std::optional<Json> held = TodayPageCache::memory(QString::fromLatin1(TodayPageCache::kDashboardKey)))
        m_snapshot = dashboardCopy(*held);
    refreshHeader();
    // The activity count and XP are noted before following, so the first callback has something to
    // compare with and does not reload the insights for figures already known here.
    m_insightsActivity = OwnNumbers::activityCount();
    if (const std::optional<OwnNumbers> own = OwnNumbers::held())
        m_insightsXp = own->xp;
    OwnNumbers::follow(this, [this] { onOwnNumbersMoved(); });
    fireAndForget(paintFromCache(), "today cached copy");
}

DashboardController::~DashboardController()
{
    dispose();
}

void DashboardController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    OwnNumbers::unfollow(this);
}

QCoro::Task<> DashboardController::paintFromCache()
{
    QPointer<DashboardController> self(this);
    // A snapshot already marked as a copy came from memory, so the stored one is not read. Either
    // way a normal load follows at the end.
    if (!m_snapshot.fromCache) {
        const std::optional<Json> stored = co_await TodayPageCache::read(QString::fromLatin1(TodayPageCache::kDashboardKey));
        if (!self || m_disposed)
            co_return;
        // A load that finished first has newer data than the copy.
        if (stored && m_loadsFinished == 0 && !m_loading) {
            m_snapshot = dashboardCopy(*stored);
            refreshHeader();
            notify();
        }
    }
    if (self && !m_disposed)
        co_await load(false);
}

void DashboardController::refreshHeader()
{
    TodayHeader &h = m_snapshot.header;
    // Held exactly while a profile is held: the name comes from that profile.
    if (const std::optional<OwnNumbers> own = OwnNumbers::held()) {
        const UserProfile &profile = *UserProfileService::instance().cachedProfile();
        // The held boards were counted before the profile last moved when the page drew
        // another figure: the profile's is the fresher one.
        if (own->xp != h.xp)
            for (TodayBoard &b : m_snapshot.boards)
                followViewerXp(b, own->xp);
        // h.xp is overwritten after the comparison above, which needs the figure the page last
        // drew. In the opposite order the two would be equal and the boards would keep their old
        // XP.
        h.name = dashboardFirstName(profile.name);
        h.level = own->level;
        h.xp = own->xp;
        h.streak = own->streak;
        if (own->xpToday)
            h.xpToday = own->xpToday;
    } else if (StreakNotifier::instance().value()) {
        h.streak = StreakNotifier::instance().value()->displayStreak();
    }
    // This runs whichever branch was taken, since the own numbers supply the length of the streak
    // but not whether today counts. Without streak data the earlier flag stays.
    if (const std::optional<StreakData> &streak = StreakNotifier::instance().value())
        h.streakCountedToday = streak->status() == StreakStatus::ativo;
}

void DashboardController::onOwnNumbersMoved()
{
    if (m_disposed)
        return;
    // The header is drawn with the new figures first; the reloads below take longer and are
    // started just when something has moved.
    refreshHeader();
    notify();
    const std::optional<OwnNumbers> own = OwnNumbers::held();
    // Both figures must be known, so a profile that arrives for the first time does not count as a
    // move of XP.
    const bool xpMoved = own && m_insightsXp && own->xp != *m_insightsXp;
    if (xpMoved || OwnNumbers::activityCount() != m_insightsActivity)
        fireAndForget(reloadInsights(), "today insights after a write");
    if (leagueBehindOwnPlaces())
        fireAndForget(reloadLeague(), "today league after a place moved");
}

bool DashboardController::leagueBehindOwnPlaces() const
{
    for (const TodayBoard &b : m_snapshot.boards) {
        // "all" matches the all-time boards shown here. A board without a position counts as 0, so
        // a held place of 5 marks it as behind, while a scope with no held place is not judged.
        const std::optional<OwnPlace> held = OwnNumbers::place(b.scope, QStringLiteral("all"), b.state);
        if (held && held->position != b.position.value_or(0))
            return true;
    }
    return false;
}

QCoro::Task<> DashboardController::reloadLeague()
{
    if (m_leagueReloading)
        co_return;
    QPointer<DashboardController> self(this);
    // The flag keeps a place that moves during the reload from starting a second one beside it.
    m_leagueReloading = true;
    (void)co_await loadLeague(false);
    if (!self)
        co_return;
    m_leagueReloading = false;
}

QCoro::Task<> DashboardController::reloadInsights()
{
    if (m_insightsReloading) {
        // Calls that come during a reload are folded into one more round: three of them still
        // cause a single repeat, which starts after the last write they reported.
        m_insightsAgain = true;
        co_return;
    }
    QPointer<DashboardController> self(this);
    m_insightsReloading = true;
    do {
        m_insightsAgain = false;
        // The marks are taken before the read. A write that lands while it runs then differs from
        // them, and onOwnNumbersMoved() asks for another round.
        m_insightsActivity = OwnNumbers::activityCount();
        if (const std::optional<OwnNumbers> own = OwnNumbers::held())
            m_insightsXp = own->xp;
        (void)co_await loadInsights(true);
        if (!self || m_disposed)
            co_return;
    } while (m_insightsAgain);
    m_insightsReloading = false;
}

QCoro::Task<> DashboardController::load(bool force)
{
    // Nobody to load for (a shell before its session): the copy or the skeletons stay.
    if (m_loading || m_disposed || !dashboardSignedIn())
        co_return;
    QPointer<DashboardController> self(this);
    // Raised before the tasks are created, because they run at once up to their first wait and a
    // second load() must find it set.
    m_loading = true;
    // All five run side by side (each is started here); none of them throws.
    QCoro::Task<bool> qod = loadQod();
    QCoro::Task<bool> insights = loadInsights(force);
    QCoro::Task<bool> league = loadLeague(force);
    QCoro::Task<bool> events = loadEvents();
    QCoro::Task<bool> notices = loadNotices(force);
    const bool qodOk = co_await std::move(qod);
    const bool insightsOk = co_await std::move(insights);
    const bool leagueOk = co_await std::move(league);
    const bool eventsOk = co_await std::move(events);
    const bool noticesOk = co_await std::move(notices);
    const bool any = qodOk || insightsOk || leagueOk || eventsOk || noticesOk;
    if (!self)
        co_return;
    // Lowered before the disposed test, so the flag does not stay up after the five loads have
    // ended.
    m_loading = false;
    if (m_disposed)
        co_return;
    // The two panels that always ask the backend (the others may answer from their own
    // caches): when neither got through, the page is offline.
    m_snapshot.offline = !qodOk && !insightsOk;
    // The mark is cleared once a load gets through. It has to wait until all five have ended,
    // because a failing panel reads it to decide whether its copied content may stay.
    m_snapshot.fromCache = m_snapshot.offline && m_snapshot.fromCache;
    // Counts loads that brought nothing as well; paintFromCache() uses it to avoid painting an old
    // copy over a load's outcome.
    ++m_loadsFinished;
    // One fresh panel is enough to write the copy; a load that brought nothing leaves the stored
    // one alone.
    if (any)
        save();
    if (qodOk || insightsOk)
        fireAndForget(AiAccess::catchUp(), "today ai access");
    notify();
    Q_EMIT loaded();
    // The flag is cleared before the next load starts, so another day turn during that load can
    // set it again.
    if (std::exchange(m_loadAgain, false))
        co_await load(true);
}

void DashboardController::turnDay()
{
    if (m_disposed)
        return;
    // Yesterday's question takes no answer any more, and its error belongs to it.
    m_snapshot.qod.reset();
    m_snapshot.qodState = TodayPanelState::loading;
    m_qodError.reset();
    m_qodCelebration = false;
    notify();
    // A running load may have asked for the question before midnight, and load() returns at once
    // while m_loading is set. The turn is therefore remembered and a forced load follows the
    // current one.
    if (m_loading)
        m_loadAgain = true;
    else
        fireAndForget(load(true), "today day turn");
}

QCoro::Task<> DashboardController::retry(Panel panel)
{
    QPointer<DashboardController> self(this);
    bool ok = false;
    // The panel is set to loading before its read. That also takes it out of the ready state, so a
    // failed retry shows as failed even over copied content.
    switch (panel) {
    case Panel::qod:
        m_snapshot.qodState = TodayPanelState::loading;
        notify();
        ok = co_await loadQod();
        break;
    case Panel::insights:
        m_snapshot.insightsState = TodayPanelState::loading;
        notify();
        ok = co_await loadInsights(true);
        break;
    case Panel::league:
        m_snapshot.leagueState = TodayPanelState::loading;
        notify();
        ok = co_await loadLeague(true);
        break;
    case Panel::events:
        m_snapshot.eventsState = TodayPanelState::loading;
        notify();
        ok = co_await loadEvents();
        break;
    case Panel::notices:
        m_snapshot.noticesState = TodayPanelState::loading;
        notify();
        ok = co_await loadNotices(true);
        break;
    }
    if (!self || m_disposed)
        co_return;
    // One panel getting through ends the offline mark and updates the copy; a failure leaves both
    // as they were.
    if (ok) {
        m_snapshot.offline = false;
        save();
    }
    notify();
}

QCoro::Task<bool> DashboardController::loadQod()
{
    QPointer<DashboardController> self(this);
    std::optional<TodayQuestion> fresh;
    try {
        fresh = co_await DailyQuestionService::today();
    } catch (...) {
        qCWarning(lcScreens) << "⚠️ today: question of the day unreadable:" << describeError(std::current_exception());
    }
    if (!self || m_disposed)
        co_return false;
    if (fresh) {
        // A new reading of the day's question: an error of an earlier try no longer applies.
        m_qodError.reset();
        m_snapshot.qod = std::move(fresh);
        m_snapshot.qodState = TodayPanelState::ready;
    } else if (m_snapshot.qodState != TodayPanelState::ready || !m_snapshot.fromCache) {
        // Reached unless the panel is ready with content from the copy. Copied content survives a
        // failed read, while a panel filled by an earlier live load turns to failed.
        m_snapshot.qodState = TodayPanelState::failed;
    }
    notify();
    // Moving from an optional leaves it holding a value, so this still says whether the read
    // succeeded.
    co_return fresh.has_value();
}

QCoro::Task<bool> DashboardController::loadInsights(bool force)
{
    QPointer<DashboardController> self(this);
    std::optional<HomeInsights> fresh;
    try {
        fresh = co_await HomeInsightsService::instance().load(force);
    } catch (...) {
        qCWarning(lcScreens) << "⚠️ today: insights unreadable:" << describeError(std::current_exception());
    }
    if (!self || m_disposed)
        co_return false;
    if (fresh) {
        m_snapshot.insights = fresh->lines;
        // Set before refreshHeader(), which replaces it when the own numbers know today's XP and
        // leaves it alone otherwise.
        m_snapshot.header.xpToday = fresh->xpToday;
        refreshHeader(); // today's XP as the own numbers count it, should the profile have moved on
        m_snapshot.insightsState = TodayPanelState::ready;
    } else if (m_snapshot.insightsState != TodayPanelState::ready || !m_snapshot.fromCache) {
        m_snapshot.insightsState = TodayPanelState::failed;
    }
    notify();
    co_return fresh.has_value();
}

QCoro::Task<bool> DashboardController::loadLeague(bool force)
{
    QPointer<DashboardController> self(this);
    RankingRequest request;
    request.forceRefresh = force;
    // The two boards are read one after the other, with the page tested after each wait.
    const std::optional<RankingData> estadual = co_await RankingService::instance().getRanking(QStringLiteral("estadual"), request);
    if (!self || m_disposed)
        co_return false;
    const std::optional<RankingData> nacional = co_await RankingService::instance().getRanking(QStringLiteral("nacional"), request);
    if (!self || m_disposed)
        co_return false;
    // One board is enough for success. The list is replaced as a whole, so a board that could not
    // be read disappears instead of staying beside a newer one.
    const bool ok = estadual || nacional;
    if (ok) {
        QList<TodayBoard> boards;
        if (estadual)
            boards << dashboardBoard(*estadual);
        if (nacional)
            boards << dashboardBoard(*nacional);
        m_snapshot.boards = boards;
        m_snapshot.leagueState = TodayPanelState::ready;
    } else if (m_snapshot.leagueState != TodayPanelState::ready || !m_snapshot.fromCache) {
        m_snapshot.leagueState = TodayPanelState::failed;
    }
    notify();
    co_return ok;
}

QCoro::Task<bool> DashboardController::loadEvents()
{
    QPointer<DashboardController> self(this);
    const QDate today = StudyDay::today();
    const int year = StudyDay::now().date().year();
    std::optional<QList<TodayEvent>> fresh;
    try {
        // Two years are read so that the end of the year still finds what comes next: in December
        // 2030 the range is 2030 to 2031.
        const QList<CalendarEvent> events = co_await CalendarService::instance().loadEvents(year, year + 1);
        QList<TodayEvent> lines;
        for (const CalendarEvent &e : practiceUpcoming(events, today).mid(0, kDashboardEvents))
            lines << practiceEventLine(e, today);
        fresh = lines;
    } catch (...) {
        qCWarning(lcScreens) << "⚠️ today: calendar unreadable:" << describeError(std::current_exception());
    }
    if (!self || m_disposed)
        co_return false;
    if (fresh) {
        m_snapshot.events = *fresh;
        m_snapshot.eventsState = TodayPanelState::ready;
    } else if (m_snapshot.eventsState != TodayPanelState::ready || !m_snapshot.fromCache) {
        m_snapshot.eventsState = TodayPanelState::failed;
    }
    notify();
    co_return fresh.has_value();
}

QCoro::Task<bool> DashboardController::loadNotices(bool force)
{
    QPointer<DashboardController> self(this);
    std::optional<QList<TodayNotice>> fresh;
    try {
        AnnouncementsService announcements; // the page's own instance
        const QList<AnnouncementModel> all = co_await announcements.fetchAll(force);
        QList<TodayNotice> lines;
        for (const AnnouncementModel &a : all) {
            // Inactive notices are skipped without using up a place: with the second of four
            // inactive, the first, third and fourth are shown.
            if (a.isActive && lines.size() < kDashboardNotices)
                lines << dashboardNotice(a);
        }
        fresh = lines;
    } catch (...) {
        qCWarning(lcScreens) << "⚠️ today: announcements unreadable:" << describeError(std::current_exception());
    }
    if (!self || m_disposed)
        co_return false;
    if (fresh) {
        m_snapshot.notices = *fresh;
        m_snapshot.noticesState = TodayPanelState::ready;
    } else if (m_snapshot.noticesState != TodayPanelState::ready || !m_snapshot.fromCache) {
        m_snapshot.noticesState = TodayPanelState::failed;
    }
    notify();
    co_return fresh.has_value();
}

QCoro::Task<> DashboardController::answerQod(QString alternativeId)
{
    // Accepts one answer at a time, and just for a question that is shown and has none yet. A
    // second tap during the wait ends here.
    if (m_answering || m_disposed || !m_snapshot.qod || !m_snapshot.qod->question || m_snapshot.qod->answer)
        co_return;
    QPointer<DashboardController> self(this);
    // The id is copied because the snapshot's question may be replaced or dropped during the wait;
    // it is compared again when the reply comes.
    const QString questionId = m_snapshot.qod->question->id;
    m_answering = true;
    m_qodError.reset();
    notify();
    std::optional<DailyAnswerReply> reply;
    bool dayMoved = false;
    try {
        reply = co_await DailyQuestionService::answer(questionId, alternativeId);
    } catch (const backend_client::BackendError &e) {
        // The refusal is looked for in both the message and the code, since either may carry it.
        dayMoved = e.message() == QLatin1String(kNotTodaysQuestion) || e.code() == QLatin1String(kNotTodaysQuestion);
        qCWarning(lcScreens) << "⚠️ today: answer of the day refused:" << e.code() << e.message();
    } catch (...) {
        qCWarning(lcScreens) << "⚠️ today: answer of the day refused:" << describeError(std::current_exception());
    }
    if (!self)
        co_return;
    m_answering = false;
    if (m_disposed)
        co_return;
    if (dayMoved) {
        // The study day turned since the page read its question: today's comes in its place.
        notify();
        (void)co_await loadQod();
        if (!self || m_disposed)
            co_return;
        // Set after loadQod(), which clears m_qodError when it brings a question; set earlier, the
        // message would be lost.
        m_qodError = QStringLiteral("Virou o dia: esta é a questão de hoje. Responda de novo.");
        save();
        notify();
        co_return;
    }
    if (!reply) {
        m_qodError = QStringLiteral("Não foi possível enviar sua resposta. Tente de novo.");
        notify();
        co_return;
    }
    // The day turned while the answer travelled: it belongs to a question no longer shown.
    if (!m_snapshot.qod || !m_snapshot.qod->question || m_snapshot.qod->question->id != questionId) {
        notify();
        // The answer still counted on the server, so the streak and the other effects follow
        // although the page no longer shows its question.
        if (!reply->alreadyAnswered)
            co_await afterFirstAnswer(reply->streak, reply->answer.correct);
        co_return;
    }
    m_snapshot.qod->answer = reply->answer;
    // Just a first, correct answer celebrates. The mark stays up until consumeQodCelebration() or
    // a day turn takes it down.
    if (!reply->alreadyAnswered && reply->answer.correct)
        m_qodCelebration = true;
    save();
    notify();
    if (!reply->alreadyAnswered)
        co_await afterFirstAnswer(reply->streak, reply->answer.correct);
}

QCoro::Task<> DashboardController::afterFirstAnswer(std::optional<Json> streakBlock, bool correct)
{
    QPointer<DashboardController> self(this);
    std::optional<StreakResult> streak;
    try {
        // The streak sent with the reply is adopted first; activateStreak() is asked when there
        // was none or adopting it gave no result. An exception from adopting skips that second
        // attempt.
        if (streakBlock)
            streak = co_await StreakService::instance().adoptServerResult(*streakBlock);
        if (!streak)
            streak = co_await StreakService::instance().activateStreak();
    } catch (...) {
        qCWarning(lcScreens) << "⚠️ today: streak after the answer of the day failed:" << describeError(std::current_exception());
    }
    // With no streak result the day count is 0, and the steps below still run.
    const int days = streak ? streak->newStreak : 0;
    fireAndForget(SmartNotificationService::instance().suppressStreakReminderToday(days), "today streak reminder");
    fireAndForget(ignoringErrors(UserProfileService::instance().refresh(), "today profile refresh"), "today profile refresh");
    fireAndForget(AchievementService::instance().triggerStreakCheck(days), "today streak check");
    // The server counts the day's answer in the bank too: the bank's held pages carry the
    // student's marks and go, and a wrong answer, back for review, may be the next step.
    const QString uid = SupabaseBackend::currentUserId();
    // This and the steps above use services rather than the page, so they finish even if the page
    // has closed. The two below need self.
    if (!uid.isEmpty())
        co_await ignoringErrors(QuestionsCacheService().clearUserQuestionsCache(uid), "today bank pages");
    // Started after the bank's pages are cleared, and not awaited, so the insights do not wait for
    // it.
    if (!correct && self && !m_disposed)
        fireAndForget(ignoringErrors(NextActionService::instance().resolve(true), "today next action"), "today next action");
    if (self && !m_disposed)
        co_await loadInsights(true); // today's XP moved
}

void DashboardController::consumeQodCelebration()
{
    // Emits no changed(), so taking the celebration down does not cause a redraw by itself.
    m_qodCelebration = false;
}

void DashboardController::save()
{
    // The JSON is made at the call, so the write holds the snapshot as it is now and later changes
    // need a save of their own.
    fireAndForget(TodayPageCache::write(QString::fromLatin1(TodayPageCache::kDashboardKey), m_snapshot.toJson()), "today copy");
}

void DashboardController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

} // namespace kelvra

#include "moc_dashboard_controller.cpp"
