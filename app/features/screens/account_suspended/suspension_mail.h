#pragma once
// The mail hand-offs of the suspended-account page: "mailto:" with the address and the
// subject encoded as a URI component, opened through the shared link opener without
// waiting; a mail program that cannot be opened is not told.

#include <QString>

namespace kelvra {

// "mailto:<address>?subject=<subject as a URI component>".
[[nodiscard]] QString mailLink(const QString &address, const QString &subject);
void openMail(const QString &address, const QString &subject);

} // namespace kelvra
