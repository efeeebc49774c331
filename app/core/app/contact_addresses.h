#pragma once
// The maker's contact addresses and web pages, from the build configuration: features
// never carry them as literals.

#include <QString>

namespace kelvra {

// The support e-mail address (KELVRA_SUPPORT_EMAIL).
[[nodiscard]] QString supportEmailAddress();
// The address that takes suspension appeals by e-mail (KELVRA_APPEAL_EMAIL).
[[nodiscard]] QString appealEmailAddress();
// A page of the maker's web site ("/termos", "/privacidade", "/faq") as an address.
[[nodiscard]] QString webSitePage(const QString &path);

} // namespace kelvra
