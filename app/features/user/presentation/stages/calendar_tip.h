#pragma once
// The calendar stage's deadline tip: a tinted box with an icon and one line of text.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra::stage {

class CalendarTip : public QWidget {
    Q_OBJECT
public:
    explicit CalendarTip(const QString &text, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal textWidthFor(int width) const;

    mutable ui::TextBlock m_text;
};

} // namespace kelvra::stage
