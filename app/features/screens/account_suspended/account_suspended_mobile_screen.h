#pragma once
// The suspended-account page below 1024 px: one scrolling column on the dark page, faded
// in, with pull-to-refresh, in order the small badge, the centred headline, the countdown
// (while time is left), the reason card, the appeal card without its own button, the
// scope and delete cards and the centred footer; when an appeal is possible, a bar fixed
// at the bottom holds a full-width "Fazer apelação".

#include "features/screens/account_suspended/account_suspended_layout.h"

class QScrollArea;

namespace kelvra {

namespace ui {
class PullToRefresh;
}

class AccountSuspendedMobileScreen : public AccountSuspendedLayout {
    Q_OBJECT
public:
    static constexpr int kMaxColumnWidth = 560;
    explicit AccountSuspendedMobileScreen(SuspensionActions actions, QWidget *parent = nullptr);

    [[nodiscard]] ui::PullToRefresh *pullToRefresh() const { return m_pull; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void rebuild(const SuspensionPageState &state) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    ui::PullToRefresh *m_pull = nullptr;
    QWidget *m_bar = nullptr;
};

} // namespace kelvra
