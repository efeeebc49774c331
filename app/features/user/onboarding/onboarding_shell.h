#pragma once
// What the phone and desktop onboarding shells share: the page view over the record's
// pages (it cannot be swiped; only the switcher moves it), the primary button, the
// keyboard and system-back rules, and focus dropped by a tap on a free area. A shell
// shows what its record says and calls its actions; it knows nothing of the answers.

#include "features/user/onboarding/onboarding_shell_props.h"

#include <QWidget>

namespace kelvra {

namespace ui {
class PageView;
}

class OnboardingBackScope;
class OnboardingKeys;
class OnboardingPrimaryButton;

class OnboardingShell : public QWidget {
    Q_OBJECT
public:
    ~OnboardingShell() override;

    // Adopts the pages the first time (or when they change) and follows the record.
    void setProps(const OnboardingShellProps &props);
    [[nodiscard]] const OnboardingShellProps &props() const { return m_props; }

    [[nodiscard]] ui::PageView *pageView() const { return m_pageView; }
    [[nodiscard]] OnboardingPrimaryButton *primaryButton() const { return m_primary; }

protected:
    OnboardingShell(int buttonHeight, QWidget *parent);
    // The shell's own views, after every new record.
    virtual void follow() = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    OnboardingShellProps m_props;

private:
    ui::PageView *m_pageView;
    OnboardingPrimaryButton *m_primary;
    OnboardingKeys *m_keys;
    OnboardingBackScope *m_back;
    QList<QWidget *> m_adopted;
};

} // namespace kelvra
