/*
 * Holds the decisions of a bank tab as functions that depend on their arguments alone. The answer
 * of workspaceOn() goes into layout(), and the layout chosen there decides the row arithmetic and
 * the accessible name. In the functions with several conditions the order of the tests is the
 * rule: the first match wins.
 */
#include "features/screens/questions/screens/tabs/bank_tab_rules.h"

namespace kelvra {

bool BankTabRules::workspaceOn(bool desktop, int tabWidth)
{
    return desktop && tabWidth >= kWorkspaceWidth;
}

BankTabLayout BankTabRules::layout(bool desktop, bool workspace, int workspaceColumns, bool desktopSingleColumn,
                                   QuestionsViewMode viewMode)
{
    // The workspace goes before the desktop, and the view mode counts only when both are off. A
    // workspace of 2 columns is a grid whatever desktopSingleColumn says.
    if (workspace)
        return workspaceColumns >= 2 ? BankTabLayout::workspaceGrid : BankTabLayout::workspaceList;
    if (desktop)
        return desktopSingleColumn ? BankTabLayout::desktopList : BankTabLayout::grid;
    return viewMode == QuestionsViewMode::page ? BankTabLayout::page : BankTabLayout::phoneList;
}

BankTabContent BankTabRules::content(bool loading, bool hasError, int loaded)
{
    // Tested first so that loaded questions stay on screen during a reload or after a failed one.
    if (loaded > 0)
        return BankTabContent::questions;
    // Before the error, so a retry shows the skeleton even if the old error is still set.
    if (loading)
        return BankTabContent::skeleton;
    if (hasError)
        return BankTabContent::error;
    return BankTabContent::empty;
}

BankListFooter BankTabRules::footer(bool loadingMore, bool hasLoadMoreError, bool hasMore, int loaded)
{
    if (loadingMore)
        return BankListFooter::loadingMore;
    if (hasLoadMoreError)
        return BankListFooter::loadMoreError;
    // An empty list gets no end text, only one with questions and nothing more to load.
    if (hasMore || loaded == 0)
        return BankListFooter::blank;
    return BankListFooter::end;
}

bool BankTabRules::isGrid(BankTabLayout layout)
{
    return layout == BankTabLayout::grid || layout == BankTabLayout::workspaceGrid;
}

int BankTabRules::cardRows(BankTabLayout layout, int questions)
{
    // Rounds up so an odd last question gets its own row: 5 questions take 3 rows, 4 take 2 and 0
    // take none.
    return isGrid(layout) ? (questions + 1) / 2 : questions;
}

QString BankTabRules::accessibleName(BankTabLayout layout)
{
    switch (layout) {
    case BankTabLayout::phoneList:
        return QStringLiteral("Lista de questões");
    case BankTabLayout::page:
        return QStringLiteral("Uma questão por vez");
    case BankTabLayout::desktopList:
        return QStringLiteral("Lista de questões em coluna única");
    case BankTabLayout::grid:
        return QStringLiteral("Grade de questões");
    case BankTabLayout::workspaceList:
        return QStringLiteral("Lista de questões ao lado dos filtros");
    case BankTabLayout::workspaceGrid:
        return QStringLiteral("Grade de questões ao lado dos filtros");
    }
    return {};
}

QString BankTabRules::cardLook(bool withNext, const std::optional<QuestionAttachMode> &attach, const QString &source,
                              const QString &id)
{
    QString look = withNext ? QStringLiteral("next") : QStringLiteral("last");
    if (attach) {
        const bool selected = attach->isSelected(source, id);
        // Selected is tested before full, so an attached card still reads as attached once the
        // limit is reached.
        look += selected ? QStringLiteral("|attached") : attach->isFull() ? QStringLiteral("|full") : QStringLiteral("|free");
    }
    return look;
}

bool BankTabRules::onlyNextDiffers(const QString &from, const QString &to)
{
    const qsizetype a = from.indexOf(QLatin1Char('|'));
    const qsizetype b = to.indexOf(QLatin1Char('|'));
    // Compares what follows the first bar. "next|free" to "last|free" is true, "next|free" to
    // "next|full" is false, and so are equal looks. Without a bar the index is -1, which sliced()
    // does not accept, so the size is used and gives an empty tail.
    return from != to && QStringView(from).sliced(a < 0 ? from.size() : a) == QStringView(to).sliced(b < 0 ? to.size() : b);
}

} // namespace kelvra
