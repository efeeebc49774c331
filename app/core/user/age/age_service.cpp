#include "core/user/age/age_service.h"

#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"

#include <QDebug>

namespace kelvra {

AgeService &AgeService::instance()
{
    static AgeService service;
    return service;
}

QCoro::Task<AgeBracket> AgeService::syncOnStartup()
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("fn_get_age_unlocks"));
        if (!reply.is_object())
            throw std::runtime_error("the age reply is not an object");
        const AgeBracket bracket = ageBracketFromWire(readString(reply, "bracket"));
        AgeNotifier::instance().update(bracket);
        if (const QStringList unlocked = readStringList(reply, "newly_unlocked"); !unlocked.isEmpty())
            m_pendingUnlocks = unlocked;
        co_return bracket;
    } catch (const std::exception &e) {
        qDebug() << "⚠️ age sync failed:" << e.what();
    }
    co_return AgeNotifier::instance().value();
}

std::optional<QStringList> AgeService::consumePendingUnlocks()
{
    auto out = std::exchange(m_pendingUnlocks, std::nullopt);
    if (out && out->isEmpty())
        return std::nullopt;
    return out;
}

} // namespace kelvra
