#pragma once
// The bank page's app bar: the shared bar with the title (the attach count while picking
// questions), the feature icon, the desktop actions from 1024 px ("Anexar", "Gerar PDF",
// "Configurações"), the compact ones below (filter with its badge and the search toggle on
// narrow windows, the overflow menu always) and the tab switch under it. It holds no
// state: the page builds a new one whenever what it shows changes, and its controls act on
// the tab it was built for.

#include "features/screens/questions/screens/bank_filter_icon.h"
#include "features/screens/questions/screens/bank_search_toggle.h"
#include "features/screens/questions/screens/bank_tab.h"
#include "features/screens/questions/screens/tabs/bank_tab_bar.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace kelvra {

class CustomAppBar;
class QuestionsDisplayNotifier;

namespace ui {
class TabSelection;
}

struct BankAppBarInputs {
    QuestionsDisplayNotifier *display = nullptr;
    bool large = false;  // the window is at least 700 wide
    bool attachMode = false;
    int attachCount = 0;
    int attachLimit = 1;
    int filterCount = 0;  // active filter groups of the tab the controls act on
    bool searchOpen = false;  // that tab's search bar was opened
    ui::TabSelection *tabs = nullptr;
    QList<BankTab> visibleTabs;
    std::function<void()> confirmAttach;  // called only with at least one question chosen
    std::function<void()> openFilter;
    std::function<void()> toggleSearch;
    std::function<void()> openSettings;
    std::function<void()> exportPdf;
};

class QuestionsAppBar : public QWidget {
    Q_OBJECT
public:
    explicit QuestionsAppBar(BankAppBarInputs inputs, QWidget *parent = nullptr);

    // "Banco de Questões" (large) or "Questões"; "Anexar {count} de {limit}" once one is picked.
    [[nodiscard]] static QString title(bool large, bool attachMode, int attachCount, int attachLimit);

    [[nodiscard]] CustomAppBar *bar() const { return m_bar; }
    // The controls the first-use tour points at; null when the width leaves them out.
    [[nodiscard]] BankFilterButton *filterButton() const { return m_filter; }
    [[nodiscard]] QWidget *menuButton() const { return m_menu; }
    [[nodiscard]] BankSearchToggle *searchButton() const { return m_search; }
    [[nodiscard]] BankTabBar *tabBar() const { return m_tabBar; }
    // The desktop "Anexar": confirms with a pick, else says what to do.
    void pressAttach();

private:
    BankAppBarInputs m_in;
    CustomAppBar *m_bar = nullptr;
    QPointer<BankFilterButton> m_filter;
    QPointer<QWidget> m_menu;
    QPointer<BankSearchToggle> m_search;
    QPointer<BankTabBar> m_tabBar;
};

// The tour's texts belong to the controls they point at.
namespace bank_tour {
inline constexpr char kFilterTitle[] = "Filtrar";
inline constexpr char kFilterText[] = "Escolha olimpíada, matéria, nível, ano e o que você ainda não respondeu.";
inline constexpr char kMenuTitle[] = "Configurações e PDF";
inline constexpr char kMenuText[] =
    "Mude o modo de exibição, ative ENEM ou olimpíadas e exporte as questões em PDF.";
inline constexpr char kSearchTitle[] = "Pesquisar";
inline constexpr char kSearchText[] = "Busque questões por palavra-chave, disciplina ou assunto.";
} // namespace bank_tour

inline constexpr char kAttachNothingChosen[] = "Marque pelo menos uma questão para anexar.";

} // namespace kelvra
