#pragma once
// The switch between the bank's visible tabs under its app bar, over the page's tab
// selection: on narrow windows full-width tabs with a sliding underline, on large ones
// segments at the left of a centred strip. With fewer than two tabs it takes no height
// and draws nothing. A tap animates the selection to the tapped tab; the page's own
// handling of the selection does the rest.

#include "features/screens/questions/screens/bank_tab.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace kelvra {

class QuestionsDisplayNotifier;
namespace ui {
class TabSelection;
}

class BankTabSwitch : public QWidget {
    Q_OBJECT
public:
    BankTabSwitch(ui::TabSelection *selection, QuestionsDisplayNotifier *display, QList<BankTab> tabs, bool large,
                  QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    // Where tab number index is drawn (empty with fewer than two tabs).
    [[nodiscard]] QRect tabRect(int index) const;
    [[nodiscard]] static QString label(BankTab tab, bool large);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void relayout();

    QPointer<ui::TabSelection> m_selection;
    QPointer<QuestionsDisplayNotifier> m_display;
    QList<BankTab> m_tabs;
    bool m_large;
    QList<QRect> m_rects;
};

} // namespace kelvra
