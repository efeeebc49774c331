#pragma once
// A button of the dialog kit: filled red when destructive, filled purple as a primary,
// outlined gold as a secondary. It shrinks a little while pressed.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

namespace kelvra {

class Responsive;

class CustomDialogButton : public ui::Pressable {
    Q_OBJECT
public:
    enum class Look { Filled, Destructive, Outlined };

    CustomDialogButton(QString label, char32_t icon, bool primary, bool destructive, QWidget *parent = nullptr);

    // Sizes follow the window: the dialog calls this before laying the buttons out.
    void applyScale(const Responsive &r);
    // The width the label needs on one line, icon and padding included.
    [[nodiscard]] qreal naturalWidth() const;
    [[nodiscard]] qreal buttonHeight() const;
    [[nodiscard]] Look look() const { return m_look; }
    [[nodiscard]] qreal pressScale() const { return m_scale.value(); }


    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void pressedChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayoutLabel();

    QString m_labelText;
    char32_t m_icon;
    Look m_look;
    ui::TextBlock m_label;
    qreal m_iconSize = 18;
    qreal m_padH = 20;
    qreal m_padV = 14;
    ui::ValueAnimation m_scale{1};
};

} // namespace kelvra
