#pragma once
// A bank tab's desktop layout on wide windows: the filter rail on the left and the
// question list on the right, at the top centre of the rest of the width. Whether the open
// rail fits, how many columns the list has and its width cap are worked out again on every
// layout from the width and the display settings; the list is asked for again only when
// its column count changes.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class BankRail;
class QuestionsDisplayNotifier;

struct BankWorkspaceLayout {
    static constexpr int kMinListWidth = 560;
    static constexpr int kTwoColumnWidth = 1144;
    static constexpr int kTwoColumnCap = 1664;
    static constexpr int kOneColumnCap = 820;

    bool railFits = false;
    bool cannotFit = false;  // set open, but the window is too narrow
    int columns = 1;
    int railWidth = 0;
    int listMaxWidth = kOneColumnCap;

    [[nodiscard]] static BankWorkspaceLayout compute(int width, bool railOpen, bool singleColumn);
    friend bool operator==(const BankWorkspaceLayout &, const BankWorkspaceLayout &) = default;
};

class BankWorkspace : public QWidget {
    Q_OBJECT
public:
    // Called with the column count (1 or 2) and the list it placed before (null at first);
    // it may hand back that same list, set up for the new count, to keep its state.
    using ListBuilder = std::function<QWidget *(int columns, QWidget *current)>;

    // railContent is the tab's filter rail; the workspace takes it.
    BankWorkspace(QuestionsDisplayNotifier *display, ListBuilder buildList, QWidget *railContent, QWidget *parent = nullptr);

    void setActiveFilterCount(int count);

    [[nodiscard]] const BankWorkspaceLayout &currentLayout() const { return m_layout; }
    [[nodiscard]] BankRail *rail() const { return m_rail; }
    [[nodiscard]] QWidget *list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void place();

    QPointer<QuestionsDisplayNotifier> m_display;
    ListBuilder m_buildList;
    BankRail *m_rail;
    QPointer<QWidget> m_list;
    int m_listColumns = 0;
    int m_activeCount = 0;
    bool m_sized = false;
    BankWorkspaceLayout m_layout;
};

} // namespace kelvra
