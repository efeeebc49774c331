/*
 * Connects the feedback interface to the application's audio, haptics and profile services,
 * starting the asynchronous work without waiting for its result.
 */
#include "features/screens/questions/controllers/answer_feedback.h"

#include "core/user/services/user_profile_service.h"
#include "core/utils/audio_helper.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"

namespace kelvra {

namespace {
class ApplicationAnswerFeedback final : public AnswerFeedback {
public:
    void playSound(const QString &effect) override { fireAndForget(AudioHelper::play(effect), "answer sound"); }
    void haptic(AnswerHaptic kind) override
    {
        // Every kind other than mediumImpact vibrates, including one added to the enum later.
        if (kind == AnswerHaptic::mediumImpact)
            system::Haptics::current().mediumImpact();
        else
            system::Haptics::current().vibrate();
    }
    void refreshProfile() override
    {
        fireAndForget(ignoringErrors(UserProfileService::instance().refresh(), "profile refresh after an answer"), "profile refresh");
    }
};
} // namespace

AnswerFeedback &AnswerFeedback::application()
{
    // Built on the first call and shared by all callers, who get a reference and must not delete
    // it.
    static ApplicationAnswerFeedback feedback;
    return feedback;
}

} // namespace kelvra
