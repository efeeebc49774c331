#include "features/screens/simulations/widgets/shared/sim_mode_chip.h"

#include "features/screens/simulations/widgets/shared/sim_mode_style.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kChipPadX = 8;
constexpr qreal kChipPadY = 4;
constexpr qreal kChipGap = 4;
constexpr qreal kChipRadius = 8;
constexpr qreal kChipBorderWidth = 1;

QFont chipFont()
{
    return ui::font(ui::TextStyle{SimModeChip::kLabelSize, ui::FontWeight::Bold});
}
} // namespace

SimModeChip::SimModeChip(SimulationMode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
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
    const qreal w = kChipPadX * 2 + kIconSize + kChipGap + metrics.horizontalAdvance(label());
    const qreal h = kChipPadY * 2 + std::max(kIconSize, metrics.height());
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
    const QRectF box = QRectF(rect()).adjusted(kChipBorderWidth / 2, kChipBorderWidth / 2, -kChipBorderWidth / 2,
                                               -kChipBorderWidth / 2);
    p.setPen(QPen(base.withAlpha(kBorder).color(), kChipBorderWidth));
    p.setBrush(base.withAlpha(kFill).color());
    p.drawRoundedRect(box, kChipRadius, kChipRadius);
    ui::IconGlyph{style.icon, kIconSize, style.color}.paint(p, QRectF(kChipPadX, (height() - kIconSize) / 2, kIconSize, kIconSize));
    p.setFont(chipFont());
    p.setPen(style.color);
    p.drawText(QRectF(kChipPadX + kIconSize + kChipGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, label());
}

} // namespace kelvra

#include "moc_sim_mode_chip.cpp"
