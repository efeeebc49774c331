/*
 * Gathers the service addresses anew on each call, the build's value going before what the host
 * published on qApp. The edge, download and AI addresses each have their own property. The web
 * origin and site have none and fall back to the local backend's address.
 */
#include "core/app/service_addresses.h"

#include "core/app/backend_config.h"
#include "kelvra/build_config.h"

#include <QCoreApplication>
#include <QVariant>

namespace kelvra {

namespace {
QString published(const char *property)
{
    return qApp ? qApp->property(property).toString() : QString();
}

QUrl chosen(const char *built, const char *property)
{
    const QString value = QString::fromUtf8(built);
    return QUrl(value.isEmpty() ? published(property) : value);
}

QString originOf(const QUrl &url)
{
    // Leaves scheme, host and any explicit port: path /a and query ?b=1 go, port 8080 stays.
    // Without a host the result is empty.
    return url.isValid() && !url.host().isEmpty() ? url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                                                 | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash)
                                                        .toString()
                                                  : QString();
}
} // namespace

ServiceAddresses ServiceAddresses::fromBuild()
{
    const QUrl localBase(published(kLocalBackendUrlProperty));
    ServiceAddresses a;
    a.edgeUrl = chosen(build::kEdgeUrl, kLocalEdgeUrlProperty);
    a.downloadsUrl = chosen(build::kDownloadsUrl, kLocalDownloadsUrlProperty);
    a.aiUrl = chosen(build::kAiUrl, kLocalAiUrlProperty);
    const QString origin = QString::fromUtf8(build::kWebOrigin);
    a.webOrigin = origin.isEmpty() ? originOf(localBase) : origin;
    const QString site = QString::fromUtf8(build::kWebSiteUrl);
    a.webSiteUrl = site.isEmpty() ? localBase : QUrl(site);
    return a;
}

} // namespace kelvra
