#pragma once
// A widget subtree shown uniformly scaled. Qt Widgets cannot transform a subtree, so the
// content lives in a window of its own that never reaches the screen, laid out once at
// its design width; this widget draws it scaled down (never up) to fit its box, centred,
// as vectors through its own painter, so text and curves stay sharp at any pixel ratio.
// Mouse input is mapped back and handed to the content's widget under the pointer; a
// press that moves past the drag distance is taken back from it (released outside it,
// so it is no tap) and handed to our parents as a drag from where it started.
//
//   ┌──────────── this widget's box ────────────┐
//   │        ┌── overflow (shadows) ──┐         │
//   │        │  ┌─ design rect ─┐     │         │  scale = min(1, box / design)
//   │        │  │ content, laid │     │         │  the design rect is centred;
//   │        │  │ out designW   │     │         │  the overflow paints where
//   │        │  └───────────────┘     │         │  the box has room
//   │        └────────────────────────┘         │
//   └───────────────────────────────────────────┘

#include <QMargins>
#include <QPointer>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

namespace kelvra::ui {

// Scale and placement of a design size inside a box: shrunk to fit, never enlarged.
struct ScaledFit {
    qreal scale = 1;
    QPointF offset; // top-left of the scaled design rect in the box

    [[nodiscard]] static ScaledFit of(const QSizeF &box, const QSizeF &design);
};

class ScaledWidgetGroup : public QWidget {
    Q_OBJECT
public:
    // Takes the content. It is laid out designWidth wide plus `overflow` on each side:
    // the margins of what it paints beyond its design rect (shadows), which are drawn
    // where there is room but do not count when fitting.
    ScaledWidgetGroup(QWidget *content, int designWidth, QMargins overflow = {}, QWidget *parent = nullptr);
    ~ScaledWidgetGroup() override;

    [[nodiscard]] QWidget *content() const { return m_content; }
    // The design width follows the group's own width (the content is laid out as wide as
    // the box and only the zoom shrinks it), for a card that presses in as a whole.
    void setDesignWidthFollowsBox(bool follows);
    // An extra factor on the fitted scale, about the box's centre (1 unless set).
    void setZoom(qreal zoom);
    [[nodiscard]] qreal zoom() const { return m_zoom; }
    // The design rect's size: designWidth by the content's height for it.
    [[nodiscard]] QSize designSize() const;
    [[nodiscard]] ScaledFit fit() const;
    // A point of this widget in the content's coordinates.
    [[nodiscard]] QPointF mapToContent(const QPointF &point) const;
    // A point of the content in this widget's coordinates.
    [[nodiscard]] QPointF mapFromContent(const QPointF &point) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    [[nodiscard]] QWidget *targetAt(const QPointF &contentPoint) const;
    void forward(QMouseEvent *event, QWidget *target);
    void handOver(QMouseEvent *event);

    QWidget *m_window;  // never on screen; holds the content at its design size
    QWidget *m_content;
    int m_designWidth;
    QMargins m_overflow;
    QPointer<QWidget> m_grabbed; // the widget a press went to, until the release
    QPointF m_pressAt;           // where that press was, in our coordinates
    qreal m_zoom = 1;
    bool m_followsBox = false;
};

} // namespace kelvra::ui
