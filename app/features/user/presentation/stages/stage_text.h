#pragma once
// A fixed text of a stage: one paragraph in one style and colour, wrapped to the width
// it is given (or cut to a line count with an ellipsis). It announces its text.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class StageText : public QWidget {
    Q_OBJECT
public:
    StageText(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    [[nodiscard]] QString text() const { return m_block.text(); }
    void setColor(const QColor &color);
    void setMaxLines(int lines);
    void setAlignment(Qt::Alignment alignment);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable ui::TextBlock m_block; // layout is cached per width
    QColor m_color;
    int m_maxLines = 0;
};

} // namespace kelvra
