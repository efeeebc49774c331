#pragma once
// The compact text button of the showcase boards: an optional glyph and a label in one
// colour, no frame; the click cursor, a lighter label while hovered, and Enter or Space
// as a tap when focused. Its accessible name is the label.

#include "core/widgets/profile_type.h"
#include "platform/ui/pressable.h"

#include <functional>
#include <optional>

namespace kelvra {

class BoardLinkButton : public ui::Pressable {
    Q_OBJECT
public:
    BoardLinkButton(QString label, ProfileTextStyle style, std::optional<char32_t> glyph, qreal glyphSize,
                    std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    ProfileTextStyle m_style;
    std::optional<char32_t> m_glyph;
    qreal m_glyphSize;
};

} // namespace kelvra
