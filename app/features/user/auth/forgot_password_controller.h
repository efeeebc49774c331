#pragma once
// Asking for a password-recovery mail: the address check and the one request, with the
// sheet's own texts for the server's and the network's refusals. changed() fires when
// isLoading really changes.

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

class AuthService;

struct ForgotPasswordResult {
    bool success = false;
    QString message;
};

class ForgotPasswordController : public QObject {
    Q_OBJECT
public:
    explicit ForgotPasswordController(QObject *parent = nullptr);
    ~ForgotPasswordController() override;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    // An address is refused only when neither the recovery pattern nor the sign-in rule
    // takes it: a student who can sign in with an address can always ask for the mail.
    [[nodiscard]] static std::optional<QString> validateEmail(const QString &email);
    QCoro::Task<ForgotPasswordResult> sendRecoveryEmail(QString email);
    // The sheet's sentence for a failed request, by the error's text.
    [[nodiscard]] static QString messageForError(const QString &errorText);

Q_SIGNALS:
    void changed();

private:
    void setLoading(bool loading);

    bool m_isLoading = false;
    // Made on first use, so a page can be built before the backend client exists; shared
    // with requests that outlive the page.
    [[nodiscard]] std::shared_ptr<AuthService> service();
    std::shared_ptr<AuthService> m_service;
};

} // namespace kelvra
