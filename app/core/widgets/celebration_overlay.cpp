/*
 * Lays confetti over a child widget and sets off one celebration. A flag already raised in the
 * constructor waits for showEvent(), whereas setCelebrate(true) fires at once, shown or not; both
 * end in maybeFire(). There m_fired latches, and lowering the flag later does not reset it.
 */
#include "core/widgets/celebration_overlay.h"

#include "core/utils/audio_helper.h"
#include "platform/async/async.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr ui::Rgba kPageConfettiGreen = ui::color::Success;
} // namespace

CelebrationOverlay::CelebrationOverlay(QWidget *child, bool celebrate, QString sound, std::function<void()> onConsumed,
                                       QWidget *parent)
    : SingleChildHost(parent), m_celebrate(celebrate), m_sound(std::move(sound)), m_onConsumed(std::move(onConsumed))
{
    setChild(child);
    m_confetti = new ui::ConfettiEmitter({.burstDuration = 900ms,
                                          .emissionFrequency = 0.02,
                                          .particlesPerEmission = 18,
                                          .minBlastForce = 7,
                                          .maxBlastForce = 18,
                                          .gravity = 0.28,
                                          .minimumSize = {20, 10},
                                          .maximumSize = {30, 15},
                                          .colors = {ui::color::Gold.color(), ui::color::Accent.color(),
                                                     ui::color::AccentLight.color(), kPageConfettiGreen.color()}},
                                         this);
    m_confetti->raise();
}

void CelebrationOverlay::setCelebrate(bool celebrate)
{
    m_celebrate = celebrate;
    maybeFire();
}

void CelebrationOverlay::showEvent(QShowEvent *event)
{
    SingleChildHost::showEvent(event);
    maybeFire();
}

void CelebrationOverlay::resizeEvent(QResizeEvent *event)
{
    SingleChildHost::resizeEvent(event);
    // The base class handles the resize first; then the confetti is stretched over the whole
    // overlay and raised again, so that it stays above the child.
    m_confetti->setGeometry(rect());
    m_confetti->raise();
}

void CelebrationOverlay::maybeFire()
{
    if (m_fired || !m_celebrate)
        return;
    // Set before the callback runs: if that calls setCelebrate() in turn, the nested pass stops at
    // the check above instead of firing again.
    m_fired = true;
    if (!ui::Motion::reduced())
        m_confetti->play();
    // Only the confetti depends on reduced motion; the sound is started either way, and the
    // callback below follows without waiting for it to end.
    fireAndForget(AudioHelper::play(m_sound), "AudioHelper.play celebration");
    // Haptic feedback has no desktop counterpart.
    if (m_onConsumed)
        m_onConsumed();
}

} // namespace kelvra

#include "moc_celebration_overlay.cpp"
