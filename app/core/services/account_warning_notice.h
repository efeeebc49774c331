#pragma once
// The home-entry dialog for a moderators' warning the student has not acknowledged yet:
// "Advertência" with the warning's message, closed only by "Fechar", which waits for the
// acknowledgement (a failed one leaves the warning for a later entry). Nothing while the
// account is suspended.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class AccountWarningNotice {
public:
    static constexpr char32_t kAlertGlyph = 0xE193; // triangle-alert

    // Shows the notice over context's window when there is one; whether it showed something
    // (answered once it has closed).
    static QCoro::Task<bool> maybeShow(QWidget *context);
};

} // namespace kelvra
