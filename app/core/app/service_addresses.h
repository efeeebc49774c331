#pragma once
// Where the maker's services are: the edge data service, the web application's origin
// (sent to the edge service), the download service, the web site and the AI host. A build names them;
// the default build leaves them empty and follows the local backend the host started,
// whose addresses it publishes on qApp.

#include <QString>
#include <QUrl>

namespace kelvra {

// Property names under which the host publishes the embedded backend's services.
inline constexpr const char kLocalEdgeUrlProperty[] = "kelvraLocalEdgeUrl";
inline constexpr const char kLocalDownloadsUrlProperty[] = "kelvraLocalDownloadsUrl";
inline constexpr const char kLocalAiUrlProperty[] = "kelvraLocalAiUrl";

struct ServiceAddresses {
    QUrl edgeUrl;
    QString webOrigin; // scheme and host (and port when not the default)
    QUrl downloadsUrl;
    QUrl webSiteUrl;
    QUrl aiUrl; // the AI host

    // The build's values, each empty one replaced by the embedded backend's; an address
    // neither gives stays empty (its service then fails like one that cannot be reached).
    [[nodiscard]] static ServiceAddresses fromBuild();
};

} // namespace kelvra
