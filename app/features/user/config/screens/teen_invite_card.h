#pragma once
// The student's invitation to a guardian. Without a pending invitation (or while another
// address is being typed): the explanation, the "E-mail do responsável" field (Enter
// sends) and "Mandar convite". With one: where the link went and until when (or that the
// mail did not go out), "Reenviar" ("Reenvios esgotados" when no send is left),
// "Usar outro e-mail" and "Cancelar convite" (no confirmation). One action at a time:
// while one runs every button and the field are disabled. Its state (the typed address,
// busy, another address) lives as long as the card; the page hands it each new status.

#include "core/user/guardian/teen_guardian_status.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class GuardianButton;
class GuardianTextField;
class TeenGuardianController;

class TeenInviteCard : public QWidget {
    Q_OBJECT
public:
    explicit TeenInviteCard(TeenGuardianController &controller, QWidget *parent = nullptr);

    void setInvite(const std::optional<GuardianInviteInfo> &invite);

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool showsForm() const { return !m_invite || m_otherAddress; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] GuardianTextField *field() const { return m_field; }
    [[nodiscard]] GuardianButton *sendButton() const { return m_send; }
    [[nodiscard]] GuardianButton *resendButton() const { return m_resend; }
    [[nodiscard]] GuardianButton *otherAddressButton() const { return m_other; }
    [[nodiscard]] GuardianButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] GuardianButton *backButton() const { return m_back; }

    void send();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    using Action = std::function<QCoro::Task<>()>;
    void run(Action action, QString success);
    void render();

    QPointer<TeenGuardianController> m_controller;
    std::optional<GuardianInviteInfo> m_invite;
    bool m_busy = false;
    bool m_otherAddress = false;
    QPointer<QWidget> m_body;
    GuardianTextField *m_field;
    QPointer<GuardianButton> m_send;
    QPointer<GuardianButton> m_resend;
    QPointer<GuardianButton> m_other;
    QPointer<GuardianButton> m_cancel;
    QPointer<GuardianButton> m_back;
    QString m_title;
    QString m_statusText;
};

} // namespace kelvra
