#pragma once
// Wrapped text in one style and colour, centred line by line (or aligned as set), with
// the style's line height and letter spacing; announced as static text.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

// How a widget that draws one wrapped text block measures it: the height the block takes
// at a width (whole pixels, never less than a pixel of room), and the size it wants before
// a layout gives it a width (its widest line, and the height at that width).
[[nodiscard]] int textHeightForWidth(ui::TextBlock &block, qreal width);
[[nodiscard]] QSize textNaturalSize(ui::TextBlock &block);

class CenteredText : public QWidget {
    Q_OBJECT
public:
    CenteredText(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);
    [[nodiscard]] QString text() const { return m_block.text(); }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable ui::TextBlock m_block;
    QColor m_color;
};

} // namespace kelvra
