#pragma once
// The frame around the home shell's page area, chosen by the window width on every
// layout pass: under 700 px the phone frame (the shell's app bar on top, the page, the
// bottom bar); from 700 px the desktop layout with the compact rail, from 1,100 px with
// the expanded rail. Every form takes its destinations from navigationItems(), which
// adds "Debug" while the debug switch is unlocked.

#include "features/pages/home/nav_item_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class CustomBottomNavBar;
class DesktopLayout;

class AdaptiveNavigation : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopFrom = 700;
    static constexpr int kExpandedRailFrom = 1100;

    enum class Form { Phone, CompactRail, ExpandedRail };

    // pageArea is taken and kept for the navigation's life; it moves between the forms
    // without being rebuilt.
    AdaptiveNavigation(QWidget *pageArea, int currentIndex, std::function<void(int)> onDestinationSelected,
                       QWidget *parent = nullptr);

    // The four fixed destinations, plus "Debug" while the debug switch is unlocked.
    [[nodiscard]] static QList<NavItemModel> navigationItems();
    [[nodiscard]] static Form formFor(int windowWidth);

    void setCurrentIndex(int index);
    // The phone frame's top bar (null: none). The navigation parents it and shows it only
    // in the phone frame; the caller keeps ownership of its lifetime.
    void setAppBar(QWidget *appBar);

    [[nodiscard]] Form form() const { return m_form; }
    [[nodiscard]] QWidget *pageArea() const { return m_page; }
    [[nodiscard]] CustomBottomNavBar *bottomBar() const;
    [[nodiscard]] DesktopLayout *desktopLayout() const;

Q_SIGNALS:
    // The form changed (the window crossed 700 or 1,100 px).
    void formChanged(kelvra::AdaptiveNavigation::Form form);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();
    void refreshItems();
    [[nodiscard]] int windowWidth() const;
    [[nodiscard]] int windowHeight() const;

    QPointer<QWidget> m_page;
    int m_current;
    std::function<void(int)> m_onSelected;
    Form m_form;
    QPointer<QWidget> m_appBar;
    QPointer<CustomBottomNavBar> m_bottomBar;
    QPointer<DesktopLayout> m_desktop;
};

} // namespace kelvra
