#pragma once
// An answer the backend refused at the completion, brought back to the page that holds it:
// the page, the field on it (the page's choice as a whole on the pages of one choice) and
// the backend's reason as the student reads it.

#include <QString>

namespace kelvra {

enum class OnboardingField { name, username, birthDate, bio, choice };

struct OnboardingRefusal {
    int step = 0;
    OnboardingField field = OnboardingField::choice;
    QString message;
};

} // namespace kelvra
