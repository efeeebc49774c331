#pragma once
// The frame the card style and theme options share: a rounded card (radius 16, light
// surface fill) with a preview area at the top, clipped to the card's rounding, and a
// centred caption below it (an icon, the label and, once chosen, a purple check badge).
// Chosen, the outline is 2 px purple with a purple glow; otherwise 1 px in the theme's
// default border. Colours, outline and glow ease over 200 ms.
//
//   ╭──────────────────╮
//   │  preview area    │  height from the subclass, top corners radius 14
//   │                  │
//   │  ☾ Escuro (✓)    │  caption: icon 13–14, label 13, badge 16 six after
//   ╰──────────────────╯

#include "features/screens/questions/widgets/settings/settings_glow_host.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class QuestionsDisplayNotifier;

class SettingsOptionCard : public ui::Pressable, public SettingsGlowSource {
    Q_OBJECT
public:
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const QString &label() const { return m_label; }
    void setSelected(bool selected);

    [[nodiscard]] std::optional<ui::ShadowSpec> glow() const override;
    [[nodiscard]] qreal glowRadius() const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    SettingsOptionCard(char32_t icon, qreal iconSize, QString label, int previewHeight, bool selected,
                       std::function<void()> onTap, QWidget *parent);

    // Draws the preview into area (already clipped to the card's top rounding).
    virtual void paintPreview(QPainter &painter, const QRectF &area, const QuestionsDisplayNotifier &current) const = 0;
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    qreal m_iconSize;
    QString m_label;
    int m_previewHeight;
    bool m_selected;
    ui::ValueAnimation m_level;
};

} // namespace kelvra
