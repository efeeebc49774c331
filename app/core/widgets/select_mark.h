#pragma once
// A selection mark: a circle (or a rounded square) outlined when off, filled gold with a
// dark check when on; the check scales in and out while the fill fades.

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class SelectMark : public QWidget {
    Q_OBJECT
public:
    explicit SelectMark(bool selected = false, bool square = false, qreal size = 22, QWidget *parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // 0 (clear) to 1 (gold) and the check's scale, as drawn now.
    [[nodiscard]] double fill() const { return m_fill.value(); }
    [[nodiscard]] double checkScale() const { return m_check.value(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
    bool m_square;
    qreal m_size;
    ui::ValueAnimation m_fill;
    ui::ValueAnimation m_check;
};

} // namespace kelvra
