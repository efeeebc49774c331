#pragma once
// The framed message of the celebration dialogs: full width, dark fill, a hairline
// border, the text centred with a tall line height.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class CelebrationMessageBox : public QWidget {
    Q_OBJECT
public:
    explicit CelebrationMessageBox(const QString &text, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_block.text(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable ui::TextBlock m_block;
};

} // namespace kelvra
