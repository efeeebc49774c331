#pragma once
// A round 44-px arrow of the desktop footer. With an action it can be pressed; without
// one it fades to 30 % and does nothing. With a colour it is filled with it and glows,
// its arrow dark on light colours; without one it is a faint outlined disc.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <optional>

namespace kelvra {

class PresentationArrowButton : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kSide = 44;
    static constexpr std::chrono::milliseconds kFade{200};

    PresentationArrowButton(char32_t icon, const QString &name, QWidget *parent = nullptr);

    // An empty action leaves the arrow dimmed and inert.
    void setAction(std::function<void()> action);
    void setColour(std::optional<QColor> colour);
    [[nodiscard]] bool hasAction() const { return bool(onPressed); }
    [[nodiscard]] qreal shownOpacity() const { return m_opacity.value(); }
    [[nodiscard]] QColor iconColour() const;
    // The glow reaches this far beyond the disc; the widget is the disc plus this.
    [[nodiscard]] static int glowReach();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    std::optional<QColor> m_colour;
    ui::ValueAnimation m_opacity{1};
};

} // namespace kelvra
