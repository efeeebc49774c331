#pragma once
// Reads the student's current onboarding answers (the profile, and the chosen olympiads
// of "user_olympiad_preferences" in the order stored) and saves a new answer set through
// the onboarding's completion call, then drops the cached profile and clears the
// student's question feed. Keeps no data.

#include "core/models/olympiad.h"
#include "features/screens/questions/services/questions_cache_service.h"
#include "core/models/onboarding_data.h"
#include "features/user/onboarding/onboarding_service.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QList>

namespace kelvra {

struct ProfileUpdateSnapshot {
    OnboardingData data;
    QList<Olympiad> olympics;
    // Whether a profile was there to read: without one the answers are empty but the olympiads.
    bool profileRead = false;
};

class ProfileUpdateService {
public:
    static ProfileUpdateService &instance();

    // Never raises: without a profile every answer but the olympiads is empty, and a
    // failed olympiad query leaves them empty.
    QCoro::Task<ProfileUpdateSnapshot> loadCurrent();
    QCoro::Task<OnboardingData> loadCurrentData();
    // The answers and the olympiad study list, read side by side; a failed list is empty.
    QCoro::Task<ProfileUpdateSnapshot> loadSnapshot();
    // Raises what the completion call raises (OnboardingException for a refusal).
    QCoro::Task<> save(Json answers);

private:
    ProfileUpdateService() = default;
    OnboardingService m_onboarding;
    QuestionsCacheService m_questionsCache;
};

} // namespace kelvra
