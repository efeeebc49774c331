#include "features/user/onboarding/onboarding_controller.h"

#include "core/router/app_router.h"
#include "core/services/notification_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/streak/streak_service.h"
#include "features/user/onboarding/onboarding_service.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

void OnboardingController::submit(const QString &name, const QString &username, const QString &month,
                                  const QString &year)
{
    if (m_busy)
        return;
    bool monthOk = false;
    bool yearOk = false;
    const int m = month.trimmed().toInt(&monthOk);
    const int y = year.trimmed().toInt(&yearOk);
    if (!monthOk || !yearOk || m < 1 || m > 12) {
        setState(false, QStringLiteral("Informe o mês (1 a 12) e o ano de nascimento."));
        return;
    }
    setState(true, {});
    fireAndForget(doSubmit(name.trimmed(), username.trimmed(), m, y), "onboarding");
}

QCoro::Task<> OnboardingController::doSubmit(QString name, QString username, int month, int year)
{
    QPointer<OnboardingController> self = this;
    QString error;
    try {
        Json answers = Json::object();
        answers["name"] = name;
        answers["username"] = username;
        answers["birth_month"] = month;
        answers["birth_year"] = year;
        OnboardingService service;
        co_await service.completeOnboarding(std::move(answers));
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

void OnboardingController::setState(bool busy, QString error)
{
    m_busy = busy;
    m_error = std::move(error);
    Q_EMIT changed();
}

} // namespace kelvra
