#include "features/user/onboarding/onboarding_completion.h"

#include "core/router/app_router.h"
#include "core/services/notification_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/streak/streak_service.h"
#include "features/user/onboarding/onboarding_draft_service.h"
#include "features/user/onboarding/onboarding_service.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

void OnboardingCompletion::submit(Json answers)
{
    if (m_busy)
        return;
    setState(true, {});
    fireAndForget(run(std::move(answers)), "onboarding");
}

QCoro::Task<> OnboardingCompletion::run(Json answers)
{
    QPointer<OnboardingCompletion> self = this;
    QString error;
    try {
        const QString owner = SupabaseBackend::currentUserId();
        OnboardingService service;
        co_await service.completeOnboarding(std::move(answers));
        OnboardingDraftService(owner).clear();
        AuthGuardProvider &guard = authGuardProvider();
        co_await guard.markOnboardingComplete();
        fireAndForget(NotificationService::instance().requestPermissions(), "notification permission");
        co_await guard.refresh();
        // Completing the profile is the first study day; the call never throws.
        (void)co_await StreakService::instance().activateStreak();
    } catch (const OnboardingException &e) {
        error = e.message();
    } catch (const std::exception &) {
        error = QStringLiteral("Não deu para salvar seu perfil. Confira a internet e tente de novo.");
    }
    if (self)
        setState(false, error);
}

void OnboardingCompletion::setState(bool busy, QString error)
{
    m_busy = busy;
    m_error = std::move(error);
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_onboarding_completion.cpp"
