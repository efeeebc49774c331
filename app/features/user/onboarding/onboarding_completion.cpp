/*
 * Chains the end of onboarding in one coroutine, so each awaited step starts only after the one
 * before it has succeeded, and an exception from any of them reaches whoever awaits run.
 */
#include "features/user/onboarding/onboarding_completion.h"

#include "core/router/app_router.h"
#include "core/services/notification_service.h"
#include "core/services/smart_notification_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/streak/streak_service.h"
#include "features/user/onboarding/onboarding_draft_service.h"
#include "features/user/onboarding/onboarding_service.h"
#include "platform/async/async.h"

namespace kelvra {

QCoro::Task<> OnboardingCompletion::run(Json answers)
{
    // The draft belongs to the account that answered, whoever is signed in later.
    const QString owner = SupabaseBackend::currentUserId();
    // Held in the coroutine frame, the service lives until run ends and so outlasts the awaited
    // call.
    OnboardingService service;
    co_await service.completeOnboarding(std::move(answers));
    AuthGuardProvider &guard = authGuardProvider();
    co_await guard.refresh();
    fireAndForget(guard.markOnboardingComplete(), "onboarding complete mark");
    OnboardingDraftService(owner).clear();
    fireAndForget(NotificationService::instance().requestPermissions(), "notification permission");
    const StreakResult streak = co_await StreakService::instance().activateStreak();
    // Needs newStreak from the result above, so the two calls can't run side by side.
    co_await SmartNotificationService::instance().suppressStreakReminderToday(streak.newStreak);
}

} // namespace kelvra
