#pragma once
// The suspended-account page from 1024 px: on the moving gradient backdrop (14 s loop), a
// centred row at most 1120 px wide, faded in, with two columns in the ratio 5 : 6 split by
// a thin red line that fades out towards both ends. Left, vertically centred: the large
// badge, the start-aligned headline, the large countdown (at most 360 px wide, while time
// is left) and the footer. Right, scrolling: the reason card, the appeal card with its own
// button, the scope and delete cards. No pull-to-refresh.

#include "features/screens/account_suspended/account_suspended_layout.h"

class QScrollArea;

namespace kelvra {

class AccountSuspendedDesktopScreen : public AccountSuspendedLayout {
    Q_OBJECT
public:
    static constexpr int kMaxRowWidth = 1120;
    explicit AccountSuspendedDesktopScreen(SuspensionActions actions, QWidget *parent = nullptr);

    [[nodiscard]] QScrollArea *leftColumn() const { return m_left; }
    [[nodiscard]] QScrollArea *rightColumn() const { return m_right; }

protected:
    void rebuild(const SuspensionPageState &state) override;

private:
    QScrollArea *m_left = nullptr;
    QScrollArea *m_right = nullptr;
};

} // namespace kelvra
