#pragma once
// Application-wide overlay around every page: when a sign-in's age sync has reported
// features that the student's age now opens, the next notification of the session
// guard shows one dialog about them, with a way to the privacy settings. One dialog at
// a time; notifications while it is up (or in the same turn) show nothing more.

#include "core/user/age/birth_date_info.h"
#include "core/widgets/single_child_host.h"

#include <QColor>
#include <QCoroTask>

namespace kelvra {

class AgeUnlockOverlay : public SingleChildHost {
    Q_OBJECT
public:
    static constexpr char32_t kIcon = 0xE343; // party-popper
    static constexpr QRgb kIconColor = 0xFF8B45A3;

    explicit AgeUnlockOverlay(QWidget *child, QWidget *parent = nullptr);
    [[nodiscard]] bool isShowing() const { return m_showing; }

private:
    void onGuardChanged();
    QCoro::Task<> showDialog(UnlockCopy copy);

    bool m_showing = false;
};

} // namespace kelvra
