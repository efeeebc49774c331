#include "features/screens/study_cycle/services/study_cycle_calls.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "platform/async/clock_delay.h"
#include "platform/backend_client/backend_error.h"

#include <QDebug>
#include <optional>

namespace kelvra {

namespace {

bool isTransientCycleError(const QString &code)
{
    return code == QLatin1String("40P01") || code == QLatin1String("40001");
}

QString cycleCallUser()
{
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

} // namespace

QCoro::Task<Json> callCycleProcedure(QString procedure, Json params)
{
    std::optional<QString> retryCode;
    try {
        co_return co_await SupabaseBackend::client().rpc(procedure, params);
    } catch (const backend_client::BackendError &e) {
        if (!isTransientCycleError(e.code()))
            throw;
        retryCode = e.code();
    }
    qCDebug(lcStudy).noquote() << "↻" << procedure + QStringLiteral(":") << *retryCode + QStringLiteral(", tentando de novo");
    co_await delayFor(kCycleRetryDelay);
    co_return co_await SupabaseBackend::client().rpc(procedure, params);
}

QCoro::Task<QByteArray> callCycleProcedureText(QString procedure, Json params)
{
    std::optional<QString> retryCode;
    try {
        co_return co_await SupabaseBackend::client().rpcText(procedure, params);
    } catch (const backend_client::BackendError &e) {
        if (!isTransientCycleError(e.code()))
            throw;
        retryCode = e.code();
    }
    qCDebug(lcStudy).noquote() << "↻" << procedure + QStringLiteral(":") << *retryCode + QStringLiteral(", tentando de novo");
    co_await delayFor(kCycleRetryDelay);
    co_return co_await SupabaseBackend::client().rpcText(procedure, params);
}

QCoro::Task<Json> guardedCycleCall(QString procedure, Json params)
{
    if (cycleCallUser().isEmpty())
        throw StudyCycleException(StudyCycleException::kNotAuthenticated);
    std::optional<QString> refusal;
    try {
        co_return co_await callCycleProcedure(procedure, std::move(params));
    } catch (const backend_client::BackendError &e) {
        if (e.code() != QLatin1String("P0001")) {
            qCWarning(lcStudy).noquote() << "❌" << procedure + QStringLiteral(":") << e.message();
            throw;
        }
        refusal = e.message().trimmed();
    }
    throw StudyCycleException(*refusal);
}

} // namespace kelvra
