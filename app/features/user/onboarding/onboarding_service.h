#pragma once
// Sends the onboarding answers to "complete_onboarding"; the backend checks them and keeps
// them in the profile with the onboarding counted as completed.

#include "features/user/onboarding/onboarding_refusal.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QStringList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace kelvra {

// A refusal of the answers, with the texts the preparing-profile screen shows.
class OnboardingException : public std::runtime_error {
public:
    explicit OnboardingException(QString code);
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;
    // The onboarding page whose answer the code concerns; none when no page can fix it.
    [[nodiscard]] std::optional<int> fixableAtStep() const;
    // The page, the field and the message to show there; none when no page can fix it.
    [[nodiscard]] std::optional<OnboardingRefusal> refusal() const;

private:
    QString m_code;
};

class OnboardingService {
public:
    // answers: "name", "username", "birth_month", "birth_year", "state", "state_code",
    // "selected_olympics" (ids), "experience", "main_goals", "daily_time", "bio".
    // Raises OnboardingException for a refusal or a missing session; other failures as
    // they come.
    // A first completion also features the first chosen olympiads on the student's
    // profile (as many as the featured picker holds), so the profile shows them at once.
    QCoro::Task<> completeOnboarding(Json answers);
    [[nodiscard]] static Json parametersFor(const Json &answers);

    static constexpr int kFeaturedFromOnboarding = 4; // the featured picker's maximum

private:
    // Never fails: the onboarding is done whatever happens here.
    QCoro::Task<> featureChosenOlympiads(QStringList chosen);
};

} // namespace kelvra
