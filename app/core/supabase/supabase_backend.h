#pragma once
// The process's one backend client, created during start-up from the build's
// configuration and reached by every service through here.

#include "core/app/backend_config.h"
#include "platform/backend_client/backend_client.h"

#include <QCoroTask>
#include <chrono>
#include <optional>

namespace kelvra {

class SupabaseBackend {
public:
    // Creates the client over the suspension-aware transport, with the session persisted
    // in the application's data folder and recovered in the background. Calling it again
    // replaces the client. Options: tests give a temporary folder or an in-memory session.
    //
    // Start-up reads: until kStartupPeriod after the first frame, a call waits at most
    // startupLimit (a backend that accepts and never answers shows the last copy with the
    // offline note, as a refused connection does, instead of holding the splash for the
    // full limit of each read); then the options' limit applies.
    static constexpr std::chrono::milliseconds kStartupRequestTimeout{6000};
    static constexpr std::chrono::milliseconds kStartupPeriod{20000};
    static QCoro::Task<> initialize(BackendConfig config);
    static QCoro::Task<> initialize(BackendConfig config, backend_client::BackendClientOptions options,
                                    std::chrono::milliseconds startupLimit = kStartupRequestTimeout);
    [[nodiscard]] static bool isInitialized();
    // The stored session, read once the window's first frame is on screen (it asks the
    // credential store); joins a recovery already running. Nothing when not initialised.
    static QCoro::Task<> recoverSession();
    // The client; only valid after initialize.
    [[nodiscard]] static backend_client::BackendClient &client();
    [[nodiscard]] static const BackendConfig &config();
    // The signed-in user of the client's session; none before start-up or without a session.
    [[nodiscard]] static std::optional<backend_client::AuthUser> currentUser();
    [[nodiscard]] static QString currentUserId();
    static void resetForTests();
};

} // namespace kelvra
