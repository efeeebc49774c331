#pragma once
// The first-run onboarding at "/onboarding": the controller, the six answer pages and the
// draft restored with a toast; on every change it builds the shells' record and shows it
// in the phone shell below an available width of 820, in the desktop shell from there.
// On the last page the preparing screen goes on top and runs the completion sequence.

#include "features/user/onboarding/onboarding_refusal.h"
#include "features/user/onboarding/onboarding_shell_props.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

namespace ui {
class PageSwitcher;
class PageView;
} // namespace ui

class OnboardingController;
class OnboardingDesktopScreen;
class OnboardingMobileScreen;
class OnboardingPrimaryButton;
class OnboardingShell;
class StepPage;

class OnboardingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 820;

    explicit OnboardingScreen(QWidget *parent = nullptr);
    ~OnboardingScreen() override;

    [[nodiscard]] OnboardingController *controller() const { return m_controller; }
    [[nodiscard]] StepPage *step(int index) const;
    [[nodiscard]] OnboardingShell *shell() const { return m_shell; }
    // The shell on screen as its kind; null when the other one is shown.
    [[nodiscard]] OnboardingMobileScreen *mobile() const;
    [[nodiscard]] OnboardingDesktopScreen *desktop() const;
    [[nodiscard]] ui::PageView *pageView() const;
    [[nodiscard]] OnboardingPrimaryButton *continueButton() const;
    [[nodiscard]] bool isCompleting() const { return m_completing; }
    [[nodiscard]] bool isWide() const { return m_wide; }

    // The record the shells show, as it stands.
    [[nodiscard]] OnboardingShellProps props();

    // The forward action: on, or (on the last page) the completion; and the hint of a
    // blocked step.
    void forward();
    void explainBlocked();
    // The hint a blocked page shows; none when it has none.
    [[nodiscard]] std::optional<QString> blockedHint() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseShell();
    void render();
    QCoro::Task<> complete();
    void backToStep(const OnboardingRefusal &refusal);

    ui::PageSwitcher *m_switcher;
    OnboardingController *m_controller;
    QList<QWidget *> m_pages;
    OnboardingShell *m_shell = nullptr;
    bool m_completing = false;
    bool m_completed = false; // the backend took the answers
    bool m_wide = false;
};

} // namespace kelvra
