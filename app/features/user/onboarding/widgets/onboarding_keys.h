#pragma once
// The onboarding shells' keyboard: Alt+Left goes a page back (and is always taken, so
// that nothing else moves the window's history), Enter goes on or explains what is
// missing unless a text field has the focus, everything else passes. It listens while
// its shell is shown, to key-downs only, and only while the shell's route is on top:
// the avatar editor or the preparing screen above the shell keep their own keys.

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace kelvra {

struct OnboardingShellProps;

class OnboardingKeys : public QObject {
    Q_OBJECT
public:
    // props: the shell's current record, read at each key.
    OnboardingKeys(QWidget *shell, std::function<const OnboardingShellProps &()> props);
    ~OnboardingKeys() override;

    // The shell turns it on when it is shown and off when it is hidden.
    void setListening(bool listening);

    // Whether widget is a text field or lies inside one.
    [[nodiscard]] static bool isTextField(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool isOurs(QObject *watched) const;
    [[nodiscard]] bool onTop() const;
    // True when the key was taken.
    bool handle(const QKeyEvent *event);

    QWidget *m_shell;
    std::function<const OnboardingShellProps &()> m_props;
    bool m_listening = false;
};

} // namespace kelvra
