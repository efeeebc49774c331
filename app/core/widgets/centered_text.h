#pragma once
// Wrapped text in one style and colour, centred line by line (or aligned as set), with
// the style's line height and letter spacing; announced as static text.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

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
