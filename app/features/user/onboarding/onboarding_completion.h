#pragma once
// The first-run onboarding's completion sequence, in this order: the answers sent (a
// refusal raises OnboardingException), the session guard refreshed (it now holds the
// completed profile, which moves the router on), the guard's local completion mark
// (started, not awaited), the draft cleared, the notification permission asked (started,
// not awaited), the first study day counted and today's streak reminder suppressed with
// the new streak. A failure in a step it waits for ends it there; since the draft goes
// only after the refresh, a failure before that keeps it.

#include "platform/json/json.h"

#include <QCoroTask>

namespace kelvra {

struct OnboardingCompletion {
    // answers: the controller's getFinalData().
    static QCoro::Task<> run(Json answers);
};

} // namespace kelvra
