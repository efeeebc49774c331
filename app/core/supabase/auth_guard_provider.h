#pragma once
// The observable session state that the router and the splash read: whether the start-up
// check has finished, who is signed in, the password-recovery mode, the presentation
// flag, the signed-in student's profile and one pending deep link.

#include "core/router/pending_deep_link.h"
#include "core/user/age_bracket.h"
#include "core/user/user_profile.h"

#include <QObject>
#include <optional>

namespace kelvra {

class AuthGuardProvider : public QObject {
    Q_OBJECT
public:
    explicit AuthGuardProvider(QObject *parent = nullptr);
    ~AuthGuardProvider() override;

    [[nodiscard]] bool isInitialized() const { return m_isInitialized; }
    [[nodiscard]] bool isLoggedIn() const { return m_isLoggedIn; }
    [[nodiscard]] bool isPasswordRecovery() const { return m_isPasswordRecovery; }
    [[nodiscard]] bool presentationSeen() const { return m_presentationSeen; }
    [[nodiscard]] const std::optional<UserProfile> &profile() const { return m_profile; }
    [[nodiscard]] bool isGuardianAccount() const { return m_isGuardianAccount; }
    [[nodiscard]] AgeBracket ageBracket() const { return m_ageBracket; }

    [[nodiscard]] const std::optional<QString> &pendingDeepLink() const { return m_pending.peek(); }
    void savePendingDeepLink(const QString &location) { m_pending.save(location); }
    [[nodiscard]] std::optional<QString> consumePendingDeepLink() { return m_pending.consume(); }
    // The pending slot itself, for the redirect that fills and consumes it.
    [[nodiscard]] PendingDeepLink &pendingSlot() { return m_pending; }

    // Recovery, presentation or sign-in, guardian area, onboarding, the pending link or "/hoje".
    [[nodiscard]] QString getInitialRoute();

    // Test hook: the state the redirect and the splash read, as a guard would set it.
    struct State {
        bool isInitialized = false, isLoggedIn = false, isPasswordRecovery = false, presentationSeen = true;
        std::optional<UserProfile> profile;
        bool isGuardianAccount = false;
        AgeBracket ageBracket = AgeBracket::under14;
    };
    void setStateForTests(const State &state);

Q_SIGNALS:
    void changed();

private:
    bool m_isInitialized = false;
    bool m_isLoggedIn = false;
    bool m_isPasswordRecovery = false;
    bool m_presentationSeen = true;
    std::optional<UserProfile> m_profile;
    bool m_isGuardianAccount = false;
    AgeBracket m_ageBracket = AgeBracket::under14;
    PendingDeepLink m_pending;
};

} // namespace kelvra
