#pragma once
// The one suggested next step of the own profile: a glyph tile, a small label, a title, a
// short body and the call to action, on a card tinted by the step's colour that lifts
// while the pointer is over it and presses in (to 0.985, as a whole, through a scaled
// widget group) while pressed. The call to action is a pill with the button text and an
// arrow in a window at least 480 wide, else a chevron; a spinner replaces it while the
// step's mission is being claimed, and taps do nothing then. A tap gives a selection
// click and reports it; the profile layout runs the step.
//
//   ┌──────────────────────────────────────────────────────────┐
//   │ ┌────┐  LABEL                                ┌─────────┐ │
//   │ │ ✦  │  Title, at most two lines             │ Texto → │ │
//   │ └────┘  Body, at most two lines              └─────────┘ │
//   └──────────────────────────────────────────────────────────┘

#include "features/user/profile/models/profile_next_step.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>

namespace kelvra {

namespace ui {
class ScaledWidgetGroup;
}
class NextStepFace;
class NextStepCta;

enum class NextStepCtaKind { spinner, pill, chevron };

class NextStepCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPressedScale = 0.985;
    static constexpr int kPillWindowWidth = 480;

    NextStepCard(const ProfileNextStep &step, bool wide, std::function<void()> onTap, bool busy, QWidget *parent = nullptr);
    ~NextStepCard() override;

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }
    [[nodiscard]] double pressScale() const { return m_press.value(); }
    [[nodiscard]] double hoverProgress() const { return m_hover.value(); }
    [[nodiscard]] const ProfileNextStep &step() const { return m_step; }

    // WCAG relative luminance of an opaque colour.
    [[nodiscard]] static double luminance(const QColor &color);
    // The pill's text and arrow colour on a step colour.
    [[nodiscard]] static QColor ctaInk(const QColor &stepColor);
    [[nodiscard]] static NextStepCtaKind ctaKindFor(bool busy, double windowWidth);
    [[nodiscard]] NextStepCtaKind ctaKind() const;

    // The card's look at its hover progress.
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QColor fillStart() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void act();
    void setHovered(bool hovered);
    void setPressed(bool pressed);
    void followWindow();

    ProfileNextStep m_step;
    bool m_wide;
    std::function<void()> m_onTap;
    bool m_busy;
    bool m_hovered = false;
    bool m_pressed = false;
    NextStepFace *m_face;
    NextStepCta *m_cta;
    ui::ScaledWidgetGroup *m_group;
    ui::ValueAnimation m_hover{0};
    ui::ValueAnimation m_press{1};
};

} // namespace kelvra
