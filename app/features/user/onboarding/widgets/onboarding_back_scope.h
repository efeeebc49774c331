#pragma once
// The onboarding shells' system back: the shell's page may be popped only from the
// first page of an onboarding that can be closed; any other back gesture goes a page
// back when there is one and nothing is running, and otherwise does nothing.

#include "platform/router/pop_scope.h"

#include <functional>

namespace kelvra {

struct OnboardingShellProps;

class OnboardingBackScope : public PopScope {
    Q_OBJECT
public:
    OnboardingBackScope(QWidget *shell, std::function<const OnboardingShellProps &()> props);
};

} // namespace kelvra
