#pragma once
// One entry of the desktop settings' sidebar: icon and label side by side, a pointing
// hand. Selected: purple with semibold text, a purple 8 % fill and a 3 px purple bar on
// its left edge; a danger entry is red; the others grey, medium, with a white 4 % fill
// while hovered. Changes fade over 140 ms.
//
//   ▌ ⚙  Conta

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

namespace kelvra {

class ConfigSidebarItem : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    ConfigSidebarItem(char32_t icon, QString label, bool danger = false, QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    char32_t m_icon;
    QString m_label;
    bool m_danger;
    bool m_selected = false;
    ui::ValueAnimation m_selection{0};
    ui::ValueAnimation m_hover{0};
};

} // namespace kelvra
