#pragma once
// The 50 lines of the daily motivation reminder, indexed from 0.

#include <QString>

namespace kelvra::MotivationMessages {

struct Entry {
    QString title;
    QString body;
};

inline constexpr int kCount = 50;

// The entry at index modulo kCount (negative indexes wrap too).
[[nodiscard]] Entry at(int index);

} // namespace kelvra::MotivationMessages
