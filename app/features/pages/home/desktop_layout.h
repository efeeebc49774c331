#pragma once
// The desktop frame of the home shell (from 700 px): the navigation rail on the left and,
// to its right, the page area, under a title bar when the compact rail shows the "Você" or
// "Debug" tab. It follows the session guard for the rail's user block and owns the
// sign-out confirmation that the rail's sign-out button opens.

#include "features/pages/home/nav_item_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvra {

class AuthService;
class CompactRailHeader;
class CustomNavigationRail;

class DesktopLayout : public QWidget {
    Q_OBJECT
public:
    DesktopLayout(QList<NavItemModel> items, int currentIndex, bool expanded, std::function<void(int)> onSelected,
                  QWidget *parent = nullptr);
    ~DesktopLayout() override;

    void setItems(const QList<NavItemModel> &items);
    void setCurrentIndex(int index);
    void setExpanded(bool expanded);

    // Where the page area goes, in this widget's coordinates.
    [[nodiscard]] QRect pageRect() const;
    [[nodiscard]] CustomNavigationRail *rail() const { return m_rail; }
    // Null while no title bar is shown.
    [[nodiscard]] CompactRailHeader *header() const;

    // Asks before signing out; completes when the confirmation has closed.
    QCoro::Task<> confirmLogout();

Q_SIGNALS:
    // The page rectangle moved (the title bar came or went).
    void pageRectChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshUser();
    void refreshHeader();
    void relayout();

    QList<NavItemModel> m_items;
    int m_current;
    bool m_expanded;
    CustomNavigationRail *m_rail;
    CompactRailHeader *m_header;
    std::shared_ptr<AuthService> m_auth; // null without the application's backend client
};

} // namespace kelvra
