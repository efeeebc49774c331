/*
 * Holds one timer style for the whole process and mirrors it to the config box. Both update and
 * reload go through set, which alone changes the value and emits changed; reload also runs as a
 * step of the account data wipe.
 */
#include "features/screens/timer/services/timer_style_service.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"
#include "core/supabase/account_data_resets.h"

#include <QDebug>

namespace kelvra {

namespace {
const QString kTimerStyleKey = QStringLiteral("display_style");

// A missing value, one that is not a map and a read error all end in the default style, so the
// constructor and reload always get a usable one.
TimerStyleConfig storedTimerStyle()
{
    try {
        const auto value = HiveDB::instance().config().get(kTimerStyleKey);
        if (value && value->isMap())
            return TimerStyleConfig::fromMap(value->toJson());
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The timer style cannot be read:" << e.what();
    }
    return {};
}

// The boxes go at sign-out; the next account starts from its own stored style.
const bool kTimerStyleForgotten = AccountDataResets::addLocalWipe(LocalWipeStep::timerStyle, "TimerStyleService", []() -> QCoro::Task<> {
    TimerStyleService::instance().reload();
    co_return;
});
} // namespace

TimerStyleService &TimerStyleService::instance()
{
    // Never deleted, so code that still runs while the process exits can use it.
    static TimerStyleService *service = new TimerStyleService;
    return *service;
}

TimerStyleService::TimerStyleService() : m_current(storedTimerStyle()) {}

void TimerStyleService::set(const TimerStyleConfig &config)
{
    // An equal style emits nothing, so a reload that finds the same value stays silent.
    if (config == m_current)
        return;
    m_current = config;
    Q_EMIT changed();
}

void TimerStyleService::update(const TimerStyleConfig &config)
{
    set(config);
    // Runs after set, so listeners of changed have already seen the new style before it is stored.
    try {
        HiveDB::instance().config().put(kTimerStyleKey, BoxValue::fromJson(config.toMap()));
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The timer style was not stored:" << e.what();
    }
}

void TimerStyleService::reload()
{
    set(storedTimerStyle());
}

} // namespace kelvra

#include "moc_timer_style_service.cpp"
