#include "platform/identity/username_rule.h"

namespace kelvra::identity {

const QRegularExpression &usernamePattern()
{
    // ASCII letters of either case: callers that keep names lower-cased lower them first.
    static const QRegularExpression pattern(
        QStringLiteral("^(?=.{3,20}$)[a-zA-Z](?!.*[._]{2})[a-zA-Z0-9._]*[a-zA-Z0-9]$"));
    return pattern;
}

bool isValidUsername(const QString &text)
{
    return usernamePattern().match(text).hasMatch();
}

} // namespace kelvra::identity
