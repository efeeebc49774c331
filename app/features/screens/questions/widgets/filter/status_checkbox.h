#pragma once
// An answer-status row of the filter editors: the status icon, its label and, at the far
// end, a round check in the status accent that shows only while the row is chosen.
// Chosen, the row is tinted and outlined in the accent; otherwise it takes the theme's
// neutral fill and outline with grey icon and label. Changes take 160 ms.
//
//   ╭──────────────────────────────────────────╮  radius 12, full width
//   │ ◌  Não respondidas                    (✓) │  icon 16, 10 gap, label 13, check 18
//   ╰──────────────────────────────────────────╯

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <functional>

namespace kelvra {

struct StatusCheckboxSpec {
    char32_t icon = 0;
    QString label{};
    QColor accent{};
    bool selected = false;
    std::function<void()> onTap{};
};

class StatusCheckbox : public ui::Pressable {
    Q_OBJECT
public:
    explicit StatusCheckbox(StatusCheckboxSpec spec, QWidget *parent = nullptr);

    [[nodiscard]] bool isSelected() const { return m_spec.selected; }
    [[nodiscard]] QColor accent() const { return m_spec.accent; }
    void setSpec(StatusCheckboxSpec spec);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatusCheckboxSpec m_spec;
    ui::ValueAnimation m_level;
};

} // namespace kelvra
