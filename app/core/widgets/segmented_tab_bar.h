#pragma once
// The switch between the tabs of a page, under its app bar, in its two forms: fixed
// full-width tabs with an underline that slides to the selected one (narrow windows),
// and a row of rounded segments whose selected look fades in over 200 ms (large
// windows). Both follow a TabSelection: tapping a tab animates the selection to it.
// The page gives the items, the geometry and a look read at every paint, so themed
// pages repaint in their palette. Paint only reads the rectangles placed on resize.
//
//   narrow:  [icon] LABEL   [icon] LABEL        large:  ( [icon] Label ) ( [icon] Label )
//            ━━━━━━━━━━━━

#include "platform/ui/animation.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tokens.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace kelvra {

struct TabBarItem {
    char32_t glyph = 0;   // code point in the icon font
    QString label{};
};

// Colours and type, resolved at paint time.
struct TabBarLook {
    QColor background{};          // invalid: nothing behind the tabs
    QColor divider{};             // invalid: no hairline under the bar
    QColor selectedInk{};
    QColor idleInk{};
    QColor indicator{};           // the narrow form's underline
    QColor selectedFill{};        // the large form's selected segment
    QColor selectedBorder{};      // invalid: no border
    QColor groupFill{};           // valid: a pill behind all the segments
    ui::FontWeight selectedWeight = ui::FontWeight::SemiBold;
    ui::FontWeight idleWeight = ui::FontWeight::Regular;
    qreal selectedLetterSpacing = 0;
};

struct TabBarGeometry {
    qreal labelPx = 13;
    qreal iconPx = 15;
    qreal iconGap = 6;
    // Narrow form.
    qreal indicatorHeight = 2.5;
    qreal indicatorInset = 24;
    // Large form.
    bool centred = true;        // false: left-aligned
    int maxWidth = 1280;        // of the centred content
    int edgePad = ui::space::Px16;
    int segmentGap = ui::space::Px8;
    int segmentPadH = 14;
    int segmentHeight = 34;
    qreal segmentRadius = 12;   // negative: pill-shaped
    int groupPad = 0;           // room around the segments inside the group pill
};

class TabStrip : public QWidget {
    Q_OBJECT
public:
    using LookFn = std::function<TabBarLook()>;

    TabStrip(ui::TabSelection *selection, QList<TabBarItem> items, TabBarGeometry geometry, LookFn look,
             QWidget *parent = nullptr);

    [[nodiscard]] const QList<TabBarItem> &items() const { return m_items; }
    [[nodiscard]] ui::TabSelection *selection() const { return m_selection; }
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
    virtual void relayout() = 0;
    virtual void paintTabs(QPainter &painter, const TabBarLook &look) = 0;
    virtual void selectionChanged() { update(); }
    [[nodiscard]] QFont tabFont(const TabBarLook &look, bool selected) const;
    // Icon, gap and label centred in box (or from its left).
    void paintTabContent(QPainter &p, const QRectF &box, int index, const QFont &font, const QColor &color, bool centred) const;

    QList<QRect> m_rects;
    TabBarGeometry m_geometry;

private:
    QPointer<ui::TabSelection> m_selection;
    QList<TabBarItem> m_items;
    LookFn m_look;
    int m_pressed = -1;
};

class MobileTabBar : public TabStrip {
    Q_OBJECT
public:
    MobileTabBar(ui::TabSelection *selection, QList<TabBarItem> items, TabBarGeometry geometry, LookFn look, int height,
                 QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {0, m_height}; }
    // The underline under the animated position of the selection.
    [[nodiscard]] QRectF indicatorRect() const;

protected:
    void relayout() override;
    void paintTabs(QPainter &painter, const TabBarLook &look) override;

private:
    int m_height;
};

class SegmentedTabs : public TabStrip {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLook{200};

    SegmentedTabs(ui::TabSelection *selection, QList<TabBarItem> items, TabBarGeometry geometry, LookFn look, int height,
                  QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {0, m_height}; }
    // 0 … 1: how far a segment has taken the selected look.
    [[nodiscard]] double selectedAmount(int index) const;
    // The pill behind the segments (empty without a group fill).
    [[nodiscard]] QRect groupRect() const;

protected:
    void relayout() override;
    void paintTabs(QPainter &painter, const TabBarLook &look) override;
    void selectionChanged() override;

private:
    std::vector<std::unique_ptr<ui::ValueAnimation>> m_looks;
    int m_height;
};

} // namespace kelvra
