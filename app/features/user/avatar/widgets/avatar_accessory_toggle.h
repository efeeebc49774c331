#pragma once
// A full-width row: a small pill switch whose knob slides right when on, then its label
// (accent and semibold when on). A tap asks for the opposite state.

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class AvatarAccessoryToggle : public QWidget {
    Q_OBJECT
public:
    explicit AvatarAccessoryToggle(const QString &label, QWidget *parent = nullptr);

    [[nodiscard]] bool isOn() const { return m_on; }
    void setOn(bool on, ui::Animated animated = ui::Animated::Yes);

    std::function<void(bool on)> onChange;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ui::TextBlock m_label;
    ui::TextBlock m_labelOn;
    bool m_on = false;
    ui::ValueAnimation m_knob{0};
};

} // namespace kelvra
