#pragma once
// The "Anexar" pill of the attach bar: the attach icon and the label in white, on the
// brand gradient while there is something to confirm, else on a grey fill at 40 %
// (easing over 150 ms) and doing nothing when tapped.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

namespace kelvra {

class AttachConfirmButton : public ui::Pressable {
    Q_OBJECT
public:
    explicit AttachConfirmButton(QWidget *parent = nullptr);

    // No confirm action dims the button.
    void setState(int count, std::function<void()> confirm);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] bool isTappable() const { return bool(m_confirm); }
    [[nodiscard]] double opacity() const { return m_opacity.value(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    std::function<void()> m_confirm;
    ui::ValueAnimation m_opacity{1};
};

} // namespace kelvra
