#pragma once
// A layout choice ("Grade", "Lista", "Uma por vez"): an icon, a title over a small
// subtitle and, once chosen, a filled purple check at the right end. Chosen, it is tinted
// and outlined in purple; otherwise light surface with the default border. 180 ms.
//
//   ╭──────────────────────────────────────────╮ radius 12
//   │ ▦  Grade                              (✓) │ icon 18, title 13, check 16
//   │    Duas colunas, se a largura deixar      │ subtitle 10
//   ╰──────────────────────────────────────────╯

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class ViewModeOption : public ui::Pressable {
    Q_OBJECT
public:
    ViewModeOption(char32_t icon, QString title, QString subtitle, bool selected, std::function<void()> onTap,
                   QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_title;
    QString m_subtitle;
    bool m_selected;
    ui::ValueAnimation m_level;
};

} // namespace kelvra
