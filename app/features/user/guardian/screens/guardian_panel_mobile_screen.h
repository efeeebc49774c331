#pragma once
// The guardian panel's narrow layout: the title bar over one scrolling column with
// pull-to-refresh (the controller's load; it spins until the detail is back), the teen
// chips when there are two teens or more, the selected teen's header and cards (the
// empty state without teens, a spinner while a detail loads) and the account card last.
// The screen stays while the controller notifies and builds its column again.

#include <QPointer>
#include <QWidget>
#include <memory>

class QScrollArea;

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
    void rebuild();

    GuardianPanelController &m_controller;
    QScrollArea *m_scroll = nullptr;
    ui::PullToRefresh *m_pull = nullptr;
    QPointer<QWidget> m_column;
};

} // namespace kelvra
