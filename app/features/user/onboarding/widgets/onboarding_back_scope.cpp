/*
 * Both the pop test and the popInvoked handler call props() each time they run, so they follow the
 * shell's current record. The function must therefore stay callable as long as this scope lives.
 */
#include "features/user/onboarding/widgets/onboarding_back_scope.h"

#include "features/user/onboarding/onboarding_shell_props.h"

namespace kelvra {

OnboardingBackScope::OnboardingBackScope(QWidget *shell, std::function<const OnboardingShellProps &()> props) : PopScope(shell)
{
    setCanPop([props] {
        const OnboardingShellProps &p = props();
        return !p.canGoBack && p.onClose;
    });
    connect(this, &PopScope::popInvoked, this, [props](bool didPop) {
        const OnboardingShellProps &p = props();
        if (!didPop && p.canGoBack && !p.busy && p.onBack)
            p.onBack();
    });
}

} // namespace kelvra

#include "moc_onboarding_back_scope.cpp"
