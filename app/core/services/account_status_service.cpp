#include "core/services/account_status_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

AccountStatusService &AccountStatusService::instance()
{
    static AccountStatusService service;
    return service;
}

QCoro::Task<> AccountStatusService::refresh(bool force)
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return;
    const QString key = QStringLiteral("status");
    if (m_loaded && !force && !m_fetch.isRunning(key))
        co_return;
    SingleFlight<void>::Factory start = [this] { return fetch(); };
    co_await m_fetch.run(key, start);
}

QCoro::Task<> AccountStatusService::fetch()
{
    try {
        const qint64 t0 = Clock::nowMs();
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_account_status"));
        const qint64 t1 = Clock::nowMs();
        if (reply.is_object()) {
            const bool before = isSuspended();
            if (const auto now = optString(reply, "now")) {
                const QDateTime server = QDateTime::fromString(*now, Qt::ISODateWithMs);
                if (server.isValid())
                    m_serverSkewMs = server.toMSecsSinceEpoch() - (t0 + t1) / 2;
            }
            m_case.reset();
            const auto suspended = reply.find("suspended");
            const auto caseIt = reply.find("case");
            if (suspended != reply.end() && suspended->is_boolean() && suspended->get<bool>() && caseIt != reply.end()
                && caseIt->is_object()) {
                AccountSuspension c;
                c.code = readString(*caseIt, "code");
                if (const auto ends = optString(*caseIt, "ends_at"))
                    c.endsAt = QDateTime::fromString(*ends, Qt::ISODateWithMs);
                c.publicMessage = readString(*caseIt, "public_message");
                m_case = c;
            }
            m_loaded = true;
            if (before != isSuspended())
                Q_EMIT changed();
        }
    } catch (const std::exception &e) {
        qCWarning(lcSession) << "⚠️ account status fetch failed; keeping the last one:" << e.what();
    }
}

bool AccountStatusService::isSuspended() const
{
    return m_case && m_case->isActiveAt(QDateTime::fromMSecsSinceEpoch(Clock::nowMs() + m_serverSkewMs, Qt::UTC));
}

void AccountStatusService::clear()
{
    const bool was = isSuspended();
    m_loaded = false;
    m_case.reset();
    m_serverSkewMs = 0;
    if (was)
        Q_EMIT changed();
}

} // namespace kelvra

#include "moc_account_status_service.cpp"
