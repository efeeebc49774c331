#pragma once
// The onboarding's forward button: purple with "Continuar" and an arrow, gold with the
// finish label and a trophy on the last page, grey while the page's rule does not hold,
// a spinner while the completion runs. A greyed button still takes the tap, so that it
// can explain what is missing: tapped() says which kind of tap it was.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

namespace kelvra {

class OnboardingPrimaryButton : public ui::Pressable {
    Q_OBJECT
public:
    explicit OnboardingPrimaryButton(int height, QWidget *parent = nullptr);

    void setState(bool canAdvance, bool busy, bool isLast, const QString &finishLabel);
    [[nodiscard]] bool isActive() const { return m_canAdvance && !m_busy; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QString label() const;

Q_SIGNALS:
    // active: the button was enabled (go on); otherwise explain.
    void tapped(bool active);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QColor fillNow() const;
    [[nodiscard]] QColor inkNow() const;

    bool m_canAdvance = false;
    bool m_busy = false;
    bool m_last = false;
    QString m_finish;
    QColor m_fillFrom;
    QColor m_fillTo;
    ui::ValueAnimation m_change{1};
    ui::ValueAnimation m_turn{0};
};

} // namespace kelvra
