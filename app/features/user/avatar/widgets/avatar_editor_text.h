#pragma once
// A paragraph of the avatar editor (block headers, group titles, notes, the credit),
// laid out for its width and painted in one colour.

#include "platform/ui/text_block.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class AvatarEditorText : public QWidget {
    Q_OBJECT
public:
    AvatarEditorText(const QString &text, const ui::TextStyle &style, QColor color, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_block.text(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    mutable ui::TextBlock m_block;
    QColor m_color;
};

} // namespace kelvra
