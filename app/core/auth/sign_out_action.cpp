#include "core/auth/sign_out_action.h"

#include "core/app/log_categories.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/app_message.h"

#include <QDebug>

namespace kelvra {

QCoro::Task<> signOutTellingFailure(std::shared_ptr<AuthService> auth, QPointer<QWidget> toastWindow)
{
    std::exception_ptr failure;
    try {
        if (!auth)
            auth = std::make_shared<AuthService>();
        co_await auth->signOut();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    const QString message = AuthService::getErrorMessage(failure);
    qCWarning(lcSession) << "❌ sign-out failed:" << message;
    if (toastWindow)
        AppMessage::error(toastWindow, message);
    // Asked of the application's client: by now the service's own client may be gone
    // with a session that was replaced.
    if (SupabaseBackend::isInitialized() && SupabaseBackend::currentUser())
        std::rethrow_exception(failure);
}

} // namespace kelvra
