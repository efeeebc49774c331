/*
 * Owns the application's one backend client with its configuration and hands both out through
 * static calls. The short initialize picks where the session is stored and passes on to the long
 * one, which builds the client, can shorten its request limit for start-up and starts the session
 * recovery in the background. Neither waits for that recovery, so the current user may still be
 * missing right afterwards.
 */
#include "core/supabase/supabase_backend.h"

#include "core/app/first_frame.h"
#include "core/services/account_status_service.h"
#include "core/services/suspension_aware_http_client.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/backend_client/default_http_transport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QVariant>
#include <QPointer>
#include <QStandardPaths>
#include <stdexcept>

namespace kelvra {

namespace {
std::optional<BackendConfig> g_config;
std::unique_ptr<backend_client::BackendClient> g_client;
} // namespace

QCoro::Task<> SupabaseBackend::initialize(BackendConfig config)
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    // Profiles share the user's credential store: each keeps its session secret apart.
    const QString profile = qApp ? qApp->property(kProfileFolderProperty).toString() : QString();
    // The same profile must give the same key at each start, or its stored session is not found.
    // The name's SHA-256 is cut to 16 hex digits, which makes the key 24 characters long whatever
    // the name holds.
    const QString secretKey = profile.isEmpty()
        ? QStringLiteral("session")
        : QStringLiteral("session-")
              + QString::fromLatin1(QCryptographicHash::hash(profile.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    co_await initialize(std::move(config), backend_client::BackendClientOptions::persistentIn(dataDir, secretKey));
}

namespace {
// The client keeps the start-up limit until kStartupPeriod after the first frame.
QCoro::Task<> endStartupLimit(QPointer<backend_client::BackendClient> client, std::chrono::milliseconds full)
{
    co_await FirstFrame::whenShown();
    co_await delayFor(SupabaseBackend::kStartupPeriod);
    if (client)
        client->setRequestTimeout(full);
}
} // namespace

QCoro::Task<> SupabaseBackend::initialize(BackendConfig config, backend_client::BackendClientOptions options,
                                          std::chrono::milliseconds startupLimit)
{
    // Read now, because options is moved into the client below; config likewise is moved only
    // after its address and key were used.
    const std::chrono::milliseconds fullLimit = options.requestTimeout;
    auto transport = std::make_shared<SuspensionAwareHttpClient>(std::make_shared<backend_client::DefaultHttpTransport>(),
                                                                 config.projectUrl);
    // A refusal of a suspended account asks for the status at once (one per 5 s).
    transport->setSuspendedObserver([] { AccountStatusService::instance().onSuspendedResponse(); });
    g_client = std::make_unique<backend_client::BackendClient>(config.projectUrl, config.publishableKey,
                                                               std::move(transport), std::move(options));
    g_config = std::move(config);
    // With a full limit of 30 s and a start-up limit of 5 s, the client starts at 5 s and returns
    // to 30 s later. A start-up limit that is not shorter changes nothing.
    if (startupLimit < fullLimit) {
        g_client->setRequestTimeout(startupLimit);
        fireAndForget(endStartupLimit(QPointer<backend_client::BackendClient>(g_client.get()), fullLimit),
                      "start-up request limit");
    }
    // Recovery runs in the background; the session guard awaits it before its first read.
    fireAndForget(recoverSession(), "session recovery");
    // Nothing is awaited in this body; the co_return is what makes it a coroutine.
    co_return;
}

QCoro::Task<> SupabaseBackend::recoverSession()
{
    co_await FirstFrame::whenShown();
    // The client of this moment: a test may have made another meanwhile.
    const QPointer<backend_client::AuthClient> auth = g_client ? g_client->auth() : nullptr;
    if (auth)
        co_await auth->recoverSession();
}

bool SupabaseBackend::isInitialized()
{
    return g_client != nullptr;
}

// The reference holds until the next initialize or resetForTests, as both destroy this client.
backend_client::BackendClient &SupabaseBackend::client()
{
    if (!g_client)
        throw std::logic_error("the backend client is used before start-up created it");
    return *g_client;
}

const BackendConfig &SupabaseBackend::config()
{
    static const BackendConfig none;
    return g_config ? *g_config : none;
}

std::optional<backend_client::AuthUser> SupabaseBackend::currentUser()
{
    if (!g_client)
        return std::nullopt;
    return g_client->auth()->currentUser();
}

// Empty both before start-up and when nobody is signed in.
QString SupabaseBackend::currentUserId()
{
    const auto user = currentUser();
    return user ? user->id : QString();
}

void SupabaseBackend::resetForTests()
{
    // endStartupLimit and recoverSession, if still waiting for the first frame, find no client
    // afterwards and end without doing anything.
    g_client.reset();
    g_config.reset();
}

} // namespace kelvra
