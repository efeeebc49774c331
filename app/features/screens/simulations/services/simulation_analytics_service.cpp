#include "features/screens/simulations/services/simulation_analytics_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/simulations/models/analytics_json.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"

#include <QDebug>
#include <exception>

namespace kelvra {

namespace {

// The rivals of a stored or fresh reply; a "rivals" that is not a list is none.
QList<SimRival> analyticsRivalsOf(const Json &reply)
{
    return analytics_json::records<SimRival>(reply, "rivals");
}

// What a refused reply says: its "error", or the reply's type when it is no object.
QString analyticsFailureOf(const Json &reply)
{
    if (!reply.is_object())
        return QString::fromLatin1(reply.type_name());
    const auto error = reply.find("error");
    return error == reply.end() ? QStringLiteral("null") : (error->is_string() ? error->get<QString>() : QString::fromStdString(error->dump()));
}

// Built outside the coroutine: conditional temporaries inside one are miscompiled.
Json analyticsParams(const std::optional<qint64> &days, const std::optional<QString> &source)
{
    return Json{{"p_days", days ? Json(*days) : Json()}, {"p_source", source ? Json(*source) : Json()}, {"p_sections", Json()}};
}

bool analyticsSucceeded(const Json &reply)
{
    if (!reply.is_object())
        return false;
    const auto success = reply.find("success");
    return success != reply.end() && success->is_boolean() && success->get<bool>();
}

} // namespace

SimulationAnalyticsService &SimulationAnalyticsService::instance()
{
    static SimulationAnalyticsService service;
    return service;
}

QCoro::Task<std::optional<SimAnalytics>> SimulationAnalyticsService::getAnalytics(bool force, AnalyticsSource source,
                                                                                   AnalyticsWindow window)
{
    const std::optional<qint64> days = AnalyticsWindowExt::days(window);
    const std::optional<QString> wire = AnalyticsSourceExt::wireValue(source);
    try {
        SimulationStatsCache &cache = SimulationStatsCache::instance();
        if (!force) {
            if (std::optional<Json> hit = co_await cache.getAnalytics(days, wire))
                co_return SimAnalytics::fromJson(*hit);
        }
        Json params = analyticsParams(days, wire);
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_my_simulation_analytics"), std::move(params));
        if (!analyticsSucceeded(reply)) {
            qCWarning(lcSimulations).noquote() << QStringLiteral("❌ analytics: ") + analyticsFailureOf(reply);
            co_return std::nullopt;
        }
        co_await cache.putAnalytics(days, wire, reply);
        co_return SimAnalytics::fromJson(reply);
    } catch (const std::exception &e) {
        qCWarning(lcSimulations).noquote() << QStringLiteral("❌ getAnalytics: ") + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<SimRival>>> SimulationAnalyticsService::getRivals(bool force)
{
    try {
        SimulationStatsCache &cache = SimulationStatsCache::instance();
        if (!force) {
            if (std::optional<Json> hit = co_await cache.getRivals(std::nullopt))
                co_return analyticsRivalsOf(*hit);
        }
        Json params{{"p_limit", kRivalsLimit}, {"p_days", Json()}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_my_simulation_rivals"), std::move(params));
        if (!analyticsSucceeded(reply)) {
            qCWarning(lcSimulations).noquote() << QStringLiteral("❌ rivals: ") + analyticsFailureOf(reply);
            co_return std::nullopt;
        }
        co_await cache.putRivals(std::nullopt, reply);
        co_return analyticsRivalsOf(reply);
    } catch (const std::exception &e) {
        qCWarning(lcSimulations).noquote() << QStringLiteral("❌ getRivals: ") + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

} // namespace kelvra
