#pragma once
// The work behind the sign-in page: which form it shows, the checks of the two fields,
// the e-mail sign-in and sign-up and the Google sign-in through the browser, each ending
// in one AuthResult. It never navigates: a new session makes the session guard move the
// router on. changed() fires when the mode changes and when isLoading really changes.

#include "features/user/auth/auth_mode.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

class AuthService;

class AuthController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinSignUpPasswordLength = 6;

    explicit AuthController(AuthMode mode, QObject *parent = nullptr);
    ~AuthController() override;

    [[nodiscard]] AuthMode mode() const { return m_mode; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool canCancelGoogle() const { return m_googleInProgress; }

    void toggleMode();
    QCoro::Task<AuthResult> submit(QString email, QString password);
    QCoro::Task<AuthResult> signInWithGoogle();
    // The running Google sign-in then ends with the cancelled result.
    void cancelGoogleSignIn();

    // Message of the first rule the text breaks, none when it is a usable address.
    [[nodiscard]] static std::optional<QString> validateEmailValue(const QString &email);
    // The password exactly as typed (never trimmed); the rule depends on the mode.
    [[nodiscard]] std::optional<QString> validatePassword(const QString &password) const
    {
        return validatePasswordFor(m_mode, password);
    }
    [[nodiscard]] static std::optional<QString> validatePasswordFor(AuthMode mode, const QString &password);

Q_SIGNALS:
    void changed();

private:
    void setLoading(bool loading);

    AuthMode m_mode;
    bool m_isLoading = false;
    bool m_googleInProgress = false;
    // Made on first use, so a page can be built before the backend client exists; shared
    // with requests that outlive the page.
    [[nodiscard]] std::shared_ptr<AuthService> service();
    std::shared_ptr<AuthService> m_service;
};

} // namespace kelvra
