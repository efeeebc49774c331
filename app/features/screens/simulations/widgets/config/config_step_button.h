#pragma once
// The minus or plus button of a stepper: a 36 × 36 square with an icon. Without a tap
// action it is disabled: grey icon, the "forbidden" pointer, no hover. Enabled, the icon
// is white, the pointer a hand and the square lightens while hovered.

#include "features/screens/simulations/widgets/config/config_tappable.h"

namespace kelvra {

class ConfigStepButton : public ConfigTappable {
    Q_OBJECT
public:
    enum class Kind { Minus, Plus };
    explicit ConfigStepButton(Kind kind, QWidget *parent = nullptr);

    // An empty action disables the button.
    void setAction(std::function<void()> action);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};

} // namespace kelvra
