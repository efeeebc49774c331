#pragma once
// The bank page's app bar until its full version lands: the title (or the attach count),
// back, the AI button, the tab switch under it, and the controls of the tab on screen.
// Narrow windows get the filter button, the overflow menu and the search toggle (the
// guided tour's three targets); large ones only the menu; from 1024 px the desktop
// feature bar carries "Anexar" in attach mode, "Gerar PDF" and "Configurações". It holds
// no state: the page builds a new one whenever what it shows changes.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class AppBarIconButton;
class CustomAppBar;
class QuestionsDisplayNotifier;

struct BankAppBarInputs {
    QuestionsDisplayNotifier *display = nullptr;
    bool large = false;            // the window is at least 700 px wide
    bool attach = false;
    int attachCount = 0;
    int attachLimit = 1;
    int filterCount = 0;           // active filter groups of the tab on screen
    bool searchOpen = false;       // the tab on screen's search bar was opened
    QWidget *tabSwitch = nullptr;  // taken; under the bar
    std::function<void()> openFilter;
    std::function<void()> openSettings;
    std::function<void()> exportPdf;
    std::function<void()> toggleSearch;
    std::function<void()> confirmAttach; // called only with at least one question chosen
};

class BankMinimalAppBar : public QWidget {
    Q_OBJECT
public:
    explicit BankMinimalAppBar(BankAppBarInputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] static QString title(bool large, bool attach, int count, int limit);
    [[nodiscard]] static QString attachLabel(int count);

    [[nodiscard]] CustomAppBar *bar() const { return m_bar; }
    // Null when the width leaves the control out.
    [[nodiscard]] QWidget *filterButton() const;
    [[nodiscard]] QWidget *menuButton() const;
    [[nodiscard]] QWidget *searchButton() const;
    // The desktop "Anexar" action, as the feature bar's first button.
    void pressAttach();

private:
    BankAppBarInputs m_in;
    CustomAppBar *m_bar = nullptr;
    QPointer<AppBarIconButton> m_filter;
    QPointer<AppBarIconButton> m_menu;
    QPointer<AppBarIconButton> m_search;
};

} // namespace kelvra
