/*
 * Paints a chip whose width follows its mode's label. The constructor fixes the size from
 * sizeHint(), and paintEvent() places icon and label with the same paddings, so the two must
 * change together. Each method treats the classic mode as empty: no label, no size, no painting.
 */
#include "features/screens/simulations/widgets/shared/sim_mode_chip.h"

#include "features/screens/simulations/widgets/shared/sim_mode_style.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kModeChipPadX = 8;
constexpr qreal kModeChipPadY = 4;
constexpr qreal kModeChipGap = 4;
constexpr qreal kModeChipRadius = 8;
constexpr qreal kModeChipBorder = 1;

QFont chipFont()
{
    return ui::font(ui::TextStyle{SimModeChip::kLabelSize, ui::FontWeight::Bold});
}
} // namespace

SimModeChip::SimModeChip(SimulationMode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    // sizeHint() reads m_mode, which the initialiser list has already set.
    if (mode == SimulationMode::classic)
        setFixedSize(0, 0);
    else
        setFixedSize(sizeHint());
    setAccessibleName(label());
}

QString SimModeChip::label() const
{
    return m_mode == SimulationMode::classic ? QString() : SimulationModeExt::label(m_mode);
}

QSize SimModeChip::sizeHint() const
{
    if (m_mode == SimulationMode::classic)
        return {0, 0};
    const QFontMetricsF metrics(chipFont());
    // The fixed parts add up to 16 + 12 + 4 = 32, and the label's width comes on top.
    const qreal w = kModeChipPadX * 2 + kIconSize + kModeChipGap + metrics.horizontalAdvance(label());
    // The taller of icon and text decides the height: a text height of 14 gives 8 + 14 = 22.
    const qreal h = kModeChipPadY * 2 + std::max(kIconSize, metrics.height());
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void SimModeChip::paintEvent(QPaintEvent *)
{
    if (m_mode == SimulationMode::classic)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const SimModeStyle style = simModeStyle(m_mode);
    const ui::Rgba base{style.color.rgba()};
    // Half the border width inwards, so that the outline is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(kModeChipBorder / 2, kModeChipBorder / 2, -kModeChipBorder / 2,
                                               -kModeChipBorder / 2);
    p.setPen(QPen(base.withAlpha(kBorder).color(), kModeChipBorder));
    p.setBrush(base.withAlpha(kFill).color());
    p.drawRoundedRect(box, kModeChipRadius, kModeChipRadius);
    ui::IconGlyph{style.icon, kIconSize, style.color}.paint(p, QRectF(kModeChipPadX, (height() - kIconSize) / 2, kIconSize, kIconSize));
    p.setFont(chipFont());
    p.setPen(style.color);
    // The rectangle starts at x 24 and runs past the right edge. The text is left-aligned and the
    // chip was sized to fit it, so this does not move the label.
    p.drawText(QRectF(kModeChipPadX + kIconSize + kModeChipGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, label());
}

} // namespace kelvra

#include "moc_sim_mode_chip.cpp"
