#pragma once
// A result's celebration: its child, and while a reason is given an overlay with a
// confetti emitter at the top centre that lets the pointer through. Played once in its
// life through its controller, and only while shown with a reason: confetti (not under
// reduced motion), the "success" sound and a medium haptic pulse.

#include "features/screens/simulations/widgets/shared/celebration_reason.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

namespace ui {
class ConfettiEmitter;
struct ConfettiSpec;
} // namespace ui
class SimCelebrationController;

class SimulationCelebration : public QWidget {
    Q_OBJECT
public:
    static constexpr char kSound[] = "success";

    SimulationCelebration(QWidget *child, std::optional<CelebrationReason> reason, SimCelebrationController *controller,
                          QWidget *parent = nullptr);
    ~SimulationCelebration() override;

    void setReason(std::optional<CelebrationReason> reason);
    void setController(SimCelebrationController *controller);
    [[nodiscard]] std::optional<CelebrationReason> reason() const { return m_reason; }
    [[nodiscard]] bool played() const { return m_played; }
    [[nodiscard]] ui::ConfettiEmitter *confetti() const { return m_confetti; }

    [[nodiscard]] static ui::ConfettiSpec confettiSpec();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SimCelebrationController;
    void playOnce();

    std::optional<CelebrationReason> m_reason;
    SimCelebrationController *m_controller = nullptr;
    QPointer<ui::ConfettiEmitter> m_confetti;
    bool m_played = false;
};

} // namespace kelvra
