#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <exception>

namespace kelvra {

namespace {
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
} // namespace

StudyCycleDashboardService &StudyCycleDashboardService::instance()
{
    static StudyCycleDashboardService service;
    return service;
}

QString StudyCycleDashboardService::cacheKey(const QString &uid, DashboardRange range,
                                             const std::optional<QString> &groupId)
{
    return uid + QLatin1Char('_') + QString::number(dashboardRangeWeeks(range)) + QLatin1Char('_')
           + groupId.value_or(QStringLiteral("all"));
}

std::optional<StudyCycleDashboard> StudyCycleDashboardService::cached(const std::optional<QString> &groupId,
                                                                      DashboardRange range) const
{
    const QString uid = SupabaseBackend::currentUserId();
    Box *box = openDashboardBox();
    if (uid.isEmpty() || !box)
        return std::nullopt;
    try {
        const auto snapshot = box->getRecord<StudyCycleDashboardSnapshot>(cacheKey(uid, range, groupId));
        if (!snapshot || snapshot->schema != StudyCycleDashboardSnapshot::kSchema)
            return std::nullopt;
        return snapshot->dashboard;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QCoro::Task<> StudyCycleDashboardService::debugSeed(DashboardRange range, StudyCycleDashboard dashboard)
{
    const QString uid = SupabaseBackend::currentUserId();
    Box *box = openDashboardBox();
    if (uid.isEmpty() || !box)
        co_return;
    const QString key = cacheKey(uid, range, std::nullopt);
    try {
        box->putRecord(key, StudyCycleDashboardSnapshot{StudyCycleDashboardSnapshot::kSchema,
                                                        Clock::now().toLocalTime(), std::move(dashboard)});
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ write(" << key << "):" << e.what();
    }
}

QCoro::Task<> StudyCycleDashboardService::invalidate()
{
    const QString uid = SupabaseBackend::currentUserId();
    Box *box = openDashboardBox();
    if (uid.isEmpty() || !box)
        co_return;
    try {
        QStringList mine;
        const QString prefix = uid + QLatin1Char('_');
        for (const QString &key : box->keys())
            if (key.startsWith(prefix))
                mine << key;
        if (!mine.isEmpty())
            box->removeAll(mine);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ invalidate:" << e.what();
    }
}

QCoro::Task<> StudyCycleDashboardService::reset()
{
    Box *box = openDashboardBox();
    if (!box)
        co_return;
    try {
        box->clear();
    } catch (const std::exception &) {
    }
}

} // namespace kelvra
