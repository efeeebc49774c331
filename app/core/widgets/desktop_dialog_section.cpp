/*
 * Paints a caption as one upper-case line and asks for exactly that line's size plus a gap beneath
 * it.
 */
#include "core/widgets/desktop_dialog_section.h"

#include "core/widgets/desktop_dialog_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
const ui::TextStyle kCaptionStyle{11, ui::FontWeight::Bold, 0.8};
constexpr int kBelow = 10;
} // namespace

DesktopDialogSection::DesktopDialogSection(const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption.toUpper())
{
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(m_caption);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize DesktopDialogSection::sizeHint() const
{
    const QFontMetricsF metrics(ui::font(kCaptionStyle));
    // Rounded up so fractional metrics never cut the text. kBelow goes into the height alone,
    // which leaves the gap under the caption.
    return {int(std::ceil(metrics.horizontalAdvance(m_caption))), int(std::ceil(metrics.height())) + kBelow};
}

void DesktopDialogSection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFont f = ui::font(kCaptionStyle);
    p.setFont(f);
    p.setPen(DesktopDialogPalette::of(this).mutedText);
    const QFontMetricsF metrics(f);
    // drawText places the baseline, so the ascent brings the top of the line to y = 0. A widget
    // narrower than its hint shows an ellipsis.
    p.drawText(QPointF(0, metrics.ascent()), metrics.elidedText(m_caption, Qt::ElideRight, width()));
}

} // namespace kelvra

#include "moc_desktop_dialog_section.cpp"
