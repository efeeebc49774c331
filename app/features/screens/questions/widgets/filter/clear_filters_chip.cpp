/*
 * Paints a pill with an icon and a label by hand and turns a press into a delayed call of the
 * given callback. sizeHint() and paintEvent() work from the same padding, icon, gap and font
 * values, so a change to one of them must suit both the measured size and the drawing.
 */
#include "features/screens/questions/widgets/filter/clear_filters_chip.h"

#include "core/theme/app_theme.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace kelvra {

namespace {
constexpr QRgb kClearChipRed = AppPalette::error;
constexpr qreal kClearChipPadH = ui::space::Px12;
constexpr qreal kClearChipPadV = ui::space::Px6;
constexpr qreal kClearChipIcon = 14;
constexpr qreal kClearChipGap = ui::space::Px4;
constexpr qreal kClearChipLabel = 12;
constexpr qreal kClearChipFill = 0.12;
constexpr qreal kClearChipBorder = 0.40;
constexpr char32_t kClearChipGlyph = 0xE240;  // list-x

QFont clearChipFont()
{
    return ui::font(ui::TextStyle{kClearChipLabel, ui::FontWeight::SemiBold});
}
} // namespace

ClearFiltersChip::ClearFiltersChip(std::function<void()> clearAll, QWidget *parent) : ui::Pressable(parent)
{
    // Deferred: clearing rebuilds the bar, which deletes this chip.
    onPressed = [this, clearAll = std::move(clearAll)] {
        // The chip is the timer's context object, so a chip deleted before the event loop comes
        // round drops the pending call. An empty callback is not scheduled at all.
        if (clearAll)
            QTimer::singleShot(0, this, clearAll);
    };
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QString::fromUtf8(kLabel));
}

QSize ClearFiltersChip::sizeHint() const
{
    const QFontMetricsF fm(clearChipFont());
    // Both sums are rounded up so that a fractional text width is not cut off. The text line
    // counts as at least 18 high, even where the font is lower.
    return {int(std::ceil(kClearChipPadH * 2 + kClearChipIcon + kClearChipGap + fm.horizontalAdvance(QString::fromUtf8(kLabel)))),
            int(std::ceil(kClearChipPadV * 2 + std::max<qreal>(fm.height(), 18)))};
}

void ClearFiltersChip::paintEvent(QPaintEvent *)
{
    const QColor red = QColor::fromRgba(kClearChipRed);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so half a pixel inwards keeps the border from being
    // clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // While pressed, the fill's opacity doubles from 0.12 to 0.24; the border stays the same.
    p.setBrush(ui::withAlpha(red, isPressed() ? kClearChipFill * 2 : kClearChipFill));
    p.setPen(QPen(ui::withAlpha(red, kClearChipBorder), ui::space::Hairline));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    ui::IconGlyph{kClearChipGlyph, kClearChipIcon, red}.paint(p, QRectF(kClearChipPadH, (height() - kClearChipIcon) / 2, kClearChipIcon, kClearChipIcon));
    const qreal x = kClearChipPadH + kClearChipIcon + kClearChipGap;
    p.setFont(clearChipFont());
    p.setPen(red);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kLabel));
}

} // namespace kelvra

#include "moc_clear_filters_chip.cpp"
