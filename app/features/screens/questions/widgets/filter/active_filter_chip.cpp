/*
 * Draws one active filter value as a pill and asks for its removal when the cross is pressed. The
 * size follows from the label, the cross is placed on resize, and painting fits the label into the
 * space left of the cross. The chip does not remove itself; it passes its group and value to the
 * callback.
 */
#include "features/screens/questions/widgets/filter/active_filter_chip.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kActiveChipPadH = ui::space::Px12;
constexpr qreal kActiveChipPadV = ui::space::Px6;
constexpr qreal kActiveChipLabel = 12;
constexpr qreal kActiveChipCrossIcon = 14;
constexpr int kActiveChipCrossSide = 18;
constexpr qreal kActiveChipCrossGap = ui::space::Px6;
constexpr qreal kActiveChipFill = 0.15;
constexpr qreal kActiveChipBorder = 0.40;
constexpr char32_t kActiveChipCrossGlyph = 0xE1B2;  // x
} // namespace

ActiveFilterChip::ActiveFilterChip(ActiveFilterChipData data, RemoveFilterValue onRemove, QWidget *parent)
    : QuestionsThemedView(parent), m_data(std::move(data))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    // Reads m_data, since the data parameter has already been moved from.
    setAccessibleName(m_data.label);
    m_cross = new AppBarIconButton(kActiveChipCrossGlyph, QStringLiteral("Remover ") + m_data.label, this);
    m_cross->setFixedSize(kActiveChipCrossSide, kActiveChipCrossSide);
    // Deferred: the removal rebuilds the bar, which deletes this chip.
    m_cross->onPressed = [this, onRemove = std::move(onRemove)] {
        // Group, value and callback are copied into the timer, so the removal does not read the
        // chip's members. With this as context, the call is dropped if the chip is destroyed
        // first.
        if (onRemove)
            QTimer::singleShot(0, this, [onRemove, group = m_data.group, value = m_data.value] { onRemove(group, value); });
    };
    // Gives the cross its icon size and colour, which the constructor sets nowhere else.
    themeChanged();
}

QFont ActiveFilterChip::labelFont() const
{
    return ui::font(ui::TextStyle{kActiveChipLabel, ui::FontWeight::Medium});
}

// A label 40 wide and 15 high gives 12 + 40 + 6 + 18 + 12 = 88 by 6 + 18 + 6 = 30; the cross sets
// the height unless the text is taller.
QSize ActiveFilterChip::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    return {int(std::ceil(kActiveChipPadH * 2 + fm.horizontalAdvance(m_data.label) + kActiveChipCrossGap + kActiveChipCrossSide)),
            int(std::ceil(kActiveChipPadV * 2 + std::max<qreal>(fm.height(), kActiveChipCrossSide)))};
}

void ActiveFilterChip::themeChanged()
{
    m_cross->setIcon(kActiveChipCrossIcon, notifier().textSecondary());
    updateGeometry();
    update();
}

void ActiveFilterChip::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    // At 88 by 30 the cross lands at x 58, y 6.
    m_cross->move(int(width() - kActiveChipPadH - kActiveChipCrossSide), (height() - kActiveChipCrossSide) / 2);
}

void ActiveFilterChip::paintEvent(QPaintEvent *)
{
    const QColor purple = QColor::fromRgba(AppPalette::purple);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(ui::withAlpha(purple, kActiveChipFill));
    p.setPen(QPen(ui::withAlpha(purple, kActiveChipBorder), ui::space::Hairline));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(labelFont());
    p.setPen(notifier().textPrimary());
    // The width is taken from the cross's position, so it matches sizeHint: 58 - 6 - 12 = 40, just
    // the label's width.
    p.drawText(QRectF(kActiveChipPadH, 0, m_cross->x() - kActiveChipCrossGap - kActiveChipPadH, height()), Qt::AlignLeft | Qt::AlignVCenter, m_data.label);
}

} // namespace kelvra

#include "moc_active_filter_chip.cpp"
