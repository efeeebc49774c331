#pragma once
// What the bank page gives the shared app bar: the title (the attach count while picking
// questions), the feature icon, the desktop actions from 1024 px ("Anexar", "Gerar PDF",
// "Configurações"), the compact ones below (filter with its badge and the search toggle on
// narrow windows, the overflow menu always) and the tab switch under it. The page builds
// it anew whenever its layout changes; the controls act on the tab the build was made for.

#include "features/screens/questions/screens/bank_tab.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace kelvra {

class BankFilterButton;
class BankSearchToggle;
class CustomAppBar;
class QuestionsDisplayNotifier;

namespace ui {
class TabSelection;
}

struct BankAppBarInputs {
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

// The app bar and the controls the first-use tour points at (null when not on this bar).
struct BankAppBar {
    CustomAppBar *bar = nullptr;
    QPointer<BankFilterButton> filterButton;
    QPointer<QWidget> menuButton;
    QPointer<BankSearchToggle> searchButton;
};

// "Banco de Questões" (large) or "Questões"; "Anexar {count} de {limit}" once one is picked.
[[nodiscard]] QString bankAppBarTitle(bool large, bool attachMode, int attachCount, int attachLimit);

[[nodiscard]] BankAppBar buildBankAppBar(const BankAppBarInputs &inputs, QuestionsDisplayNotifier &display,
                                         QWidget *parent = nullptr);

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
