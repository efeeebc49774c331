#pragma once
// One page per tab, switched by a TabSelection. While the selection moves, the page
// left and the page arriving slide side by side with the selection's own animation;
// at rest only the selected page is shown (the others take no focus, paint or
// accessibility). Never swipeable: only the selection switches it.

#include <QList>
#include <QPointer>
#include <QWidget>

namespace kelvra::ui {

class TabSelection;

class TabSwitchView : public QWidget {
    Q_OBJECT
public:
    explicit TabSwitchView(QWidget *parent = nullptr);

    // The view follows this selection (jumping to its index) until another is set.
    void setSelection(TabSelection *selection);
    [[nodiscard]] TabSelection *selection() const { return m_selection; }
    // Takes ownership of the pages; earlier pages not among them are deleted.
    void setPages(const QList<QWidget *> &pages);
    [[nodiscard]] int count() const { return int(m_pages.size()); }
    [[nodiscard]] QWidget *page(int index) const;
    // The selected page (nullptr without pages).
    [[nodiscard]] QWidget *currentPage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePages();

    QList<QPointer<QWidget>> m_pages;
    QPointer<TabSelection> m_selection;
    QMetaObject::Connection m_ticked;
    QMetaObject::Connection m_changed;
};

} // namespace kelvra::ui
