/*
 * Paints the parts of an exported card directly with QPainter: backdrop, header, stat tiles,
 * section title and footer. The caller gives each part its place, and text is measured in the same
 * styles it is drawn in. The parts leave their pen, brush and font set on the painter, so whatever
 * is painted next has to set its own. ExportHeader::height() and ExportHeader::paint() add up the
 * same pieces separately and must be changed together.
 */
#include "core/export/export_card_blocks.h"

#include "core/app/app_paths.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
using exportcard::kGold;
using exportcard::kPurple;

constexpr qreal kCardBrandIcon = 13;
constexpr qreal kBrandGap = 14;
constexpr qreal kHeaderRuleGap = 16;
constexpr qreal kBadgeHeight = 30;
constexpr qreal kBadgeIcon = 14;
constexpr qreal kBadgePad = 10;
constexpr QRgb kHandleInk = 0xFF6B6B8A;
constexpr QRgb kLabelInk = 0xFF7A7A9A;
constexpr QRgb kSectionInk = 0xFFD0D0E8;
constexpr QRgb kFooterWordInk = 0xFF5A5A7A;
constexpr QRgb kFooterTimeInk = 0xFF3A3A55;
constexpr QRgb kStatCardBase = 0xFF1C1C2E;
constexpr QRgb kBrandInk = 0xFFAAAAAA;

const ui::TextStyle kCardBrandTextStyle{10, ui::FontWeight::Bold, 2.5};
const ui::TextStyle kCardTitleTextStyle{26, ui::FontWeight::ExtraBold, -0.5};
const ui::TextStyle kCardHandleTextStyle{13, ui::FontWeight::Medium};
const ui::TextStyle kPeriodBadgeTextStyle{12, ui::FontWeight::SemiBold};
const ui::TextStyle kStatCardLabelStyle{11, ui::FontWeight::Medium};
const ui::TextStyle kStatCardValueStyle{22, ui::FontWeight::ExtraBold};
const ui::TextStyle kSectionTitleTextStyle{13, ui::FontWeight::Bold};
const ui::TextStyle kCardFooterWordStyle{11, ui::FontWeight::Bold, 1.5};
const ui::TextStyle kCardFooterTimeStyle{9, ui::FontWeight::Regular};

// QColor built from a QRgb ignores the alpha byte, so the opacity comes from `a` alone.
QColor alpha(QRgb rgb, qreal a)
{
    QColor c(rgb);
    c.setAlphaF(float(a));
    return c;
}

// The gradient's radius is half the circle's width, so the colour reaches zero at the edge and
// leaves no visible rim.
void glow(QPainter &p, const QRectF &circle, QRgb rgb, qreal a)
{
    QRadialGradient g(circle.center(), circle.width() / 2);
    g.setColorAt(0, alpha(rgb, a));
    g.setColorAt(1, alpha(rgb, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(circle);
}

// One line is enough, because paint() elides the title and never wraps it.
qreal titleLine()
{
    return QFontMetricsF(ui::font(kCardTitleTextStyle)).height();
}
} // namespace

void paintExportBackdrop(QPainter &p, const QRectF &card)
{
    QLinearGradient bg(card.topLeft(), card.bottomRight());
    bg.setColorAt(0, QColor(0xFF0A0A16));
    bg.setColorAt(0.5, QColor(0xFF100C1C));
    bg.setColorAt(1, QColor(0xFF0C1018));
    p.fillRect(card, bg);
    // The glow hangs over the top right corner, 40 past the side and 60 above the top: on a card
    // from x 0 to 400 it spans 200 to 440.
    glow(p, QRectF(card.right() + 40 - 240, card.top() - 60, 240, 240), kPurple, 0.18);
    // The second glow starts 60 left of the card and ends 20 above its bottom edge.
    glow(p, QRectF(card.left() - 60, card.bottom() - 20 - 200, 200, 200), kGold, 0.10);
}

ExportHeader::ExportHeader(QString title, QString handle, char32_t periodIcon, QString periodLabel)
    : m_title(std::move(title)), m_handle(std::move(handle)), m_periodIcon(periodIcon), m_periodLabel(std::move(periodLabel))
{
}

// Adds the brand line, a gap, the taller of text column and badge, another gap and the rule of 1.
// An empty handle adds no height, just as paint() then draws none.
qreal ExportHeader::height() const
{
    const qreal brand = QFontMetricsF(ui::font(kCardBrandTextStyle)).height();
    qreal row = titleLine();
    if (!m_handle.isEmpty())
        row += QFontMetricsF(ui::font(kCardHandleTextStyle)).height();
    return brand + kBrandGap + std::max(row, kBadgeHeight) + kHeaderRuleGap + 1;
}

void ExportHeader::paint(QPainter &p, qreal left, qreal top, qreal width) const
{
    // Brand line.
    const QFont brandFont = ui::font(kCardBrandTextStyle);
    const QFontMetricsF brand(brandFont);
    {
        // The app icon's mark (the K, without its square) tinted light grey at half opacity:
        // tinting the whole icon gave a grey square.
        const qreal scale = p.device() ? std::max<qreal>(1, p.device()->devicePixelRatioF()) : 1;
        // Sized in device pixels and later drawn into 13 logical units, so the mark stays sharp:
        // at a ratio of 3 the image is 39 × 39.
        QImage tinted(QSize(int(std::ceil(kCardBrandIcon * scale)), int(std::ceil(kCardBrandIcon * scale))), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image is drawn onto the card.
            QPainter ip(&tinted);
            QSvgRenderer icon(AppPaths::asset(QStringLiteral("app_icons/icon_svg/icon.svg")));
            const QRectF mark = icon.boundsOnElement(QStringLiteral("mark"));
            QRectF box(QPointF(), QSizeF(tinted.size()));
            if (mark.isValid() && mark.height() > 0) { // the K's proportions, centred in the box
                // In a box of 39, a mark 40 wide and 50 high becomes 31.2 wide and starts at 3.9.
                const qreal w = box.height() * mark.width() / mark.height();
                box = QRectF((box.width() - w) / 2, 0, w, box.height());
            }
            icon.render(&ip, QStringLiteral("mark"), box);
            // SourceIn keeps the fill only where the mark has left pixels, so the tint replaces
            // the mark's own colours and the surroundings stay transparent.
            ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ip.fillRect(tinted.rect(), alpha(kBrandInk, 0.5));
        }
        p.drawImage(QRectF(left, top + (brand.height() - kCardBrandIcon) / 2, kCardBrandIcon, kCardBrandIcon), tinted);
    }
    p.setFont(brandFont);
    p.setPen(alpha(kBrandInk, 0.6));
    // Drawing at a point places the baseline there, so the ascent is added to get from the line's
    // top to its baseline.
    p.drawText(QPointF(left + kCardBrandIcon + 6, top + brand.ascent()), QStringLiteral("Kelvra"));
    top += brand.height() + kBrandGap;

    // Period badge at the right.
    const QFont badgeFont = ui::font(kPeriodBadgeTextStyle);
    const QFontMetricsF bm(badgeFont);
    // The three pads stand left of the icon, between icon and label, and right of the label: a
    // label 60 wide gives a badge of 60 + 14 + 30 = 104.
    const qreal badgeWidth = bm.horizontalAdvance(m_periodLabel) + kBadgeIcon + 3 * kBadgePad;
    const QRectF badge(left + width - badgeWidth, top, badgeWidth, kBadgeHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(kGold, 0.08));
    // A faint halo painted before the badge, reaching 2 above it and 4 below, so it seems to fall
    // downwards.
    p.drawRoundedRect(badge.adjusted(-3, -2, 3, 4), 12, 12);
    QLinearGradient badgeFill(badge.topLeft(), badge.bottomRight());
    badgeFill.setColorAt(0, alpha(kGold, 0.20));
    badgeFill.setColorAt(1, alpha(kGold, 0.08));
    p.setBrush(badgeFill);
    p.setPen(QPen(alpha(kGold, 0.4), 1));
    p.drawRoundedRect(badge, 10, 10);
    ui::IconGlyph{m_periodIcon, kBadgeIcon, QColor(kGold)}.paint(
        p, QRectF(badge.left() + kBadgePad, badge.center().y() - kBadgeIcon / 2, kBadgeIcon, kBadgeIcon));
    p.setFont(badgeFont);
    p.setPen(QColor(kGold));
    // The text begins after pad, icon and pad, 34 from the badge's left edge.
    p.drawText(badge.adjusted(kBadgeIcon + 2 * kBadgePad, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_periodLabel);

    // Title and handle at the left.
    const qreal textWidth = width - badgeWidth - kBadgePad;
    const QFont titleFont = ui::font(kCardTitleTextStyle);
    const QFontMetricsF tm(titleFont);
    p.setFont(titleFont);
    p.setPen(QColor(ui::color::TextPrimary));
    // The title shares its row with the badge and is cut 10 short of it: a width of 360 with a
    // badge of 104 leaves 246. The badge label is not elided, so a long one takes room from the
    // title.
    p.drawText(QPointF(left, top + tm.ascent()), tm.elidedText(m_title, Qt::ElideRight, textWidth));
    qreal row = tm.height();
    if (!m_handle.isEmpty()) {
        const QFont handleFont = ui::font(kCardHandleTextStyle);
        const QFontMetricsF hm(handleFont);
        p.setFont(handleFont);
        p.setPen(QColor(kHandleInk));
        // The @ is joined on before eliding so that its width counts too.
        p.drawText(QPointF(left, top + row + hm.ascent()), hm.elidedText(QLatin1Char('@') + m_handle, Qt::ElideRight, textWidth));
        row += hm.height();
    }
    // The same maximum as in height(); it keeps the rule below the badge when the text column is
    // shorter than 30.
    top += std::max(row, kBadgeHeight) + kHeaderRuleGap;
    // The gradient runs along x alone, so its y of 0 does not matter for where the rule is drawn.
    QLinearGradient rule(left, 0, left + width, 0);
    rule.setColorAt(0, alpha(kPurple, 0.6));
    rule.setColorAt(0.5, alpha(kGold, 0.3));
    rule.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(left, top, width, 1), rule);
}

ExportStatCard::ExportStatCard(char32_t icon, QString label, QString value, QColor accent)
    : m_icon(icon), m_label(std::move(label)), m_value(std::move(value)), m_accent(std::move(accent))
{
}

// Scales the value down to fit on one line: a tile 120 wide leaves 96 inside its padding, so a
// value measuring 128 at size 22 gets 22 × 96 / 128 = 16.5. A value that fits keeps 22, so short
// values are not enlarged.
qreal ExportStatCard::valuePixelSize(qreal width) const
{
    const qreal inner = width - 24;
    const qreal natural = QFontMetricsF(ui::font(kStatCardValueStyle)).horizontalAdvance(m_value);
    if (natural <= inner || natural <= 0)
        return kStatCardValueStyle.px;
    // The floor of 1 keeps the font size positive when the tile is narrower than its 24 of
    // padding.
    return std::max<qreal>(1, kStatCardValueStyle.px * inner / natural);
}

void ExportStatCard::paint(QPainter &p, const QRectF &box) const
{
    QColor shadow = m_accent;
    shadow.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    // Drawn before the tile and shifted down, so it shows as a shadow along the lower edge.
    p.drawRoundedRect(box.adjusted(-2, 2, 2, 6), 16, 16);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    QColor a = m_accent, b = m_accent;
    a.setAlphaF(0.18f);
    b.setAlphaF(0.06f);
    fill.setColorAt(0, a);
    fill.setColorAt(0.5, b);
    fill.setColorAt(1, alpha(kStatCardBase, 0.8));
    QColor border = m_accent;
    border.setAlphaF(0.28f);
    p.setBrush(fill);
    p.setPen(QPen(border, 1));
    p.drawRoundedRect(box, 14, 14);

    const qreal left = box.left() + 12;
    qreal top = box.top() + 12;
    const QRectF chip(left, top, 26, 26);
    QColor chipFill = m_accent;
    chipFill.setAlphaF(0.2f);
    p.setPen(Qt::NoPen);
    p.setBrush(chipFill);
    p.drawRoundedRect(chip, 8, 8);
    // Insets of 6 on each side leave 14 of the chip's 26, which is the glyph's size.
    ui::IconGlyph{m_icon, 14, m_accent}.paint(p, chip.adjusted(6, 6, -6, -6));
    top = chip.bottom() + 10;
    const QFont labelFont = ui::font(kStatCardLabelStyle);
    const QFontMetricsF lm(labelFont);
    p.setFont(labelFont);
    p.setPen(QColor(kLabelInk));
    // The 24 taken off is the padding of 12 on both sides, the same amount valuePixelSize()
    // subtracts.
    p.drawText(QRectF(left, top, box.width() - 24, lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               lm.elidedText(m_label, Qt::ElideRight, box.width() - 24));
    top += lm.height() + 3;
    ui::TextStyle valueStyle = kStatCardValueStyle;
    // Set before the font is built, so the ascent used below belongs to the reduced size and a
    // shrunken value still starts at the same top.
    valueStyle.px = valuePixelSize(box.width());
    const QFont valueFont = ui::font(valueStyle);
    p.setFont(valueFont);
    p.setPen(alpha(0xFFFFFFFF, 0.95));
    p.drawText(QPointF(left, top + QFontMetricsF(valueFont).ascent()), m_value);
}

void paintExportStatRow(QPainter &p, const QList<ExportStatCard> &cards, const QRectF &row)
{
    // Returns before the division by the number of cards.
    if (cards.isEmpty())
        return;
    constexpr qreal gap = 10;
    // Gaps lie only between cards: three cards in a row 320 wide get (320 - 20) / 3 = 100 each and
    // start at 0, 110 and 220.
    const qreal w = (row.width() - gap * qreal(cards.size() - 1)) / qreal(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i)
        cards[i].paint(p, QRectF(row.left() + qreal(i) * (w + gap), row.top(), w, row.height()));
}

void ExportSectionTitle::paint(QPainter &p, qreal left, qreal top, qreal width) const
{
    // Centres the bar, 13 high, within the title's height.
    const QRectF bar(left, top + (kHeight - 13) / 2, 3, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(kPurple, 0.25));
    p.drawRoundedRect(bar.adjusted(-2, -2, 2, 2), 3, 3);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, QColor(kPurple));
    fill.setColorAt(1, QColor(kGold));
    p.setBrush(fill);
    p.drawRoundedRect(bar, 1.5, 1.5);
    p.setFont(ui::font(kSectionTitleTextStyle));
    p.setPen(QColor(kSectionInk));
    // The text starts 11 from the left: the bar's 3 and a gap of 8.
    p.drawText(QRectF(left + 11, top, width - 11, kHeight), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

// The time is taken when the footer is built, not when it is painted, so repainting the same
// footer shows the same stamp.
ExportFooter::ExportFooter() : m_stamp(StudyDay::format(Clock::now(), QStringLiteral("dd/MM/yyyy HH:mm"))) {}

void ExportFooter::paint(QPainter &p, const QRectF &card) const
{
    const qreal top = card.bottom() - kHeight;
    // The dividing line runs across the full card, while the texts below it keep to the margins.
    p.fillRect(QRectF(card.left(), top, card.width(), 1), alpha(kPurple, 0.2));
    const QRectF strip(card.left() + exportcard::kMargin, top, card.width() - 2 * exportcard::kMargin, kHeight);
    p.setFont(ui::font(kCardFooterWordStyle));
    p.setPen(QColor(kFooterWordInk));
    p.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvra"));
    p.setFont(ui::font(kCardFooterTimeStyle));
    p.setPen(QColor(kFooterTimeInk));
    // Shares the strip with the word on the left; the opposite alignments keep the two apart
    // without measuring either.
    p.drawText(strip, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Gerado em ") + m_stamp);
}

} // namespace kelvra
