#pragma once
// A text link with a trailing arrow, in its accent colour or in white while hovered; the
// arrow slides right by a fifth of its width on hover (160 ms) and back on leave. The
// whole box, margins included, takes taps and always shows the hand cursor.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra {

class Responsive;

class SimLinkButton : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kArrowGlyph = 57417;

    SimLinkButton(const Responsive &r, QString label, std::function<void()> onTap, QColor color, QWidget *parent = nullptr);

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] QColor shownColor() const;
    // How far the arrow has moved, in pixels.
    [[nodiscard]] qreal arrowShift() const;
    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);

    QString m_label;
    std::function<void()> m_onTap;
    QColor m_color;
    qreal m_iconSize;
    qreal m_gap;
    qreal m_padV;
    bool m_hovered = false;
    bool m_pressed = false;
    ui::ValueAnimation m_slide{0};
};

} // namespace kelvra
