#pragma once
// The switch between the bank's tabs, under its app bar: full-width fixed tabs with a
// sliding underline on narrow windows, a row of rounded segments (centred, at most 1280
// wide) on large ones. With fewer than two visible tabs it draws nothing and takes no
// height. Tapping a tab animates the page's selection to it; the page reacts to that.
//
//   narrow:  🏆 OLIMPIADAS   🎓 ENEM          large:  ╭────────────╮ ╭──────╮
//            ━━━━━━━━━━━━                             │🏆 Olimpíadas│ │🎓 ENEM│
//                                                     ╰────────────╯ ╰──────╯

#include "features/screens/questions/screens/bank_tab.h"
#include "features/screens/questions/widgets/shared/questions_themed_view.h"
#include "platform/ui/animation.h"
#include "platform/ui/tab_selection.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

namespace kelvra {

[[nodiscard]] char32_t bankTabGlyph(BankTab tab);

// One row of tab targets shared by both forms: where each tab is, which one a point hits.
class BankTabStrip : public QuestionsThemedView {
    Q_OBJECT
public:
    BankTabStrip(ui::TabSelection *selection, QList<BankTab> tabs, QWidget *parent = nullptr);

    [[nodiscard]] const QList<BankTab> &tabs() const { return m_tabs; }
    [[nodiscard]] ui::TabSelection *selection() const { return m_selection; }
    // The tab under a point of the strip, -1 for none.
    [[nodiscard]] int tabAt(const QPoint &point) const;
    [[nodiscard]] QRect tabRect(int index) const;
    // Moves the selection to a tab, as a tap does.
    void activate(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Place the tab rectangles for the current width; paint only reads them.
    virtual void relayout() = 0;
    virtual void paintTabs(QPainter &painter) = 0;
    virtual void selectionChanged() { update(); }
    void paintStripBackground(QPainter &painter) const;

    QList<QRect> m_rects;

private:
    QPointer<ui::TabSelection> m_selection;
    QList<BankTab> m_tabs;
    int m_pressed = -1;
};

class BankMobileTabBar : public BankTabStrip {
    Q_OBJECT
public:
    using BankTabStrip::BankTabStrip;
    [[nodiscard]] static QString labelOf(BankTab tab);
    [[nodiscard]] QSize sizeHint() const override;
    // The underline under the animated position of the selection.
    [[nodiscard]] QRectF indicatorRect() const;

protected:
    void relayout() override;
    void paintTabs(QPainter &painter) override;
};

class BankDesktopSegmented : public BankTabStrip {
    Q_OBJECT
public:
    BankDesktopSegmented(ui::TabSelection *selection, QList<BankTab> tabs, QWidget *parent = nullptr);
    [[nodiscard]] static QString labelOf(BankTab tab);
    [[nodiscard]] QSize sizeHint() const override;
    // 0 … 1: how far a segment has taken the selected look.
    [[nodiscard]] double selectedAmount(int index) const;

protected:
    void relayout() override;
    void paintTabs(QPainter &painter) override;
    void selectionChanged() override;

private:
    std::vector<std::unique_ptr<ui::ValueAnimation>> m_looks;
};

class BankTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    BankTabBar(ui::TabSelection *selection, QList<BankTab> tabs, bool large, QWidget *parent = nullptr);

    // The form shown, none with fewer than two tabs.
    [[nodiscard]] BankTabStrip *strip() const { return m_strip; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    BankTabStrip *m_strip = nullptr;
};

} // namespace kelvra
