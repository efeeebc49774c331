#pragma once
// A page's copy or stage moving at its own pace while the pages slide: moved by
// −delta × distance and faded to 1 − |delta|, where delta is the page view's position
// minus the page's index, clamped to −1..1 (0 while the view has no size). The child is
// kept; while its page moves it is drawn from a picture taken as the move began, so a
// scroll tick only draws that picture at its new offset and opacity. A page a whole move
// away (delta ±1, faded out) draws nothing and holds no picture.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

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
    // Whether the child is drawn from its picture (its page is moving).
    [[nodiscard]] bool drawsPicture() const { return !m_picture.isNull(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<ui::PageView> m_view;
    int m_index;
    qreal m_distance;
    QWidget *m_child;
    QPixmap m_picture;
    bool m_grabbing = false;
    // Hidden while its page is a whole move away, with no picture.
    bool m_parked = false;
};

} // namespace kelvra
