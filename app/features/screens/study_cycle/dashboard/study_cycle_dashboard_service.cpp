/*
 * Loads study cycle dashboards through a remote procedure and keeps the replies in a local box. A
 * load tries the stored snapshot first, then joins or starts the request for its key, and a zero
 * timer writes the reply after the load has gone on. m_generation ties the parts together: a
 * request carries the value it started with, and its reply is written only while that value is
 * still current. A box that can't be opened counts as an empty cache, so a load still works
 * without it.
 */
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"
#include "core/supabase/supabase_backend.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "platform/async/clock.h"
#include "platform/backend_client/backend_error.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <exception>

namespace kelvra {

namespace {

// Null while the store isn't ready or the box can't be opened; each caller takes null as no cache.
Box *openDashboardBox()
{
    HiveDB &hive = HiveDB::instance();
    if (!hive.isReady())
        return nullptr;
    try {
        return &hive.cycleDashboard();
    } catch (const std::exception &) {
        return nullptr;
    }
}

QString dashboardUser()
{
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

std::optional<StudyCycleDashboardSnapshot> readSnapshot(Box *box, const QString &key)
{
    if (!box)
        return std::nullopt;
    // A record that can't be read counts as missing, so the load goes on to a request instead of
    // failing.
    try {
        return box->getRecord<StudyCycleDashboardSnapshot>(key);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Checks the schema but not the age, so the same function serves a fresh answer, the fallback
// after a failure and cached().
std::optional<StudyCycleDashboard> usableDashboard(const std::optional<StudyCycleDashboardSnapshot> &snapshot)
{
    if (!snapshot || snapshot->schema != StudyCycleDashboardSnapshot::kSchema)
        return std::nullopt;
    return snapshot->dashboard;
}

StudyCycleDashboardSnapshot snapshotNow(StudyCycleDashboard dashboard)
{
    return {StudyCycleDashboardSnapshot::kSchema, Clock::now().toLocalTime(), std::move(dashboard)};
}

} // namespace

StudyCycleDashboardService &StudyCycleDashboardService::instance()
{
    static StudyCycleDashboardService service;
    return service;
}

QString StudyCycleDashboardService::cacheKey(const QString &uid, DashboardRange range,
                                             const std::optional<QString> &groupId)
{
    // User u1 with 12 weeks and no group gives u1_12_all; invalidate relies on the user id and an
    // underscore coming first.
    return uid + QLatin1Char('_') + QString::number(dashboardRangeWeeks(range)) + QLatin1Char('_')
           + groupId.value_or(QStringLiteral("all"));
}

bool StudyCycleDashboardService::isStaleSnapshot(const StudyCycleDashboardSnapshot &snapshot)
{
    const qint64 ageMs = snapshot.savedAt.msecsTo(Clock::now());
    // Exactly 10 minutes, 600,000 ms, is already stale. The day is a second limit: a snapshot
    // saved at 23:55 and read at 00:02 is only 7 minutes old, yet its day is over.
    if (ageMs >= std::chrono::milliseconds(kFreshFor).count())
        return true;
    return !snapshot.dashboard || snapshot.dashboard->today != StudyDay::today();
}

QCoro::Task<DashboardLoad> StudyCycleDashboardService::load(DashboardRange range, std::optional<QString> groupId, bool force)
{
    const QString uid = dashboardUser();
    if (uid.isEmpty())
        co_return DashboardLoad{};
    const QString key = cacheKey(uid, range, groupId);
    const auto snapshot = readSnapshot(openDashboardBox(), key);
    const std::optional<StudyCycleDashboard> cachedDashboard = usableDashboard(snapshot);
    if (!force && cachedDashboard && !isStaleSnapshot(*snapshot))
        co_return DashboardLoad{cachedDashboard, false};

    std::optional<StudyCycleDashboard> fetched;
    bool failed = false;
    try {
        const quint64 generation = m_generation;
        const int weeks = dashboardRangeWeeks(range);
        SingleFlight<std::optional<StudyCycleDashboard>>::Factory factory = [this, key, weeks, groupId, generation] {
            return fetch(key, weeks, groupId, generation);
        };
        fetched = co_await m_inFlight.run(key, factory);
        failed = !fetched;
    } catch (const StudyCycleException &) {
        // Passed on ahead of the general handlers, which would turn the refusal into a stale or
        // empty answer.
        throw;
    } catch (const std::exception &e) {
        qCWarning(lcCache).noquote() << QStringLiteral("❌ load(") + key + QStringLiteral("): ") + QString::fromUtf8(e.what());
        failed = true;
    } catch (...) {
        qCWarning(lcCache).noquote() << QStringLiteral("❌ load(") + key + QStringLiteral("): unknown error");
        failed = true;
    }
    if (!failed)
        co_return DashboardLoad{std::move(fetched), false};
    // force skips only the freshness check: the snapshot was still read above and serves as the
    // fallback here.
    if (cachedDashboard)
        co_return DashboardLoad{cachedDashboard, true};
    co_return DashboardLoad{};
}

QCoro::Task<std::optional<StudyCycleDashboard>> StudyCycleDashboardService::fetch(QString key, int weeks,
                                                                                 std::optional<QString> groupId,
                                                                                 quint64 generation)
{
    const Json params{{"p_weeks", weeks}, {"p_group_id", groupId ? Json(groupId->toStdString()) : Json(nullptr)}};
    Json reply;
    std::optional<QString> refusal;
    try {
        reply = co_await SupabaseBackend::client().rpc(kProcedure, params);
    } catch (const backend_client::BackendError &e) {
        // P0001 is the code PostgreSQL gives to RAISE EXCEPTION by default, so the message is the
        // procedure's own. Other codes go on to load, which falls back to the snapshot.
        if (e.code() != QLatin1String("P0001"))
            throw;
        refusal = e.message().trimmed();
    }
    if (refusal)
        throw StudyCycleException(*refusal);
    if (!reply.is_object()) {
        qCWarning(lcCache).noquote() << QStringLiteral("❌ load(") + key + QStringLiteral("): a reply that is not an object");
        co_return std::nullopt;
    }
    StudyCycleDashboard dashboard = StudyCycleDashboard::fromJson(reply);
    // Not awaited: the load answers first. A reset or an invalidation since the request
    // started makes this reply too old to keep.
    if (generation == m_generation) {
        QTimer::singleShot(0, QCoreApplication::instance(), [this, key, dashboard, generation] {
            // Asked again because an invalidation or a reset can run between the reply and this
            // timer.
            if (generation == m_generation)
                write(key, dashboard);
        });
    }
    co_return dashboard;
}

void StudyCycleDashboardService::write(const QString &key, const StudyCycleDashboard &dashboard)
{
    Box *box = openDashboardBox();
    if (!box)
        return;
    // A failed write is only logged: the dashboard is usable without it, and this can run from a
    // timer callback, which has no caller to handle an error.
    try {
        box->putRecord(key, snapshotNow(dashboard));
    } catch (const std::exception &e) {
        qCWarning(lcCache).noquote() << QStringLiteral("⚠️ write(") + key + QStringLiteral("): ") + QString::fromUtf8(e.what());
    }
}

std::optional<StudyCycleDashboard> StudyCycleDashboardService::cached(const std::optional<QString> &groupId,
                                                                      DashboardRange range) const
{
    const QString uid = dashboardUser();
    Box *box = openDashboardBox();
    if (uid.isEmpty() || !box)
        return std::nullopt;
    return usableDashboard(readSnapshot(box, cacheKey(uid, range, groupId)));
}

QCoro::Task<> StudyCycleDashboardService::debugSeed(DashboardRange range, StudyCycleDashboard dashboard)
{
    const QString uid = dashboardUser();
    Box *box = openDashboardBox();
    if (uid.isEmpty() || !box)
        co_return;
    write(cacheKey(uid, range, std::nullopt), dashboard);
}

QCoro::Task<> StudyCycleDashboardService::invalidate()
{
    const QString uid = dashboardUser();
    Box *box = openDashboardBox();
    if (uid.isEmpty() || !box)
        co_return;
    // The new number makes pending writes fail their check, and forgetting the running requests
    // makes the next load start its own instead of joining one from before the change.
    ++m_generation;
    m_inFlight.forgetAll();
    try {
        QStringList mine;
        // The underscore ends the id, so the prefix u1_ takes u1_12_all and leaves u10_12_all.
        const QString prefix = uid + QLatin1Char('_');
        for (const QString &key : box->keys())
            if (key.startsWith(prefix))
                mine << key;
        if (!mine.isEmpty())
            box->removeAll(mine);
    } catch (const std::exception &e) {
        qCWarning(lcCache).noquote() << QStringLiteral("⚠️ invalidate: ") + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> StudyCycleDashboardService::reset()
{
    // Raised before the box is looked for, so replies still on the way are not stored even when no
    // box is open now.
    ++m_generation;
    m_inFlight.forgetAll();
    Box *box = openDashboardBox();
    if (!box)
        co_return;
    try {
        box->clear();
    } catch (const std::exception &) {
    }
}

} // namespace kelvra
