#pragma once
// Sign-up, sign-in, passwords, sign-out and account deletion over the backend client's
// auth, and the Portuguese message for any failure of them. Not a single instance: each
// user creates one over the shared client. Sign-out is the first of the two wipe layers:
// everything the device keeps for the account goes before the backend session ends.

#include "platform/backend_client/backend_client.h"

#include <memory>

#include <QCoroTask>
#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

class GoogleLoginCancel;

class AuthService {
public:
    // Where confirmation and recovery e-mails lead back to.
    [[nodiscard]] static QString redirectUrl() { return QStringLiteral("com.kelvra.prod://login-callback"); }

    explicit AuthService(backend_client::BackendClient &client) : m_client(&client) {}
    // Over the application's client.
    AuthService();

    [[nodiscard]] std::optional<backend_client::AuthUser> currentUser() const;
    [[nodiscard]] bool isLoggedIn() const { return currentUser().has_value(); }
    [[nodiscard]] bool isEmailConfirmed() const;
    // Emits authStateChanged for every sign-in, sign-out, refresh, recovery, user update.
    [[nodiscard]] backend_client::AuthClient *authStateChanges() const { return m_client->auth(); }

    // Errors reach the caller unchanged; show getErrorMessage of them.
    QCoro::Task<backend_client::AuthResponse> signUp(QString email, QString password);
    QCoro::Task<backend_client::AuthSession> loginWithEmail(QString email, QString password);
    QCoro::Task<> sendPasswordResetEmail(QString email);
    QCoro::Task<backend_client::AuthUser> updatePassword(QString newPassword);
    // Local wipe, then the backend sign-out; the session ends locally even offline.
    QCoro::Task<> signOut();
    // Google through the system browser and a loopback callback; true once a session was
    // obtained, else it raises (the four desktop failures carry their own messages).
    QCoro::Task<bool> loginWithGoogle();
    // Cancels the newest Google sign-in still waiting; an older one ends at its time-out.
    void cancelGoogleLogin();
    // The deletion call first: when it fails, nothing is wiped.
    QCoro::Task<> deleteOwnAccount();

    [[nodiscard]] static QString getErrorMessage(const std::exception_ptr &error);
    [[nodiscard]] static QString getErrorMessage(const std::exception &error);

    // The local half of a sign-out: settings (but the installation's own flags), cache
    // box, typed boxes and the in-memory caches registered for it.
    static QCoro::Task<> wipeLocalData();

    // What signOut runs first, while the token still works: the focus timer's last try
    // at its queued sessions, handed over from the timer's own file (a namespace-scope
    // registration). Returns true so that it can initialise a namespace-scope constant.
    static bool setBeforeSignOut(std::function<QCoro::Task<>()> step);

private:
    static std::function<QCoro::Task<>()> &beforeSignOut();

    QCoro::Task<bool> loginWithGoogleDesktop();

    backend_client::BackendClient *m_client;
    std::shared_ptr<GoogleLoginCancel> m_googleCancel;
};

} // namespace kelvra
