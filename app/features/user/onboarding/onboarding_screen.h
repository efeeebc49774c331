#pragma once
// The first-profile form at "/onboarding": name, username and birth month and year, the
// least an account needs to open the home shell.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class OnboardingController;

class OnboardingScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingScreen(QWidget *parent = nullptr);
    [[nodiscard]] OnboardingController *controller() const { return m_controller; }

private:
    void render();

    OnboardingController *m_controller;
    QLineEdit *m_name;
    QLineEdit *m_username;
    QLineEdit *m_month;
    QLineEdit *m_year;
    QPushButton *m_submit;
    QLabel *m_error;
};

} // namespace kelvra
