#pragma once
// A wrapped paragraph in one text style and colour, with the style's line height (which
// a QLabel cannot set); announced as static text.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class ParagraphLabel : public QWidget {
    Q_OBJECT
public:
    ParagraphLabel(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_block.text(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable ui::TextBlock m_block;
    QColor m_color;
};

} // namespace kelvra
