#pragma once
// The column of a bank tab, top to bottom: the search bar (slid in and out by the
// screen), the active-filter chips, an optional notice and the content, which fills the
// rest. Outside the desktop workspace on wide windows the search bar and the chips are
// centred at most 1280 wide.

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class AnimatedQuestionsSearchBar;
class CenteredBox;

class BankTabColumn : public QWidget {
    Q_OBJECT
public:
    // Takes the search bar and the chip bar.
    BankTabColumn(QWidget *searchBar, bool searchBarVisible, QWidget *chips, QWidget *parent = nullptr);

    void setCapped(bool capped);
    void setSearchBarVisible(bool visible);
    void setChipsShown(bool shown);
    // Takes the notice; null removes it.
    void setNotice(QWidget *notice);
    // Takes the content; the one before is deleted after the current event.
    void setContent(QWidget *content);

    [[nodiscard]] bool capped() const { return m_capped; }
    [[nodiscard]] AnimatedQuestionsSearchBar *searchSlot() const { return m_search; }
    [[nodiscard]] QWidget *chipsBox() const;
    [[nodiscard]] QWidget *notice() const { return m_notice; }
    [[nodiscard]] QWidget *content() const { return m_content; }

private:
    QVBoxLayout *m_column;
    AnimatedQuestionsSearchBar *m_search;
    CenteredBox *m_searchBox;
    CenteredBox *m_chipsBox;
    QPointer<QWidget> m_notice;
    QPointer<QWidget> m_content;
    bool m_capped = false;
};

} // namespace kelvra
