#pragma once
// The guardian's password-less sign-in on the split layout: the e-mail step ("Receber
// código") and, once a code was asked for, the code step with the digit cells, "Entrar",
// "Trocar e-mail" and the resend button that counts down 60 s in whole seconds. One
// notice box sits in both steps: the view's error in red, else the screen's notice in
// teal, else nothing, so clearing the error brings the notice back. A successful code
// changes nothing here: the session's notification replaces the view with the panel.

#include "platform/async/timer_source.h"

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace kelvra {

class GuardianButton;
class GuardianCodeInput;
class GuardianPanelService;
class GuardianSplitLayout;
class GuardianTextField;

class GuardianLoginView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kResendWait{60};

    explicit GuardianLoginView(QString notice = {}, GuardianPanelService *service = nullptr, TimerSource *timers = nullptr,
                               QWidget *parent = nullptr);
    ~GuardianLoginView() override;

    [[nodiscard]] bool codeSent() const { return m_codeSent; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    // The whole seconds until a new code may be asked for, 0 when it may.
    [[nodiscard]] int secondsLeft() const;
    [[nodiscard]] GuardianSplitLayout *layoutPage() const { return m_layout; }
    [[nodiscard]] QLineEdit *emailEdit() const;
    [[nodiscard]] GuardianCodeInput *codeInput() const { return m_code; }
    [[nodiscard]] GuardianButton *sendButton() const { return m_send; }
    [[nodiscard]] GuardianButton *verifyButton() const { return m_verify; }
    [[nodiscard]] GuardianButton *changeEmailButton() const { return m_changeEmail; }
    [[nodiscard]] GuardianButton *resendButton() const { return m_resend; }
    [[nodiscard]] QLabel *noticeBox() const;
    // Whether the notice box shows the error (red), the notice (teal) or nothing.
    enum class NoticeShows { Nothing, Notice, Error };
    [[nodiscard]] NoticeShows noticeShows() const;

    void send();
    void verify();
    void changeEmail();

private:
    QCoro::Task<> doSend(QString email);
    QCoro::Task<> doVerify(QString email, QString code);
    void startCountdown();
    void render();
    QWidget *buildEmailStep();
    QWidget *buildCodeStep();

    QString m_notice;
    GuardianPanelService &m_service;
    TimerSource &m_timers;
    bool m_codeSent = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<QDateTime> m_resendAt;
    std::unique_ptr<ScheduledCall> m_countdown;

    GuardianSplitLayout *m_layout = nullptr;
    QWidget *m_emailStep = nullptr;
    QWidget *m_codeStep = nullptr;
    QLabel *m_emailNotice = nullptr;
    QLabel *m_codeNotice = nullptr;
    QLabel *m_codeSubtitle = nullptr;
    GuardianTextField *m_email = nullptr;
    GuardianButton *m_send = nullptr;
    GuardianCodeInput *m_code = nullptr;
    GuardianButton *m_verify = nullptr;
    GuardianButton *m_changeEmail = nullptr;
    GuardianButton *m_resend = nullptr;
};

} // namespace kelvra
