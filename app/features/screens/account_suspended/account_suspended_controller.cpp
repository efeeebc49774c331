#include "features/screens/account_suspended/account_suspended_controller.h"

#include "core/services/account_status_service.h"
#include "core/supabase/auth_service.h"
#include "platform/async/timer_source.h"

#include <QPointer>

namespace kelvra {

namespace {
TimerSource *g_suspendedTimers = nullptr;
AccountSuspendedController::SignOutAction g_suspendedSignOut;
} // namespace

void AccountSuspendedController::setDefaultsForTests(TimerSource *timers, SignOutAction signOut)
{
    g_suspendedTimers = timers;
    g_suspendedSignOut = std::move(signOut);
}

AccountSuspendedController::AccountSuspendedController(TimerSource *timers, SignOutAction signOut, QObject *parent)
    : QObject(parent), m_timers(timers ? timers : g_suspendedTimers), m_signOut(signOut ? std::move(signOut) : g_suspendedSignOut)
{
    if (!m_signOut)
        m_signOut = []() -> QCoro::Task<> {
            AuthService auth;
            co_await auth.signOut();
        };
    m_statusConnection = connect(&AccountStatusService::instance(), &AccountStatusService::changed, this,
                                 &AccountSuspendedController::notify);
    TimerSource &source = m_timers ? *m_timers : TimerSource::system();
    const QPointer<AccountSuspendedController> self(this);
    m_ticker = source.repeating(kTick, [self] {
        if (self && self->suspension() && self->suspension()->endsAt)
            self->notify();
    });
}

AccountSuspendedController::~AccountSuspendedController()
{
    dispose();
}

void AccountSuspendedController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_ticker.reset();
    disconnect(m_statusConnection);
}

void AccountSuspendedController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

std::optional<AccountSuspension> AccountSuspendedController::suspension() const
{
    const auto &status = AccountStatusService::instance().status();
    return status ? status->suspensionCase : std::nullopt;
}

AppealState AccountSuspendedController::appeal() const
{
    const auto &status = AccountStatusService::instance().status();
    return status ? status->appeal : AppealState{};
}

QDateTime AccountSuspendedController::now() const
{
    return AccountStatusService::instance().now();
}

std::optional<std::chrono::milliseconds> AccountSuspendedController::remaining() const
{
    const auto held = suspension();
    return held ? held->remainingAt(now()) : std::nullopt;
}

QCoro::Task<> AccountSuspendedController::refresh()
{
    if (m_refreshing)
        co_return;
    const QPointer<AccountSuspendedController> self(this);
    m_refreshing = true;
    notify();
    std::exception_ptr failure;
    try {
        co_await AccountStatusService::instance().refresh(true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_refreshing = false;
        notify();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> AccountSuspendedController::signOut()
{
    if (m_signingOut)
        co_return;
    const QPointer<AccountSuspendedController> self(this);
    const SignOutAction action = m_signOut;
    m_signingOut = true;
    notify();
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_signingOut = false;
        notify();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<std::optional<AppealSubmitError>> AccountSuspendedController::submitAppeal(QString text)
{
    co_return co_await AccountStatusService::instance().submitAppeal(std::move(text));
}

} // namespace kelvra

#include "moc_account_suspended_controller.cpp"
