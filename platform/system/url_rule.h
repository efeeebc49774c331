#pragma once
// The one rule for addresses this application hands to the system: web pages (http,
// https, with a host) and mail (mailto, with a recipient). Anything else (file:, data:,
// javascript:, custom schemes, bare paths) could start programs or open local files, and
// is never passed on. Link views use the same list for what they show as a link.

#include <QStringList>
#include <QUrl>

namespace kelvra::system {

[[nodiscard]] const QStringList &openableUrlSchemes();
[[nodiscard]] bool isOpenableScheme(const QString &scheme);
[[nodiscard]] bool isOpenableUrl(const QUrl &url);

} // namespace kelvra::system
