#pragma once
// The home-entry dialog that tells the student a suspension has ended: its title and text
// by how it ended, the moderators' quoted message when there is one, and, when the username
// was reset, a gold note with "Escolher username" (which opens the profile editor after a
// forced profile read) beside "Entendi". However it closes, the return is acknowledged.
// Nothing while the account is suspended.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class AccountReturnedNotice {
public:
    static constexpr char32_t kMistakeGlyph = 0xE1FF; // shield-check
    static constexpr char32_t kReturnGlyph = 0xE226;  // circle-check

    // Shows the notice over context's window when there is one; whether it showed something
    // (answered once it has closed and been acknowledged).
    static QCoro::Task<bool> maybeShow(QWidget *context);
};

} // namespace kelvra
