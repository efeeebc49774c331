#pragma once
// A result row of the command palette: the accent-washed icon box, the title over an
// optional subtitle, and on the selected row a soft fill and a trailing arrow. Hovering
// asks for the selection, a tap runs the row.

#include "core/widgets/tap_target.h"
#include "core/widgets/palette_item.h"
#include "platform/ui/animation.h"

namespace kelvra {

class PaletteRow : public TapTarget {
    Q_OBJECT
public:
    explicit PaletteRow(PaletteItem item, QWidget *parent = nullptr);

    [[nodiscard]] const PaletteItem &item() const { return m_item; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // The pointer moved onto the row (a row appearing under a resting pointer is not
    // entered: the selection stays where the keys put it).
    void hoverEntered();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PaletteItem m_item;
    bool m_selected = false;
    ui::ValueAnimation m_fill{0};
};

} // namespace kelvra
