#include "features/screens/account_suspended/suspension_mail.h"

#include "core/utils/open_url.h"

#include <QUrl>

namespace kelvra {

QString mailLink(const QString &address, const QString &subject)
{
    // Percent-encoded as a URI component: everything but letters, digits and -_.!~*'().
    const QByteArray encoded = QUrl::toPercentEncoding(subject, "!~*'()");
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + QString::fromLatin1(encoded);
}

void openMail(const QString &address, const QString &subject)
{
    try {
        openURL(mailLink(address, subject));
    } catch (...) {
        // Nothing opened; the address stays on the page to copy.
    }
}

} // namespace kelvra
