#pragma once
// The maker's contact addresses, from the build configuration: features never carry them
// as literals.

#include <QString>

namespace kelvra {

// The support e-mail address (KELVRA_SUPPORT_EMAIL).
[[nodiscard]] QString supportEmailAddress();

} // namespace kelvra
