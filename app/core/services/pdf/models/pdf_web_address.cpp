#include "core/services/pdf/models/pdf_web_address.h"

#include "kelvra/build_config.h"

#include <QHostAddress>

namespace kelvra {

PdfWebAddress PdfWebAddress::fromUrl(const QUrl &site)
{
    PdfWebAddress a;
    QString host = site.host();
    if (host.startsWith(QLatin1String("www.")))
        host = host.mid(4);
    a.domain = site.port() > 0 ? host + QLatin1Char(':') + QString::number(site.port()) : host;
    const bool loopback = QHostAddress(site.host()).isLoopback() || site.host() == QLatin1String("localhost");
    const QString scheme = loopback && !site.scheme().isEmpty() ? site.scheme() : QStringLiteral("https");
    a.httpsUrl = a.domain.isEmpty() ? QString() : scheme + QStringLiteral("://") + a.domain;
    return a;
}

PdfWebAddress PdfWebAddress::fromBuild()
{
    // The configured site only: the embedded backend's loopback address means nothing on
    // paper, so a build without a site prints none.
    return fromUrl(configuredSite());
}

QUrl PdfWebAddress::configuredSite()
{
    return QUrl(QString::fromUtf8(build::kWebSiteUrl));
}

} // namespace kelvra
