#pragma once
// The one rule a bio follows, wherever it is checked: on the onboarding's identity step, in
// the profile editor, and by the server when either saves it. At most 200 characters and 5
// line breaks, measured on the text as typed; no contact details (a phone number, a link, an
// @ handle or a social network's name).

#include <QString>

namespace kelvra::identity {

inline constexpr int kBioMaxChars = 200;
inline constexpr int kBioMaxBreaks = 5;

[[nodiscard]] bool bioTooLong(const QString &text);
[[nodiscard]] bool bioHasContactDetails(const QString &text);

} // namespace kelvra::identity
