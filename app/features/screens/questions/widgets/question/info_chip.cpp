/*
 * Measures and paints a fixed-size pill with an optional icon before its label. sizeHint and
 * paintEvent rely on the same padding constants and the same labelFont, so the width requested
 * from the layout is the width the drawing consumes. A change to one of them has to be made in the
 * other, or the label is cut or left off balance.
 */
#include "features/screens/questions/widgets/question/info_chip.h"

#include "features/screens/questions/services/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kInfoChipPadH = ui::space::Px10;
constexpr qreal kInfoChipPadV = ui::space::Px5;
constexpr qreal kInfoChipIcon = 13;
constexpr qreal kInfoChipIconGap = ui::space::Px5;
constexpr qreal kInfoChipLabel = 12;
constexpr qreal kInfoChipTint = 0.12;
constexpr qreal kInfoChipBorder = 0.35;
} // namespace

InfoChip::InfoChip(QString label, char32_t icon, QColor color, bool bold, QWidget *parent)
    : QuestionsThemedView(parent), m_label(std::move(label)), m_icon(icon), m_color(std::move(color)), m_bold(bold)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label is painted rather than held by a child widget, so assistive tools learn it only
    // from this role and name.
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(m_label);
}

QFont InfoChip::labelFont() const
{
    return ui::font(ui::TextStyle{notifier().scaledFont(kInfoChipLabel), m_bold ? ui::FontWeight::Bold : ui::FontWeight::Medium});
}

QSize InfoChip::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    // A zero glyph means no icon, and its gap goes with it: 13 + 5 = 18 px less.
    const qreal icon = m_icon ? kInfoChipIcon + kInfoChipIconGap : 0;
    const qreal w = kInfoChipPadH * 2 + icon + fm.horizontalAdvance(m_label);
    const qreal h = kInfoChipPadV * 2 + std::max<qreal>(fm.height(), m_icon ? kInfoChipIcon : 0);
    // Rounding up keeps the end of the label inside: 81.2 becomes 82.
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void InfoChip::themeChanged()
{
    // The label font depends on the notifier's scale, so a change there can alter the size as well
    // as the colours.
    updateGeometry();
    update();
}

void InfoChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels, so it stays sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2;
    p.setBrush(ui::withAlpha(m_color, kInfoChipTint));
    p.setPen(QPen(ui::withAlpha(m_color, kInfoChipBorder), ui::space::Hairline));
    p.drawRoundedRect(box, r, r);
    qreal x = kInfoChipPadH;
    if (m_icon) {
        ui::IconGlyph{m_icon, kInfoChipIcon, m_color}.paint(p, QRectF(x, (height() - kInfoChipIcon) / 2, kInfoChipIcon, kInfoChipIcon));
        x += kInfoChipIcon + kInfoChipIconGap;
    }
    p.setFont(labelFont());
    p.setPen(m_color);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

} // namespace kelvra

#include "moc_info_chip.cpp"
