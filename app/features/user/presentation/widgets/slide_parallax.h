#pragma once
// A page's copy or stage moving at its own pace while the pages slide: moved by
// −delta × distance and faded to 1 − |delta|, where delta is the page view's position
// minus the page's index, clamped to −1..1 (0 while the view has no size). Only the
// child's offset and opacity change on a scroll tick; the child is kept.

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace kelvra {

namespace ui {
class PageView;
}

class SlideParallax : public QWidget {
    Q_OBJECT
public:
    SlideParallax(ui::PageView *view, int index, qreal distance, QWidget *child, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] double delta() const;
    [[nodiscard]] qreal offset() const { return -delta() * m_distance; }
    [[nodiscard]] qreal opacity() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<ui::PageView> m_view;
    int m_index;
    qreal m_distance;
    QWidget *m_child;
    QGraphicsOpacityEffect *m_fade;
};

} // namespace kelvra
