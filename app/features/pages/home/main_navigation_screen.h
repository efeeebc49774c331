#pragma once
// The page behind the five tab locations ("/hoje", "/praticar", "/liga", "/eu",
// "/debug"). They share one page key, so the router keeps this page and hands it each
// new tab index. Tabs are built on first show and kept alive; the tab area fades in on
// every change; Alt+1..4 pick tabs and Ctrl+K opens the command palette; the navigation
// frame comes from AdaptiveNavigation, and the entry dialogs run after each arrival.

#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>

namespace kelvra {

class AdaptiveNavigation;
class CustomAppBar;
class EntryDialogChain;

class MainNavigationScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabCount = 5;
    static constexpr int kProfileTab = 3;
    static constexpr int kDebugTab = 4;
    static constexpr std::chrono::milliseconds kFade{160};

    using TabFactory = std::function<QWidget *(int index)>;

    explicit MainNavigationScreen(int tabIndex, QWidget *parent = nullptr);
    ~MainNavigationScreen() override;

    // 4 while the debug switch is unlocked, else 3.
    [[nodiscard]] static int highestAllowedIndex();
    [[nodiscard]] static int clampIndex(int index);
    // The tab pages in place of the real ones (tests).
    static void setTabFactoryForTests(TabFactory factory);

    // A new index from the router (the location has already changed).
    void setTabIndex(int index);
    [[nodiscard]] int currentIndex() const { return m_current; }
    // The tab's page once it was shown; null before.
    [[nodiscard]] QWidget *tabPage(int index) const;

    [[nodiscard]] AdaptiveNavigation *navigation() const { return m_navigation; }
    [[nodiscard]] QWidget *tabArea() const { return m_area; }
    // The "Você" tab's bar of the phone frame; null until first needed.
    [[nodiscard]] CustomAppBar *profileAppBar() const;
    [[nodiscard]] EntryDialogChain *entryDialogs() const { return m_chain; }
    // The tab area's opacity: 1 at rest, 0 → 1 over 160 ms after a tab change.
    [[nodiscard]] double fadeOpacity() const { return m_fade.value(); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onDestinationSelected(int index);
    void makeCurrent(int index);
    void playFade();
    void openPalette();
    void refreshAppBar();
    void refreshEditButton();
    CustomAppBar *buildAppBar();
    void layoutTabs();

    int m_current;
    std::array<QPointer<QWidget>, kTabCount> m_tabs{};
    QWidget *m_area;
    QWidget *m_veil;
    ui::ValueAnimation m_fade{1};
    AdaptiveNavigation *m_navigation;
    QPointer<CustomAppBar> m_profileBar;
    QPointer<QWidget> m_editButton;
    EntryDialogChain *m_chain;
    bool m_focusedOnce = false;
};

} // namespace kelvra
