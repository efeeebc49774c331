/*
 * Two one-shot timers and a tap lead to open(), which raises the open flag, starts the stamp and
 * emits openRequested(). The view has to answer with promoClosed(), or the flag stays up and later
 * openings are ignored. After stop() the stopped flag closes each of these paths.
 */
#include "features/screens/olympiads/controllers/auth_promo_controller.h"

#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/auth_promo_service.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

namespace {
TimerSource *g_promoTimers = nullptr;
} // namespace

bool AuthPromoController::signedInNow()
{
    return SupabaseBackend::currentUser().has_value();
}

void AuthPromoController::setDefaultTimersForTests(TimerSource *timers)
{
    g_promoTimers = timers;
}

AuthPromoController::AuthPromoController(bool signedIn, TimerSource *timers, QObject *parent)
    : QObject(parent), m_signedIn(signedIn)
{
    if (m_signedIn)
        return;
    // The source passed in wins, then the test default, then the system's.
    TimerSource &source = timers ? *timers : g_promoTimers ? *g_promoTimers : TimerSource::system();
    m_pillCall = source.singleShot(kPillDelay, [this] {
        m_pillCall.reset();
        if (m_stopped)
            return;
        m_pillShown = true;
        Q_EMIT pillShown();
    });
    m_autoCall = source.singleShot(kAutoDelay, [this] {
        m_autoCall.reset();
        fireAndForget(tryAuto(), "auth promo");
    });
}

AuthPromoController::~AuthPromoController()
{
    stop();
}

QCoro::Task<> AuthPromoController::tryAuto()
{
    if (m_stopped || m_open)
        co_return;
    // The controller may be destroyed during the wait, so the guard is tested before a member is
    // touched. open() then tests both flags again, since a tap or stop() may have come in between.
    QPointer<AuthPromoController> self(this);
    const bool allowed = co_await AuthPromoService::instance().canShow();
    if (self && allowed)
        self->open();
}

void AuthPromoController::tapPill()
{
    if (!m_open)
        open();
}

void AuthPromoController::open()
{
    if (m_stopped || m_open)
        return;
    m_open = true;
    fireAndForget(AuthPromoService::instance().markShown(), "auth promo stamp");
    Q_EMIT openRequested();
}

void AuthPromoController::promoClosed()
{
    if (!m_stopped)
        m_open = false;
}

void AuthPromoController::stop()
{
    m_stopped = true;
    m_pillCall.reset();
    m_autoCall.reset();
}

} // namespace kelvra

#include "moc_auth_promo_controller.cpp"
