#pragma once
// The form encoding of one query key or value: letters, digits and "-._~" stay, a space
// becomes "+", every other byte of the UTF-8 text becomes "%XX" in upper case. QUrl
// leaves more characters bare (",", "/", "'"), which would change the links the bank
// writes.

#include <QString>

namespace kelvra {

[[nodiscard]] QString encodeQueryComponent(const QString &text);
// The reverse: "+" is a space, "%XX" escapes are UTF-8 bytes.
[[nodiscard]] QString decodeQueryComponent(const QString &text);

} // namespace kelvra
