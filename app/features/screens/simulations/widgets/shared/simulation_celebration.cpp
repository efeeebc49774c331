/*
 * Lays a confetti emitter over a child widget and sets it off once, together with a sound and a
 * haptic pulse. The controller and the widget hold plain pointers to each other, so each one's
 * destructor clears the other's side and either may go first. A play request travels from the
 * controller to playOnce(), which decides whether it counts.
 */
#include "features/screens/simulations/widgets/shared/simulation_celebration.h"

#include "core/motion/app_motion.h"
#include "core/utils/audio_helper.h"
#include "features/screens/simulations/widgets/shared/sim_celebration_controller.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/ui/confetti_emitter.h"

#include <QVBoxLayout>
#include <numbers>

namespace kelvra {

SimCelebrationController::~SimCelebrationController()
{
    if (m_attached)
        m_attached->m_controller = nullptr;
}

void SimCelebrationController::play()
{
    // A request made while no widget is attached is dropped, not kept for later.
    if (m_attached)
        m_attached->playOnce();
}

SimulationCelebration::SimulationCelebration(QWidget *child, std::optional<CelebrationReason> reason,
                                             SimCelebrationController *controller, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    setController(controller);
    setReason(reason);
}

SimulationCelebration::~SimulationCelebration()
{
    if (m_controller)
        m_controller->detach(this);
}

ui::ConfettiSpec SimulationCelebration::confettiSpec()
{
    ui::ConfettiSpec spec;
    spec.burstDuration = std::chrono::milliseconds(900);
    spec.emissionFrequency = 0;
    spec.particlesPerEmission = 18;
    spec.minBlastForce = 8;
    spec.maxBlastForce = 18;
    spec.gravity = 0.28;
    spec.minimumSize = QSizeF(20, 10);
    spec.maximumSize = QSizeF(30, 15);
    spec.colors = {QColor(0xFFECC855), QColor(0xFF8B45A3), QColor(0xFFAB68C4), QColor(0xFF4CAF50)};
    spec.origin = QPointF(0.5, 0);
    spec.blastDirection = std::numbers::pi / 2;
    spec.drag = 0.05;
    return spec;
}

void SimulationCelebration::setReason(std::optional<CelebrationReason> reason)
{
    m_reason = reason;
    // Made when a reason first appears and kept afterwards.
    if (reason && !m_confetti) {
        m_confetti = new ui::ConfettiEmitter(confettiSpec(), this);
        // The emitter is not in the layout, so its geometry is set here and in resizeEvent();
        // raising it puts it above the child.
        m_confetti->setGeometry(rect());
        m_confetti->raise();
        m_confetti->show();
    }
}

void SimulationCelebration::setController(SimCelebrationController *controller)
{
    if (controller == m_controller)
        return;
    // The old controller is detached first, or it would keep a pointer to this widget.
    if (m_controller)
        m_controller->detach(this);
    m_controller = controller;
    if (m_controller)
        m_controller->attach(this);
}

void SimulationCelebration::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_confetti)
        m_confetti->setGeometry(rect());
}

void SimulationCelebration::playOnce()
{
    // A request that fails here does not use up the single play, as the flag is set after the
    // check. A hidden widget can still celebrate later.
    if (m_played || !isVisible() || !m_confetti)
        return;
    m_played = true;
    // Reduced motion leaves out the confetti alone; the sound and the pulse still follow.
    if (!AppMotion::isReduced())
        m_confetti->play();
    fireAndForget(AudioHelper::play(QString::fromLatin1(kSound)), "celebration sound");
    system::Haptics::current().mediumImpact();
}

} // namespace kelvra

#include "moc_simulation_celebration.cpp"
