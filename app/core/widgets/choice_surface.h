#pragma once
// The selectable surface every option card, chip and tile of the onboarding is built on:
// a rounded frame around its content with a selected, a hovered and an idle look
// (selection wins over hover), shrinking a little while pressed (frame and content
// together), an ink spreading from the press clipped to the rounded shape, tinted while it
// has the keyboard focus. For assistive technology it is a button with a checked state.
// A tap emits tapped(); the owner decides the selection and sets it back.

#include "platform/ui/animation.h"

#include <QAbstractButton>
#include <QColor>

namespace kelvra {

namespace ui {
class CardLiftEffect;
}

class ChoiceSurface : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor outline;
        qreal outlineWidth = 1;
        QColor fill;
        QColor shadow; // transparent: none
    };

    // content: taken over and laid out inside the inset.
    ChoiceSurface(QWidget *content, const QMargins &inset, qreal radius, const QColor &accent, QWidget *parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return isChecked(); }
    void setAccessibleLabel(const QString &label) { setAccessibleName(label); }

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // The look the surface is heading for, and the press scale drawn now.
    [[nodiscard]] Look targetLook() const;
    [[nodiscard]] double pressScale() const { return m_press.value(); }
    // The ink of the last press: its centre, how far it has spread (0 to 1 of the distance
    // to the farthest corner) and how much of it still shows (1 while held, fading after).
    [[nodiscard]] QPointF inkOrigin() const { return m_inkOrigin; }
    [[nodiscard]] double inkSpread() const { return m_inkSpread.value(); }
    [[nodiscard]] double inkOpacity() const { return m_inkFade.value(); }
    // Draws the shadow and the press scale around the whole surface, content included
    // (null while the surface rests flat at full size).
    [[nodiscard]] ui::CardLiftEffect *liftEffect() const { return m_effect; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void nextCheckState() override {} // the owner sets the selection
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void changeLook();
    void onPressedChanged(bool pressed);
    void applyEffect();

    QColor m_accent;
    qreal m_radius;
    bool m_hovered = false;
    Look m_from;
    Look m_to;
    ui::ValueAnimation m_look;  // 0 at m_from, 1 at m_to
    ui::ValueAnimation m_press; // 1 at rest, 0.98 pressed
    ui::ValueAnimation m_inkSpread{0};
    ui::ValueAnimation m_inkFade{0};
    QPointF m_inkOrigin;
    ui::CardLiftEffect *m_effect = nullptr; // owned by the widget while installed
};

} // namespace kelvra
