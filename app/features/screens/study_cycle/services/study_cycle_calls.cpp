/*
 * Runs remote procedures through the Supabase client and sorts their failures into three kinds:
 * transient ones are tried again, business refusals become StudyCycleException, and the rest pass
 * to the caller unchanged. The guarded call is layered on the plain one, so it gets the same
 * retry.
 */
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
    // Reads as nobody signed in while the backend is not initialised, so the user is not asked of
    // it too early.
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

} // namespace

namespace {

// One retry after kCycleRetryDelay when the database answers a deadlock or a
// serialisation failure. The call is taken by value, so it lives in this frame.
template <typename Result, typename Call>
QCoro::Task<Result> withCycleRetry(QString procedure, Call call)
{
    // Carries the code out of the handler, since C++ does not allow co_await inside a catch block.
    std::optional<QString> retryCode;
    try {
        // Awaited inside the try, so a failure raised while the call runs reaches the handler
        // below.
        co_return co_await call();
    } catch (const backend_client::BackendError &e) {
        if (!isTransientCycleError(e.code()))
            throw;
        retryCode = e.code();
    }
    qCDebug(lcStudy).noquote() << "↻" << procedure + QStringLiteral(":") << *retryCode + QStringLiteral(", tentando de novo");
    co_await delayFor(kCycleRetryDelay);
    // Outside the try, so a second failure goes straight to the caller.
    co_return co_await call();
}

} // namespace

QCoro::Task<Json> callCycleProcedure(QString procedure, Json params)
{
    // Holds its own copies of the arguments, because the retry may invoke it a second time.
    const auto call = [procedure, params] { return SupabaseBackend::client().rpc(procedure, params); };
    co_return co_await withCycleRetry<Json>(procedure, call);
}

QCoro::Task<QByteArray> callCycleProcedureText(QString procedure, Json params)
{
    const auto call = [procedure, params] { return SupabaseBackend::client().rpcText(procedure, params); };
    co_return co_await withCycleRetry<QByteArray>(procedure, call);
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
