/*
 * Paints a one-line note without child widgets: a tinted box, an icon, then the text in the width
 * that is left. sizeHint() and paintEvent() use the same font and icon size, so the height asked
 * for fits what is drawn.
 */
#include "core/widgets/questions/card/discursive_note.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kNoteIcon = 16;
constexpr qreal kNoteLabel = 13;
constexpr qreal kNoteTint = 0.10;
constexpr qreal kNoteBorder = 0.35;
constexpr char32_t kNoteGlyph = 0xE172;  // square-pen
} // namespace

DiscursiveNote::DiscursiveNote(QWidget *parent) : QWidget(parent)
{
    ui::setAccessibleRole(this, QAccessible::StaticText);
    // The text is painted, not held by a label, so assistive tools get it from here, in full even
    // when the drawn line is elided.
    setAccessibleName(QString::fromUtf8(kText));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DiscursiveNote::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{kNoteLabel, ui::FontWeight::Medium}));
    // The taller of text line and icon counts: a font height of 19.5 beats the icon's 16, and the
    // sum with both paddings is rounded up. The width of 0 leaves the width to the layout.
    return {0, int(std::ceil(std::max<qreal>(fm.height(), kNoteIcon) + ui::space::Px12 * 2))};
}

void DiscursiveNote::paintEvent(QPaintEvent *)
{
    const QColor blue(kBlue);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::withAlpha(blue, kNoteBorder), ui::space::Hairline));
    p.setBrush(ui::withAlpha(blue, kNoteTint));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    ui::IconGlyph{kNoteGlyph, kNoteIcon, blue}.paint(p, QRectF(ui::space::Px14, (height() - kNoteIcon) / 2, kNoteIcon, kNoteIcon));
    const QFont f = ui::font(ui::TextStyle{kNoteLabel, ui::FontWeight::Medium});
    p.setFont(f);
    p.setPen(blue);
    const qreal x = ui::space::Px14 + kNoteIcon + ui::space::Px8;
    // The right padding equals the left one, so an elided text stops as far from the edge as the
    // icon starts.
    const qreal w = width() - x - ui::space::Px14;
    p.drawText(QRectF(x, 0, w, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(QString::fromUtf8(kText), Qt::ElideRight, w));
}

} // namespace kelvra

#include "moc_discursive_note.cpp"
