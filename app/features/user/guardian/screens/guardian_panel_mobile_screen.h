#pragma once
// The guardian panel's narrow layout: the title bar over one scrolling column with
// pull-to-refresh (the controller's load; it spins until the detail is back), the teen
// chips when there are two teens or more, the selected teen's header and cards (the
// empty state without teens, a spinner while a detail loads) and the account card last.
// The screen and its cards stay while the controller notifies: each notification shows
// the new state in them in place.

#include "features/user/guardian/screens/guardian_panel_cards.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class GuardianPanelController;
namespace ui {
class PullToRefresh;
}

class GuardianPanelMobileScreen : public QWidget {
    Q_OBJECT
public:
    explicit GuardianPanelMobileScreen(GuardianPanelController &controller, QWidget *parent = nullptr);

    [[nodiscard]] ui::PullToRefresh *pullToRefresh() const { return m_pull; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void refreshChips();

    GuardianPanelController &m_controller;
    QScrollArea *m_scroll = nullptr;
    ui::PullToRefresh *m_pull = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_chips;       // two teens or more
    QString m_chipsKey;              // the teens the chips were made for
    GuardianEmptyState *m_empty = nullptr;
    QWidget *m_waiting = nullptr;
    QWidget *m_detailBlock = nullptr; // the header and the cards, made at the first detail
    GuardianDetailCards m_cards;
    GuardianAccountCard *m_account = nullptr;
};

} // namespace kelvra
