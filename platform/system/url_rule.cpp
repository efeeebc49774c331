/*
 * Admits an address in two steps: its scheme must be on the fixed list, in any letter case, and it
 * must then name a destination.
 */
#include "platform/system/url_rule.h"

namespace kelvra::system {

const QStringList &openableUrlSchemes()
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    return schemes;
}

bool isOpenableScheme(const QString &scheme)
{
    return openableUrlSchemes().contains(scheme, Qt::CaseInsensitive);
}

bool isOpenableUrl(const QUrl &url)
{
    if (!url.isValid() || !isOpenableScheme(url.scheme()))
        return false;
    // Mail addresses have no host; the recipient is the path, so "mailto:?subject=x" is refused.
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return !url.path().trimmed().isEmpty();
    return !url.host().isEmpty();
}

} // namespace kelvra::system
