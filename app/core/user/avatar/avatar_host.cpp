#include "core/user/avatar/avatar_host.h"

#include "core/supabase/supabase_backend.h"
#include "kelvra/build_config.h"

#include <QHostAddress>

namespace kelvra::avatar {

bool isAcceptableAvatarHost(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    if (base.scheme() == QLatin1String("https"))
        return true;
    if (base.scheme() != QLatin1String("http"))
        return false;
    const QString host = base.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QUrl avatarServiceBase()
{
    const QString configured = QString::fromUtf8(build::kAvatarHost).trimmed();
    QUrl base;
    if (!configured.isEmpty())
        base = QUrl(configured, QUrl::StrictMode);
    else if (SupabaseBackend::isInitialized() && SupabaseBackend::config().embedded)
        base = SupabaseBackend::config().projectUrl;
    if (!isAcceptableAvatarHost(base))
        return {};
    QUrl origin;
    origin.setScheme(base.scheme());
    origin.setHost(base.host());
    origin.setPort(base.port());
    return origin;
}

} // namespace kelvra::avatar
