/*
 * Accepts an address by a length cap and one pattern.
 */
#include "platform/identity/email_rule.h"

#include <QRegularExpression>

namespace kelvra::identity {

bool isValidEmail(const QString &address)
{
    // A host label cannot start or end with a hyphen: "a@b-c.org" passes, "a@-b.org" fails.
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return address.size() <= kEmailMaxLength && pattern.match(address).hasMatch();
}

} // namespace kelvra::identity
