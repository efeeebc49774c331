#pragma once
// The timer page's stadium button: filled purple, outlined gold, or a chip that shows
// whether it is chosen (in its own colour). Its label is its accessible name.

#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QColor>

namespace kelvra {

class TimerPageButton : public ui::Pressable {
    Q_OBJECT
public:
    enum Look { filled, outlined, chip };

    TimerPageButton(const QString &label, Look look, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    [[nodiscard]] const QString &label() const { return m_label.text(); }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setChipColor(QColor c);
    // A line icon before the label (0: none).
    void setIcon(char32_t glyph);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::TextBlock m_label;
    Look m_look;
    bool m_selected = false;
    char32_t m_icon = 0;
    QColor m_chipColor;
};

} // namespace kelvra
