#pragma once
// The compact app bar's refresh: the refresh icon, or a small spinner while a refresh
// runs (then it takes no press). Tooltip "Atualizar".

#include <QWidget>
#include <functional>

namespace kelvra {
namespace ui {
class BusyRing;
}

class AppBarIconButton;

class AnnouncementsRefreshButton : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementsRefreshButton(QWidget *parent = nullptr);

    void setRefreshing(bool refreshing);
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    // Runs the handler unless a refresh is running.
    void press();

    std::function<void()> onRefresh;

    [[nodiscard]] QSize sizeHint() const override;

private:
    AppBarIconButton *m_icon;
    ui::BusyRing *m_spinner;
    bool m_refreshing = false;
};

} // namespace kelvra
