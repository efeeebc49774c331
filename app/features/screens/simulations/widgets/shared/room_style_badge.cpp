/*
 * Settles a room badge's colour and glyph once in the constructor, then paints them at a fixed
 * square size. The mode's style fills in for whatever the room did not choose, separately for
 * colour and icon.
 */
#include "features/screens/simulations/widgets/shared/room_style_badge.h"

#include "core/theme/app_theme.h"
#include "features/screens/simulations/widgets/shared/sim_mode_style.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kBadgeBorderWidth = 1;
}

RoomStyleBadge::RoomStyleBadge(std::optional<QString> colorKey, std::optional<QString> iconKey, SimulationMode mode, int size,
                               QWidget *parent)
    : QWidget(parent)
{
    const SimModeStyle style = simModeStyle(mode);
    m_color = colorKey ? AppTheme::roomColor(*colorKey) : style.color;
    // A missing key and a key that simRoomIconGlyph() does not know both end in the mode's icon.
    m_glyph = (iconKey ? simRoomIconGlyph(*iconKey) : std::nullopt).value_or(style.icon);
    setFixedSize(size, size);
}

void RoomStyleBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::Rgba base{m_color.rgba()};
    const qreal side = width();
    const QRectF box = QRectF(rect()).adjusted(kBadgeBorderWidth / 2, kBadgeBorderWidth / 2, -kBadgeBorderWidth / 2,
                                               -kBadgeBorderWidth / 2);
    p.setPen(QPen(base.withAlpha(kBorder).color(), kBadgeBorderWidth));
    p.setBrush(base.withAlpha(kFill).color());
    // Corner and glyph scale with the side: a badge of 40 has a radius of 11.2 and a glyph of 20.
    p.drawRoundedRect(box, kCorner * side, kCorner * side);
    ui::IconGlyph{m_glyph, kGlyph * side, m_color}.paint(p, QRectF(rect()));
}

} // namespace kelvra

#include "moc_room_style_badge.cpp"
