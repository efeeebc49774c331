#pragma once
// The answers are in: over a dark veil a green ring with a check, "Respostas enviadas!",
// what happens next and a small spinner, fading in and settling from 0.8 to full size
// over 600 ms, with the "success" effect and a haptic pulse once per opening. It never
// navigates by itself; only when the screen has not moved on after 3 s does it add a
// note and two buttons to go on by hand. A new results-ready value changes the status
// line and the first button's label at once, without replaying anything.
//
//            ( ✓ )
//     Respostas enviadas!
//   Carregando seus resultados...
//              ◌
//   Está demorando mais que o normal.        (slow only)
//   [Ver resultados]  Ir para o início       (slow only)

#include "core/widgets/fullscreen_overlay.h"
#include "platform/async/timer_source.h"

#include <functional>
#include <memory>

class QPushButton;

namespace kelvra {

class CustomDialogButton;
class ExamSubmittedCard;

class ExamSubmittedOverlay : public FullscreenOverlay {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kEntrance{600};
    static constexpr std::chrono::milliseconds kSlowAfter{3000};

    ExamSubmittedOverlay(bool resultsReady, std::function<void()> onContinue, std::function<void()> onHome,
                         TimerSource &timers, QWidget *parent);
    ~ExamSubmittedOverlay() override;

    void setResultsReady(bool ready);
    [[nodiscard]] bool resultsReady() const;
    [[nodiscard]] bool isSlow() const;
    [[nodiscard]] QString statusLine() const;
    [[nodiscard]] CustomDialogButton *continueButton() const;
    [[nodiscard]] QPushButton *homeButton() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void becomeSlow();

    ExamSubmittedCard *m_card;
    bool m_entered = false;
    std::unique_ptr<ScheduledCall> m_slowTimer;
};

} // namespace kelvra
