#include "core/user/guardian/guardian_status_service.h"

#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

namespace {
const bool kGuardianStatusServiceResetRegistered = AccountDataResets::addSignedOutReset(SignedOutStep::guardianStatus,
                                                                   "GuardianStatusService",
                                                                   [](QString) -> QCoro::Task<> {
                                                                       GuardianStatusService::instance().clear();
                                                                       co_return;
                                                                   });
} // namespace

GuardianStatusService &GuardianStatusService::instance()
{
    static GuardianStatusService service;
    return service;
}

QCoro::Task<std::optional<TeenGuardianStatus>> GuardianStatusService::refresh(bool force)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    if (uid != m_statusUser) {
        m_status.reset();
        m_fetchedAt = {};
        m_statusUser = uid;
    }
    const bool fresh = m_fetchedAt.isValid() && m_fetchedAt.msecsTo(Clock::now()) < 1000 * kFreshFor.count();
    if (force || !fresh) {
        // Named first: GCC 12 destroys a non-trivial temporary argument of a co_await twice.
        const QString key = QStringLiteral("status");
        SingleFlight<void>::Factory start = [this, uid] { return fetch(uid); };
        co_await m_fetch.run(key, start);
        if (SupabaseBackend::currentUserId() != uid)
            co_return std::nullopt;
    }
    std::optional<TeenGuardianStatus> copy = m_status;
    co_return copy;
}

QCoro::Task<> GuardianStatusService::fetch(QString uid)
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_guardian_status"));
        // A reply for a signed-out or switched account is dropped.
        if (SupabaseBackend::currentUserId() == uid && m_statusUser == uid) {
            if (auto status = TeenGuardianStatus::fromJson(reply)) {
                m_status = std::move(status);
                m_fetchedAt = Clock::now();
                Q_EMIT changed();
            }
        }
    } catch (const std::exception &e) {
        qDebug() << "⚠️ guardian status fetch failed; keeping the last one:" << e.what();
    }
}

std::optional<MinorControls> GuardianStatusService::controls() const
{
    if (m_status)
        return m_status->controls;
    const AgeBracket bracket = AgeNotifier::instance().value();
    if (bracket == AgeBracket::under14 || bracket == AgeBracket::age14to15)
        return MinorControls::locked();
    return std::nullopt;
}

bool GuardianStatusService::allowed(bool MinorControls::*control) const
{
    const auto c = controls();
    return !c || (*c).*control;
}

std::optional<QString> GuardianStatusService::guardianName() const
{
    if (!m_status || !m_status->link)
        return std::nullopt;
    return m_status->link->guardianName;
}

void GuardianStatusService::clear()
{
    m_status.reset();
    m_statusUser.clear();
    m_fetchedAt = {};
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_guardian_status_service.cpp"
