/*
 * Paints a small pill with an optional icon and a label, all derived from one colour. On a light
 * theme the text colour is darkened until it stands out from the pill's own tint; on a dark theme
 * the colour is used as it is. The size hints and the painting share the same paddings and font,
 * and a chip given less width than it asks for shortens its label.
 */
#include "core/widgets/questions/question/info_chip.h"

#include "core/services/questions/questions_display_notifier.h"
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
constexpr double kReadableContrast = 4.5;

// Undoes the sRGB curve for each channel, then weights them by how bright they look, giving 0 for
// black and 1 for white. Alpha is ignored.
double relativeLuminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

double InfoChip::contrast(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The order of the arguments does not matter. Equal colours give 1, black and white (1 + 0.05)
    // / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The opaque colour that the pill's translucent fill amounts to on the given background. Contrast
// has to be measured against this, not against the bare card, and it must use the same tint as the
// painting.
QColor InfoChip::tintOn(const QColor &color, const QColor &background)
{
    return ui::blend(background, QColor(color.red(), color.green(), color.blue()), kInfoChipTint);
}

QColor InfoChip::readableOn(const QColor &color, const QColor &background)
{
    if (contrast(color, background) >= kReadableContrast)
        return color;
    // Darken along the colour's own hue and saturation: lower the lightness in steps.
    float h = 0, sat = 0, l = 0, a = 0;
    color.getHslF(&h, &sat, &l, &a);
    h = std::max(h, 0.0f); // achromatic greys report no hue
    // Each step takes one percent of the starting lightness: from 0.6, step 25 tries 0.6 × 75 /
    // 100 = 0.45. The first shade that passes is the one closest to the original colour.
    for (int step = 1; step <= 100; ++step) {
        const float lighter = l * float(100 - step) / 100.0f;
        const QColor shade = QColor::fromHslF(h, sat, lighter, a);
        if (contrast(shade, background) >= kReadableContrast)
            return shade;
    }
    // Not even the last step, lightness 0, reached the ratio, so black is the best this direction
    // offers.
    return QColor::fromHslF(h, sat, 0, a);
}

QColor InfoChip::inkColor() const
{
    const QuestionsDisplayNotifier &theme = notifier();
    if (theme.isDark())
        return m_color;
    return readableOn(m_color, tintOn(m_color, theme.cardBackground()));
}

InfoChip::InfoChip(QString label, char32_t icon, QColor color, bool bold, QWidget *parent)
    : QuestionsThemedView(parent), m_label(std::move(label)), m_icon(icon), m_color(std::move(color)), m_bold(bold)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed); // narrows to its line, eliding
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
    // An icon of 0 means none, and its gap goes with it.
    const qreal icon = m_icon ? kInfoChipIcon + kInfoChipIconGap : 0;
    const qreal w = kInfoChipPadH * 2 + icon + fm.horizontalAdvance(m_label);
    const qreal h = kInfoChipPadV * 2 + std::max<qreal>(fm.height(), m_icon ? kInfoChipIcon : 0);
    // Rounded up, so that a chip at its full hint has room for the whole label and is not
    // shortened by a fraction of a pixel.
    return {int(std::ceil(w)), int(std::ceil(h))};
}

QSize InfoChip::minimumSizeHint() const
{
    const QSize whole = sizeHint();
    const QFontMetricsF fm(labelFont());
    const qreal icon = m_icon ? kInfoChipIcon + kInfoChipIconGap : 0;
    // Enough for three characters and the ellipsis, plus one spare pixel.
    const qreal shortest = kInfoChipPadH * 2 + icon + fm.horizontalAdvance(m_label.left(3) + QChar(0x2026)) + 1;
    // For a very short label this could exceed the full width, so the minimum is capped at the
    // size hint.
    return {std::min(whole.width(), int(std::ceil(shortest))), whole.height()};
}

void InfoChip::themeChanged()
{
    // The label font is scaled by the display settings, so a change there can alter the size as
    // well as the colours.
    updateGeometry();
    update();
}

void InfoChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2;
    p.setBrush(ui::withAlpha(m_color, kInfoChipTint));
    p.setPen(QPen(ui::withAlpha(m_color, kInfoChipBorder), ui::space::Hairline));
    p.drawRoundedRect(box, r, r);
    qreal x = kInfoChipPadH;
    const QColor ink = inkColor();
    if (m_icon) {
        ui::IconGlyph{m_icon, kInfoChipIcon, ink}.paint(p, QRectF(x, (height() - kInfoChipIcon) / 2, kInfoChipIcon, kInfoChipIcon));
        x += kInfoChipIcon + kInfoChipIconGap;
    }
    p.setFont(labelFont());
    p.setPen(ink);
    // A chip narrowed to its line (a long exam name on a narrow card) ends in "…".
    const qreal room = width() - x - kInfoChipPadH;
    // With an icon the text starts at 10 + 13 + 5 = 28, so a chip 100 wide leaves 100 - 28 - 10 =
    // 62 for it.
    const QString shown = QFontMetricsF(p.font()).elidedText(m_label, Qt::ElideRight, room);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace kelvra

#include "moc_info_chip.cpp"
