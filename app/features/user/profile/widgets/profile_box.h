#pragma once
// The padded one-child box under every profile card: the child is laid out inside the
// padding at its height for that width, and the box is as tall as the child needs. The
// cards deriving from it only paint.

#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class ProfileBox : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the child (null: an empty box).
    ProfileBox(QWidget *child, QMargins padding, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] QMargins padding() const { return m_padding; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeChild();

    QPointer<QWidget> m_child;
    QMargins m_padding;
};

} // namespace kelvra
