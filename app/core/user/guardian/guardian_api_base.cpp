/*
 * Chooses the address that guardian requests go to, from the build setting or the backend's
 * project URL, and hands it out only after a scheme and host test.
 */
#include "core/user/guardian/guardian_api_base.h"

#include "core/supabase/supabase_backend.h"
#include "kelvra/build_config.h"

#include <QHostAddress>

namespace kelvra {

namespace {
bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}
} // namespace

bool isAcceptableApiBase(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    if (base.scheme() == QLatin1String("https"))
        return true;
    return base.scheme() == QLatin1String("http") && isLoopback(base);
}

QUrl guardianApiBase()
{
    const QString configured = QString::fromUtf8(build::kApiUrl).trimmed();
    QUrl base;
    // A configured address that fails the test below gives an empty result; the backend is not
    // tried in its place.
    if (!configured.isEmpty())
        base = QUrl(configured, QUrl::StrictMode);
    else if (SupabaseBackend::isInitialized()
             && (SupabaseBackend::config().embedded || isLoopback(SupabaseBackend::config().projectUrl)))
        base = SupabaseBackend::config().projectUrl;
    if (!isAcceptableApiBase(base))
        return {};
    return base.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

} // namespace kelvra
