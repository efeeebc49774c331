/*
 * Reads contact details from the build's constants on each call. A page address is the site's
 * address without its trailing slash plus the path, so the path must begin with one.
 */
#include "core/app/contact_addresses.h"

#include "core/app/service_addresses.h"
#include "kelvra/build_config.h"
#include "kelvra/contact_config.h"

namespace kelvra {

QString supportEmailAddress()
{
    return QString::fromUtf8(build::kSupportEmail).trimmed();
}

QString appealEmailAddress()
{
    return QString::fromUtf8(build::kAppealEmail).trimmed();
}

QString webSitePage(const QString &path)
{
    return ServiceAddresses::fromBuild().webSiteUrl.toString(QUrl::StripTrailingSlash) + path;
}

} // namespace kelvra
