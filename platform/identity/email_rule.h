#pragma once
// The one rule an e-mail address follows: the sign-in form's, and wherever an address that
// came from outside (a maintenance notice's contact) is to be shown as one. At most 254
// characters; a dot-atom local part; a host of at least two labels.

#include <QString>

namespace kelvra::identity {

inline constexpr int kEmailMaxLength = 254;

// On the address as written; callers trim first.
[[nodiscard]] bool isValidEmail(const QString &address);

} // namespace kelvra::identity
