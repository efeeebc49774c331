#pragma once
// The foot of the beta welcome: the two step dots, "Pular" on the second step and the
// primary button ("Avançar", then "Enviar" with a spinner while sending). One row in the
// dialog; a column in the sheet (the button and "Pular" at full width, the dots below).

#include "platform/ui/animation.h"

#include <QAbstractButton>
#include <QWidget>

namespace kelvra {

// The two dots: the current step's is a wide gold bar, the other a small grey dot.
class BetaStepDots : public QWidget {
    Q_OBJECT
public:
    explicit BetaStepDots(QWidget *parent = nullptr);
    void setStep(int step);
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_step = 0;
    ui::ValueAnimation m_progress{0}; // 0: the first dot is current, 1: the second
};

// The filled purple button; grey while disabled; a white spinner in place of its label
// while busy.
class BetaPrimaryButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BetaPrimaryButton(QWidget *parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_busy = false;
    ui::ValueAnimation m_turn{0};
};

class BetaFlowFooter : public QWidget {
    Q_OBJECT
public:
    explicit BetaFlowFooter(bool asSheet, QWidget *parent = nullptr);

    // The state the footer shows: the step, whether an answer is chosen, whether it is sending.
    void setState(int step, bool hasSelection, bool submitting);
    [[nodiscard]] BetaPrimaryButton *primary() const { return m_primary; }
    [[nodiscard]] QAbstractButton *skip() const { return m_skip; }
    [[nodiscard]] BetaStepDots *dots() const { return m_dots; }

Q_SIGNALS:
    void nextRequested();
    void sendRequested();
    void skipRequested();

private:
    int m_step = 0;
    BetaStepDots *m_dots;
    BetaPrimaryButton *m_primary;
    QAbstractButton *m_skip;
};

} // namespace kelvra
