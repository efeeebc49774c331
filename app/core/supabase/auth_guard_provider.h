#pragma once
// The observable session state that the router and the splash read: whether the start-up
// check has finished, who is signed in, the password-recovery mode, the presentation
// flag, the signed-in student's profile and one pending deep link.
//
// A sign-in becomes visible (isLoggedIn) only once the cache is claimed for the account,
// its status checked (at most 6 s) and its profile loaded. The signed-out edge resets
// every per-user service registered with AccountDataResets and wipes both stores again.
// Without an application backend client (router unit tests) the guard stays inert.

#include "core/router/pending_deep_link.h"
#include "core/user/age/age_bracket.h"
#include "core/user/models/user_profile.h"
#include "platform/async/async.h"
#include "platform/backend_client/auth_client.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

class AuthService;

class AuthGuardProvider : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kStatusWait{6};

    explicit AuthGuardProvider(QObject *parent = nullptr);
    ~AuthGuardProvider() override;

    [[nodiscard]] bool isInitialized() const { return m_isInitialized; }
    [[nodiscard]] bool isLoggedIn() const { return m_isLoggedIn; }
    [[nodiscard]] bool isPasswordRecovery() const { return m_isPasswordRecovery; }
    [[nodiscard]] bool presentationSeen() const { return m_presentationSeen; }
    [[nodiscard]] const std::optional<UserProfile> &profile() const { return m_profile; }
    [[nodiscard]] bool isGuardianAccount() const;
    [[nodiscard]] AgeBracket ageBracket() const;
    [[nodiscard]] bool signedInThisRun() const { return m_signedInThisRun; }
    [[nodiscard]] bool isSuspended() const { return m_isSuspended; }
    [[nodiscard]] const QString &lastUserId() const { return m_lastUserId; }
    // An auth event is being handled after the start-up check: a sign-in's preparation
    // (profile, age, guardian status) or a sign-out's resets are still under way.
    [[nodiscard]] bool isHandlingAuthEvent() const { return m_eventsInFlight > 0; }

    [[nodiscard]] const std::optional<QString> &pendingDeepLink() const { return m_pending.peek(); }
    void savePendingDeepLink(const QString &location) { m_pending.save(location); }
    [[nodiscard]] std::optional<QString> consumePendingDeepLink() { return m_pending.consume(); }
    // The pending slot itself, for the redirect that fills and consumes it.
    [[nodiscard]] PendingDeepLink &pendingSlot() { return m_pending; }

    // Recovery, presentation or sign-in, guardian area, onboarding, the pending link or "/hoje".
    [[nodiscard]] QString getInitialRoute();

    // Completes once the start-up check has finished.
    QCoro::Task<> waitUntilInitialized();
    // Re-reads the session and the profile; a failing profile refresh reaches the caller.
    QCoro::Task<> refresh();
    QCoro::Task<> markOnboardingComplete();
    // The recovery link signed the user in without the preparation of a sign-in (its
    // event sets the flags at once): once the new password is set, this prepares the
    // recovered user as a sign-in does (cache owner, account status, profile), while
    // recovery mode still holds the router on the reset page. Failing steps are logged,
    // never raised, as at a sign-in.
    QCoro::Task<> prepareRecoveredSession();
    void clearPasswordRecovery();
    // The presentation was left and its flag saved in this run. The flag belongs to the
    // installation and outlives a sign-out, so a sign-out later in the run leads to
    // sign-in, as the next start will.
    void notePresentationSeen() { m_presentationSeen = true; }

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
    using Event = backend_client::AuthClient::Event;

    QCoro::Task<> initialize();
    QCoro::Task<> handleAuthEvent(Event event, backend_client::AuthSession session);
    QCoro::Task<> prepareSignIn(QString uid, bool guardian);
    QCoro::Task<> signedOutEdge(QString sessionUid);
    void listenToAuthChanges();
    void onAccountStatusChanged();
    void onGuardianStatusChanged();
    void onProfileChanged();
    QCoro::Task<> reloadAfterSuspension();
    [[nodiscard]] static bool isGuardianUser(const std::optional<backend_client::AuthUser> &user);

    std::unique_ptr<AuthService> m_auth; // null: no application backend client
    bool m_isInitialized = false;
    bool m_isLoggedIn = false;
    bool m_isPasswordRecovery = false;
    bool m_presentationSeen = true;
    std::optional<UserProfile> m_profile;
    PendingDeepLink m_pending;
    QString m_lastUserId;
    bool m_signedInThisRun = false;
    bool m_isSuspended = false;
    std::optional<bool> m_lastRemindersAllowed; // the guardian's reminder rule last seen

    bool m_initDone = false;
    int m_eventsInFlight = 0;
    AsyncNotifier m_initNotifier;
    QMetaObject::Connection m_authSubscription;

    // Set by setStateForTests; they replace the values read from the services.
    std::optional<bool> m_guardianOverride;
    std::optional<AgeBracket> m_ageOverride;
};

} // namespace kelvra
