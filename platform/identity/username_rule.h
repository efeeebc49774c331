#pragma once
// The one rule a username follows, wherever it is checked: while the student types it,
// when availability is asked and when the profile is saved. 3 to 20 characters; a letter
// first and a letter or digit last; only letters, digits, "." and "_" between; never two
// of "." and "_" side by side.

#include <QRegularExpression>
#include <QString>

namespace kelvra::identity {

inline constexpr int kUsernameMinLength = 3;
inline constexpr int kUsernameMaxLength = 20;

[[nodiscard]] const QRegularExpression &usernamePattern();
[[nodiscard]] bool isValidUsername(const QString &text);

} // namespace kelvra::identity
