/*
 * Picks the origin for avatar requests from the build setting or the local backend, checks it
 * against the HTTPS-or-loopback rule and strips it to scheme, host and port.
 */
#include "core/user/avatar/avatar_host.h"

#include "core/supabase/supabase_backend.h"
#include "kelvra/build_config.h"

#include <QHostAddress>

namespace kelvra::avatar {

namespace {

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    // QHostAddress parses addresses, not names, so localhost needs its own test.
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

} // namespace

bool isAcceptableAvatarHost(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    if (base.scheme() == QLatin1String("https"))
        return true;
    if (base.scheme() != QLatin1String("http"))
        return false;
    return isLoopback(base);
}

QUrl avatarServiceBase()
{
    const QString configured = QString::fromUtf8(build::kAvatarHost).trimmed();
    QUrl base;
    // A configured value that fails the check below gives an empty result; it does not fall back
    // to the backend.
    if (!configured.isEmpty())
        base = QUrl(configured, QUrl::StrictMode);
    else if (SupabaseBackend::isInitialized() && (SupabaseBackend::config().embedded || isLoopback(SupabaseBackend::config().projectUrl)))
        // The local backend, in-process or started beside the program, draws the portraits.
        base = SupabaseBackend::config().projectUrl;
    if (!isAcceptableAvatarHost(base))
        return {};
    QUrl origin;
    origin.setScheme(base.scheme());
    origin.setHost(base.host());
    // An address without a port gives -1, which leaves the port unset here too.
    origin.setPort(base.port());
    return origin;
}

} // namespace kelvra::avatar
