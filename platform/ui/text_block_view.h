#pragma once
// A paragraph as a widget: a TextBlock in one colour, wrapped to the widget's width, with
// an optional line limit (ellipsis on the last line). Its height follows its width, and
// it announces its text as static text.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra::ui {

class TextBlockView : public QWidget {
    Q_OBJECT
public:
    TextBlockView(const QString &text, const TextStyle &style, const QColor &color, int maxLines = 0,
                  QWidget *parent = nullptr);

    void setText(const QString &text);
    void setColor(const QColor &color);
    void setStyle(const TextStyle &style);
    void setAlignment(Qt::Alignment alignment);
    void setMaxLines(int lines);
    [[nodiscard]] QString text() const { return m_block.text(); }
    [[nodiscard]] const QColor &color() const { return m_color; }
    // Whether the line limit cut the text at the current width.
    [[nodiscard]] bool elided() const { return m_block.elided(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable TextBlock m_block; // laid out lazily for the asked width
    QColor m_color;
};

} // namespace kelvra::ui
