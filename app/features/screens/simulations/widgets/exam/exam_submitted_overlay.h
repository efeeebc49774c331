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

#include "platform/async/timer_source.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;

namespace kelvra {

class CustomDialogButton;

class ExamSubmittedOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kEntrance{600};
    static constexpr std::chrono::milliseconds kSlowAfter{3000};

    ExamSubmittedOverlay(bool resultsReady, std::function<void()> onContinue, std::function<void()> onHome,
                         TimerSource &timers, QWidget *parent = nullptr);

    void setResultsReady(bool ready);
    [[nodiscard]] bool resultsReady() const { return m_resultsReady; }
    [[nodiscard]] bool isSlow() const { return m_slow; }
    [[nodiscard]] QString statusLine() const;
    [[nodiscard]] CustomDialogButton *continueButton() const { return m_continue; }
    [[nodiscard]] QPushButton *homeButton() const { return m_home; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void becomeSlow();
    void placeButtons();
    [[nodiscard]] double blockHeight() const;

    bool m_resultsReady;
    std::function<void()> m_onContinue;
    std::function<void()> m_onHome;
    bool m_slow = false;
    bool m_entered = false;
    std::unique_ptr<ScheduledCall> m_slowTimer;
    ui::ValueAnimation m_entrance{0};
    ui::ValueAnimation m_spin{0};
    CustomDialogButton *m_continue = nullptr;
    QPushButton *m_home = nullptr;
};

} // namespace kelvra
