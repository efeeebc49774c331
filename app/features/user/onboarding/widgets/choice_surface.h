#pragma once
// The selectable surface every option card, chip and tile of the onboarding is built on:
// a rounded frame around its content with a selected, a hovered and an idle look
// (selection wins over hover), shrinking a little while pressed, tinted while it has the
// keyboard focus. For assistive technology it is a button with a checked state.
// A tap emits tapped(); the owner decides the selection and sets it back.

#include "platform/ui/animation.h"

#include <QAbstractButton>
#include <QColor>

namespace kelvra {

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

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void nextCheckState() override {} // the owner sets the selection
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void changeLook();
    void onPressedChanged(bool pressed);

    QColor m_accent;
    qreal m_radius;
    bool m_hovered = false;
    Look m_from;
    Look m_to;
    ui::ValueAnimation m_look;  // 0 at m_from, 1 at m_to
    ui::ValueAnimation m_press; // 1 at rest, 0.98 pressed
};

} // namespace kelvra
