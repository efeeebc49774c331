#pragma once
// The first-run onboarding at "/onboarding": the six answer pages in a page view, fed
// into the onboarding controller as they are answered (a half-done onboarding comes
// back after a restart, for the same account only), with "Voltar", and "Continuar"
// following the page's advance rule; on the last page it completes the profile.

#include <QWidget>

class QLabel;
class QPushButton;

namespace kelvra {

namespace ui {
class PageSwitcher;
class PageView;
} // namespace ui

class OnboardingCompletion;
class OnboardingController;
class StepPage;

class OnboardingScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingScreen(QWidget *parent = nullptr);
    [[nodiscard]] OnboardingController *controller() const { return m_controller; }
    [[nodiscard]] OnboardingCompletion *completion() const { return m_completion; }
    [[nodiscard]] ui::PageView *pageView() const { return m_pages; }
    [[nodiscard]] StepPage *step(int index) const;
    [[nodiscard]] QPushButton *continueButton() const { return m_continue; }
    [[nodiscard]] QPushButton *backButton() const { return m_back; }

    // "Continuar": the next page, or on the last one the completion.
    void advance();

private:
    void render();

    ui::PageSwitcher *m_switcher;
    OnboardingController *m_controller;
    OnboardingCompletion *m_completion;
    ui::PageView *m_pages;
    QPushButton *m_back;
    QPushButton *m_continue;
    QLabel *m_error;
};

} // namespace kelvra
