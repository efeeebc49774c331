#pragma once
// The first-profile form at "/onboarding": every onboarding answer on one page, fed into
// the onboarding controller as it is typed or picked, so a half-filled form comes back
// after a restart (for the same account only).

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelvra {

namespace ui {
class PageSwitcher;
}

class OnboardingCompletion;
class OnboardingController;

class OnboardingScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingScreen(QWidget *parent = nullptr);
    [[nodiscard]] OnboardingController *controller() const { return m_controller; }
    [[nodiscard]] OnboardingCompletion *completion() const { return m_completion; }

private:
    void buildForm();
    void connectFields();
    void fillFromAnswers();
    void renderLists();
    void renderCompletion();
    void sendIdentity();

    ui::PageSwitcher *m_switcher;
    OnboardingController *m_controller;
    OnboardingCompletion *m_completion;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_bio = nullptr;
    QLineEdit *m_month = nullptr;
    QLineEdit *m_year = nullptr;
    QComboBox *m_state = nullptr;
    QListWidget *m_olympiads = nullptr;
    QLabel *m_olympiadsStatus = nullptr;
    QPushButton *m_retry = nullptr;
    QComboBox *m_experience = nullptr;
    QListWidget *m_goals = nullptr;
    QComboBox *m_dailyTime = nullptr;
    QPushButton *m_submit = nullptr;
    QLabel *m_error = nullptr;
    bool m_filling = false; // the fields are being set from the answers, not by the student
};

} // namespace kelvra
