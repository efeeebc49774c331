/*
 * Paints a section heading: a tinted icon box at the left and two lines of text beside it. The
 * constructor stores the texts, exposes them to assistive tools as a heading with a description,
 * and fixes the height from the size hint. Painting measures the same two fonts again to centre
 * the text block, so the hint and the drawing have to use the same fonts and gap. Text colours are
 * read from the notifier on each paint, while the purple is fixed.
 */
#include "features/screens/questions/widgets/settings/settings_section_label.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr QRgb kLabelPurple = 0xFF8B45A3;
constexpr int kSectionLabelBox = 30;
constexpr qreal kLabelIcon = 15;
constexpr qreal kLabelTitle = 14;
constexpr qreal kLabelSubtitle = 11;
constexpr qreal kLabelBoxFill = 0.10;
constexpr qreal kLabelBoxOutline = 0.20;

QFont labelTitleFont()
{
    return ui::font(ui::TextStyle{kLabelTitle, ui::FontWeight::SemiBold});
}
QFont labelSubtitleFont()
{
    return ui::font(ui::TextStyle{kLabelSubtitle});
}
} // namespace

SettingsSectionLabel::SettingsSectionLabel(char32_t icon, QString title, QString subtitle, QWidget *parent)
    : QuestionsThemedView(parent), m_icon(icon), m_title(std::move(title)), m_subtitle(std::move(subtitle))
{
    ui::setAccessibleRole(this, QAccessible::Heading);
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height is taken once, here, from the font metrics at construction; only the width is
    // left to the layout.
    setFixedHeight(sizeHint().height());
}

QSize SettingsSectionLabel::sizeHint() const
{
    const qreal text = QFontMetricsF(labelTitleFont()).height() + ui::space::Px2 + QFontMetricsF(labelSubtitleFont()).height();
    // The taller of the icon box and the two text lines decides the height, rounded up so that a
    // fractional text height is not cut: 32.4 gives 33, and 27 gives 30. The 200 is a nominal text
    // width, not a measured one.
    return {kSectionLabelBox + ui::space::Px12 + 200, int(std::ceil(std::max<qreal>(kSectionLabelBox, text)))};
}

void SettingsSectionLabel::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor purple(kLabelPurple);
    // Centred vertically, then moved in by half a pixel so the outline stays crisp. At a height of
    // 34 the box starts at y = 2.5 and is 29 high, and a one-pixel stroke fills 2 to 32.
    const QRectF box(0.5, (height() - kSectionLabelBox) / 2.0 + 0.5, kSectionLabelBox - 1, kSectionLabelBox - 1);
    p.setPen(QPen(ui::withAlpha(purple, kLabelBoxOutline), ui::space::Hairline));
    p.setBrush(ui::withAlpha(purple, kLabelBoxFill));
    p.drawRoundedRect(box, ui::radius::Px8, ui::radius::Px8);
    ui::IconGlyph{m_icon, kLabelIcon, purple}.paint(p, box);
    const qreal x = kSectionLabelBox + ui::space::Px12;
    const QFontMetricsF tm(labelTitleFont());
    const QFontMetricsF sm(labelSubtitleFont());
    const qreal top = (height() - tm.height() - ui::space::Px2 - sm.height()) / 2;
    p.setFont(labelTitleFont());
    p.setPen(n.textPrimary());
    // Each line is shortened with an ellipsis to the width left of the right edge, so a narrow
    // panel cuts the text instead of wrapping it.
    p.drawText(QRectF(x, top, width() - x, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, width() - x));
    p.setFont(labelSubtitleFont());
    p.setPen(n.textTertiary());
    p.drawText(QRectF(x, top + tm.height() + ui::space::Px2, width() - x, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(m_subtitle, Qt::ElideRight, width() - x));
}

} // namespace kelvra

#include "moc_settings_section_label.cpp"
