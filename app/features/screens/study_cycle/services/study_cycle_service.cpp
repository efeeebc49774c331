#include "features/screens/study_cycle/services/study_cycle_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_calls.h"
#include "features/screens/study_cycle/services/study_cycle_state_reply.h"
#include "platform/async/clock.h"
#include "platform/backend_client/query_builder.h"

#include <QDebug>

namespace kelvra {

namespace {

// Sign-out's per-user list (and the tests' reset between cases) empties the service too;
// the notification bootstrap's sign-out calls reset itself as well.
const bool kStudyCycleResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::studyCycle, "StudyCycleService", [](QString) -> QCoro::Task<> {
        StudyCycleService::instance().reset();
        co_return;
    });

QString cycleServiceUser()
{
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

bool cycleFreshWithin(const QDateTime &at, std::chrono::milliseconds span)
{
    return at.isValid() && at.msecsTo(Clock::now()) < span.count();
}

std::optional<StudyCyclePriority> cycleTopPriorityOf(const StudyCycleStatePtr &state)
{
    return state ? state->topPriority : std::nullopt;
}

QString cycleErrorText(const std::exception_ptr &error)
{
    return describeError(error);
}

} // namespace

StudyCycleService &StudyCycleService::instance()
{
    static StudyCycleService service;
    return service;
}

StudyCycleService::Ticket StudyCycleService::ticket() const
{
    return {cycleServiceUser(), m_generation};
}

bool StudyCycleService::isCurrent(const Ticket &t) const
{
    return t.generation == m_generation && !t.uid.isEmpty() && t.uid == cycleServiceUser();
}

// A fetch is shared only by callers of the same user and generation: a new user never
// joins a fetch of the one who left.
QString StudyCycleService::flightKey(const char *value, const Ticket &t) const
{
    return QLatin1String(value) + QLatin1Char(':') + t.uid + QLatin1Char(':') + QString::number(t.generation);
}

// ---- values ----

void StudyCycleService::setState(StudyCycleStatePtr state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void StudyCycleService::setRoundBlocks(StudyCycleRoundBlocksPtr blocks)
{
    if (blocks == m_roundBlocks)
        return;
    m_roundBlocks = std::move(blocks);
    Q_EMIT roundBlocksChanged();
}

void StudyCycleService::setToday(StudyCycleTodayPtr today)
{
    if (today == m_today)
        return;
    m_today = std::move(today);
    Q_EMIT todayChanged();
}

void StudyCycleService::setWindowsValue(StudyWindowsPtr windows)
{
    if (windows == m_windows)
        return;
    m_windows = std::move(windows);
    Q_EMIT windowsChanged();
}

// ---- the state ----

QCoro::Task<StudyCycleStatePtr> StudyCycleService::getState(bool force)
{
    if (!force && m_state && cycleFreshWithin(m_stateFetchedAt, kStateFreshFor)) {
        StudyCycleStatePtr held = m_state; // QCoro moves from what is returned
        co_return held;
    }
    const Ticket t = ticket();
    SingleFlight<StudyCycleStatePtr>::Factory factory = [this, t, force] { return fetchState(t, force); };
    const QString key = flightKey("state", t); // a named local: see the coroutine pitfalls
    co_return co_await m_stateFlight.run(key, factory);
}

QCoro::Task<StudyCycleStatePtr> StudyCycleService::fetchState(Ticket t, bool force)
{
    if (t.uid.isEmpty())
        co_return StudyCycleStatePtr{};
    if (!force && !m_state) {
        if (std::optional<StudyCycleDiskCopy::Read> disk = StudyCycleDiskCopy::read(t.uid, false)) {
            m_stateFetchedAt = disk->stampedAt;
            setState(disk->state);
            // Not the fetch in flight: the stamp keeps further callers on this copy meanwhile.
            fireAndForget(ignoringErrors(fetchRemoteState(t), "study cycle state"), "study cycle state");
            co_return disk->state;
        }
    }
    co_return co_await fetchRemoteState(t);
}

QCoro::Task<StudyCycleStatePtr> StudyCycleService::fetchRemoteState(Ticket t)
{
    std::exception_ptr failure;
    try {
        Json params = Json::object();
        if (m_state && m_state->fingerprint)
            params["p_known_fp"] = *m_state->fingerprint;
        // The reply is parsed and made a record on a worker: the interface thread only
        // receives the text and publishes the result.
        QByteArray text = co_await callCycleProcedureText(QStringLiteral("get_study_cycle_state"), std::move(params));
        StudyCycleStateReply reply = co_await StudyCycleStateReply::read(std::move(text));
        if (reply.unchanged) {
            if (isCurrent(t) && m_state) {
                m_stateFetchedAt = Clock::now();
                StudyCycleStatePtr held = m_state;
                co_return held;
            }
            // The state was cleared (reset) while the answer travelled. The answer itself
            // is dropped; while the same student is still signed in, the whole state is
            // asked for again, and belongs to the generation now current.
            if (t.uid.isEmpty() || t.uid != cycleServiceUser())
                co_return StudyCycleStatePtr{};
            t = ticket();
            QByteArray whole = co_await callCycleProcedureText(QStringLiteral("get_study_cycle_state"));
            reply = co_await StudyCycleStateReply::read(std::move(whole));
        }
        if (reply.failure)
            std::rethrow_exception(reply.failure);
        if (!isCurrent(t))
            co_return StudyCycleStatePtr{};
        StudyCycleStatePtr next = std::move(reply.state);
        m_stateFetchedAt = Clock::now();
        setState(next);
        fireAndForget(writeDiskCopy(t, next), "study cycle copy");
        co_return next;
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcStudy).noquote() << "❌ getState:" << cycleErrorText(failure);
    if (!isCurrent(t))
        co_return StudyCycleStatePtr{};
    if (!m_state) {
        if (std::optional<StudyCycleDiskCopy::Read> disk = StudyCycleDiskCopy::read(t.uid, true))
            setState(disk->state);
    }
    StudyCycleStatePtr held = m_state;
    co_return held;
}

QCoro::Task<> StudyCycleService::writeDiskCopy(Ticket t, StudyCycleStatePtr state)
{
    const QString text = co_await StudyCycleDiskCopy::encode(state);
    // A newer state, or a sign-out, came while the text was built.
    if (isCurrent(t) && m_state == state)
        StudyCycleDiskCopy::store(t.uid, text);
}

// ---- round blocks, today, windows ----

template<typename Record>
QCoro::Task<std::shared_ptr<const Record>> StudyCycleService::fetchRecord(Ticket t, RecordSlot<Record> slot)
{
    using Ptr = std::shared_ptr<const Record>;
    if (t.uid.isEmpty())
        co_return Ptr{};
    std::exception_ptr failure;
    try {
        const Json reply = co_await callCycleProcedure(QString::fromLatin1(slot.procedure));
        if (!isCurrent(t))
            co_return Ptr{};
        auto next = std::make_shared<const Record>(Record::fromJson(reply));
        this->*slot.fetchedAt = Clock::now();
        (this->*slot.publish)(next);
        co_return next;
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcStudy).noquote() << "❌" << QLatin1String(slot.operation) + QLatin1Char(':') << cycleErrorText(failure);
    Ptr held;
    if (isCurrent(t))
        held = this->*slot.value;
    co_return held;
}

QCoro::Task<StudyCycleRoundBlocksPtr> StudyCycleService::getWeekBlocks(bool force)
{
    if (!force && cycleFreshWithin(m_blocksFetchedAt, kBlocksFreshFor)) {
        StudyCycleRoundBlocksPtr held = m_roundBlocks;
        co_return held;
    }
    const Ticket t = ticket();
    const RecordSlot<StudyCycleRoundBlocks> slot{"get_study_cycle_round_blocks", "getWeekBlocks", &StudyCycleService::m_blocksFetchedAt,
                                                 &StudyCycleService::m_roundBlocks, &StudyCycleService::setRoundBlocks};
    SingleFlight<StudyCycleRoundBlocksPtr>::Factory factory = [this, t, slot] { return fetchRecord(t, slot); };
    const QString key = flightKey("blocks", t); // a named local: see the coroutine pitfalls
    co_return co_await m_blocksFlight.run(key, factory);
}

QCoro::Task<StudyCycleTodayPtr> StudyCycleService::getToday(bool force)
{
    // The engine's day is the Brasília study day, so the agenda is compared with it.
    if (!force && m_today && cycleFreshWithin(m_todayFetchedAt, kTodayFreshFor) && m_today->today.date() == StudyDay::today()) {
        StudyCycleTodayPtr held = m_today;
        co_return held;
    }
    const Ticket t = ticket();
    const RecordSlot<StudyCycleToday> slot{"get_study_cycle_today", "getToday", &StudyCycleService::m_todayFetchedAt,
                                           &StudyCycleService::m_today, &StudyCycleService::setToday};
    SingleFlight<StudyCycleTodayPtr>::Factory factory = [this, t, slot] { return fetchRecord(t, slot); };
    const QString key = flightKey("today", t); // a named local: see the coroutine pitfalls
    co_return co_await m_todayFlight.run(key, factory);
}

QCoro::Task<QList<StudyWindow>> StudyCycleService::getWindows(bool force)
{
    if (!force && m_windows && cycleFreshWithin(m_windowsFetchedAt, kWindowsFreshFor)) {
        QList<StudyWindow> held = *m_windows;
        co_return held;
    }
    const Ticket t = ticket();
    SingleFlight<QList<StudyWindow>>::Factory factory = [this, t] { return fetchWindows(t); };
    const QString key = flightKey("windows", t); // a named local: see the coroutine pitfalls
    co_return co_await m_windowsFlight.run(key, factory);
}

QCoro::Task<QList<StudyWindow>> StudyCycleService::fetchWindows(Ticket t)
{
    if (t.uid.isEmpty())
        co_return QList<StudyWindow>{};
    std::exception_ptr failure;
    try {
        // No filter and no order: the table's row rules give the signed-in user's rows.
        const backend_client::QueryResult rows =
            co_await SupabaseBackend::client().from(QStringLiteral("user_study_windows")).select().execute();
        if (!isCurrent(t))
            co_return QList<StudyWindow>{};
        QList<StudyWindow> list;
        if (rows.data.is_array()) {
            for (const Json &row : rows.data)
                if (row.is_object())
                    list.push_back(StudyWindow::fromJson(row));
        }
        m_windowsFetchedAt = Clock::now();
        setWindowsValue(std::make_shared<const QList<StudyWindow>>(list));
        co_return list;
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcStudy).noquote() << "❌ getWindows:" << cycleErrorText(failure);
    QList<StudyWindow> held;
    if (isCurrent(t) && m_windows)
        held = *m_windows;
    co_return held;
}

QCoro::Task<std::optional<StudyCyclePriority>> StudyCycleService::getTopPriority()
{
    if (cycleFreshWithin(m_stateFetchedAt, kStateFreshFor)) {
        std::optional<StudyCyclePriority> held = cycleTopPriorityOf(m_state);
        co_return held;
    }
    const Ticket t = ticket();
    if (t.uid.isEmpty())
        co_return std::nullopt;
    std::exception_ptr failure;
    try {
        const Json reply = co_await callCycleProcedure(QStringLiteral("get_study_cycle_top_priority"));
        if (!isCurrent(t))
            co_return std::nullopt;
        if (reply.is_null())
            co_return std::nullopt;
        co_return StudyCyclePriority::fromJson(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcStudy).noquote() << "❌ getTopPriority:" << cycleErrorText(failure);
    std::optional<StudyCyclePriority> held;
    if (isCurrent(t))
        held = cycleTopPriorityOf(m_state);
    co_return held;
}

// ---- the library ----

QCoro::Task<LibraryAccess> StudyCycleService::getLibraryAccess()
{
    if (m_libraryAccess) {
        const LibraryAccess kept = *m_libraryAccess;
        co_return kept;
    }
    const Ticket t = ticket();
    if (t.uid.isEmpty())
        co_return LibraryAccess{};
    std::exception_ptr failure;
    try {
        Json reply = co_await callCycleProcedure(QStringLiteral("get_study_cycle_library_access"));
        if (!reply.is_object())
            reply = Json::object();
        const LibraryAccess access{reply.value("uploads_enabled", Json()) == Json(true),
                                   reply.value("can_publish", Json()) == Json(true)};
        if (isCurrent(t))
            m_libraryAccess = access;
        co_return access;
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcStudy).noquote() << "❌ getLibraryAccess:" << cycleErrorText(failure);
    co_return LibraryAccess{};
}

QCoro::Task<LibraryPage> StudyCycleService::searchLibrary(StudyCycleLibrarySearch search)
{
    Json params = Json::object();
    params["p_query"] = nullptr;
    if (search.query && !search.query->trimmed().isEmpty())
        params["p_query"] = search.query->trimmed();
    params["p_category"] = nullptr;
    if (search.category)
        params["p_category"] = libraryCategoryWire(*search.category);
    params["p_tag"] = nullptr;
    if (search.tag)
        params["p_tag"] = *search.tag;
    params["p_verified_only"] = search.verifiedOnly;
    params["p_sort"] = librarySortWire(search.sort);
    params["p_offset"] = search.offset;
    params["p_limit"] = search.limit;
    return searchLibraryWith(std::move(params));
}

QCoro::Task<LibraryPage> StudyCycleService::searchLibraryWith(Json params)
{
    Json reply = co_await guardedCycleCall(QStringLiteral("search_study_cycle_library"), std::move(params));
    if (!reply.is_object())
        reply = Json::object();
    co_return LibraryPage::fromJson(reply);
}

QCoro::Task<LibraryItemDetail> StudyCycleService::getLibraryItem(QString id)
{
    return libraryItemWith(Json{{"p_id", id}});
}

QCoro::Task<LibraryItemDetail> StudyCycleService::libraryItemWith(Json params)
{
    const Json reply = co_await guardedCycleCall(QStringLiteral("get_study_cycle_library_item"), std::move(params));
    co_return LibraryItemDetail::fromJson(reply);
}

// ---- invalidation and resets ----

QCoro::Task<> StudyCycleService::invalidate()
{
    m_stateFetchedAt = {};
    m_blocksFetchedAt = {};
    m_todayFetchedAt = {};
    fireAndForget(StudyCycleDashboardService::instance().invalidate(), "cycle dashboard invalidate");
    (void)co_await getState(true);
    auto blocks = getWeekBlocks(true);
    auto today = getToday(true);
    (void)co_await blocks;
    (void)co_await today;
}

void StudyCycleService::reset()
{
    ++m_generation;
    m_stateFetchedAt = {};
    m_blocksFetchedAt = {};
    m_todayFetchedAt = {};
    m_windowsFetchedAt = {};
    m_libraryAccess.reset();
    m_blockFit.reset();
    setState(nullptr);
    setRoundBlocks(nullptr);
    setToday(nullptr);
    setWindowsValue(nullptr);
    fireAndForget(StudyCycleDashboardService::instance().reset(), "cycle dashboard reset");
}

QCoro::Task<> StudyCycleService::clearLocalCaches()
{
    m_stateFetchedAt = {};
    m_blocksFetchedAt = {};
    m_todayFetchedAt = {};
    m_windowsFetchedAt = {};
    co_await ignoringErrors(StudyCycleDashboardService::instance().reset(), "cycle dashboard reset");
    if (const QString uid = cycleServiceUser(); !uid.isEmpty())
        StudyCycleDiskCopy::remove(uid);
}

} // namespace kelvra

#include "moc_study_cycle_service.cpp"
