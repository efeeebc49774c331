#pragma once
// What a confirmed answer sets off beside its verdict: the sound effect, the haptic
// pulse and, when it earned XP, a profile reload. The application's form goes to
// AudioHelper, the Haptics seam and UserProfileService; a controller's tests record.

#include <QString>

namespace kelvra {

enum class AnswerHaptic { mediumImpact, vibrate };

class AnswerFeedback {
public:
    virtual ~AnswerFeedback() = default;
    // Started, never awaited.
    virtual void playSound(const QString &effect) = 0;
    virtual void haptic(AnswerHaptic kind) = 0;
    virtual void refreshProfile() = 0;

    [[nodiscard]] static AnswerFeedback &application();
};

} // namespace kelvra
