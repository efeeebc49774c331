/*
 * Draws and sizes the building blocks of the report form. The tile and the chip are pressable
 * widgets that paint themselves from a copy of the palette; their owner pushes the chosen and
 * muted state in, since a press does not change it here. Both measure and paint with the same
 * mutable text blocks, so each use lays the text out first at the width it needs. The two free
 * functions assemble label and note rows from ready-made views.
 */
#include "core/widgets/report/report_parts.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr ui::TextStyle kTileLabelStyle{14, ui::FontWeight::Medium};
constexpr ui::TextStyle kTileHintStyle{12.5, ui::FontWeight::Regular};
constexpr ui::TextStyle kReportChipStyle{13, ui::FontWeight::Medium};
constexpr ui::TextStyle kReportLabelStyle{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kAsideStyle{12, ui::FontWeight::Regular};
constexpr ui::TextStyle kNoteStyle{12.5, ui::FontWeight::Regular};
constexpr qreal kTileMark = 18;
constexpr qreal kReportNoteIcon = 16;
constexpr int kReportTilePadH = 14;
constexpr int kReportTilePadV = 12;
constexpr int kReportChipPadH = 12;
constexpr int kReportChipHeight = 34;
constexpr ui::Rgba kReportRed = ui::color::Danger;
constexpr char32_t kMarkChosenGlyph = 0xE226; // circle-check
constexpr char32_t kMarkEmptyGlyph = 0xE076;  // circle
} // namespace

// label is copied into the text block because setAccessibleName() still reads it below; hint is
// not read again and can be moved.
ReportOptionTile::ReportOptionTile(QString label, QString hint, const ReportPalette &palette, QWidget *parent)
    : ui::Pressable(parent), m_palette(palette), m_label(label, kTileLabelStyle), m_hint(std::move(hint), kTileHintStyle)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ReportOptionTile::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    setAccessibleDescription(chosen ? QStringLiteral("selecionado") : QString());
    // Choosing a tile reveals its hint, so the height can change and the layout must ask for it
    // again; update() alone would just repaint at the old size.
    updateGeometry();
    update();
}

int ReportOptionTile::heightForWidth(int width) const
{
    // This must subtract the same parts as paintEvent, or the text wraps differently from what was
    // measured. At 360 wide that is 360 - 28 - 18 = 314, less the gap between mark and text.
    const qreal textWidth = width - 2 * kReportTilePadH - kTileMark - ui::space::Gap;
    qreal h = m_label.layout(textWidth);
    if (m_chosen && !m_hint.text().isEmpty())
        h += ui::space::GapText + m_hint.layout(textWidth);
    // Rounded up so that the last line is not cut: 17.2 of text gives 18 + 2 * 12 = 42.
    return int(std::ceil(h)) + 2 * kReportTilePadV;
}

QSize ReportOptionTile::sizeHint() const
{
    return {360, heightForWidth(360)};
}

void ReportOptionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_chosen ? kReportRed.withAlpha(0.12).color() : (isHovered() ? m_palette.dialog.optionHoverBackground : m_palette.dialog.optionBackground);
    p.setPen(QPen(m_chosen ? kReportRed.withAlpha(0.6).color() : m_palette.outline, ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(box, ui::radius::Px12, ui::radius::Px12);
    const qreal textX = kReportTilePadH + kTileMark + ui::space::Gap;
    const qreal textWidth = width() - textX - kReportTilePadH;
    ui::IconGlyph{m_chosen ? kMarkChosenGlyph : kMarkEmptyGlyph, kTileMark, m_chosen ? kReportRed.color() : m_palette.mutedText}.paint(
        p, QRectF(kReportTilePadH, kReportTilePadV + (m_label.layout(textWidth) > kTileMark ? 1 : 0), kTileMark, kTileMark));
    // Laid out at the painted width, because heightForWidth() may have left the block laid out for
    // another one; the hint's position below depends on the label's height.
    m_label.layout(textWidth);
    m_label.paint(p, QPointF(textX, kReportTilePadV), m_palette.titleText);
    if (m_chosen && !m_hint.text().isEmpty()) {
        m_hint.layout(textWidth);
        m_hint.paint(p, QPointF(textX, kReportTilePadV + m_label.height() + ui::space::GapText), m_palette.bodyText);
    }
}

ReportTagChip::ReportTagChip(QString label, const ReportPalette &palette, QWidget *parent)
    : ui::Pressable(parent), m_palette(palette), m_label(label, kReportChipStyle)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
}

// Muting changes the look, the cursor and the description but does not disable the chip: presses
// still arrive, and ReportView::toggleTag() turns down a tag over the limit.
void ReportTagChip::setState(bool chosen, bool muted)
{
    m_chosen = chosen;
    m_muted = muted;
    setCursor(muted ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setAccessibleDescription(chosen ? QStringLiteral("selecionado") : (muted ? QStringLiteral("indisponível") : QString()));
    update();
}

QSize ReportTagChip::sizeHint() const
{
    // A width of 4096 is enough to keep an ordinary label on one line, so the natural width is
    // that of the whole text. A natural width of 51.3 gives 52 + 2 * 12 = 76.
    m_label.layout(4096);
    return {int(std::ceil(m_label.naturalWidth())) + 2 * kReportChipPadH, kReportChipHeight};
}

void ReportTagChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2;
    p.setPen(QPen(m_chosen ? kReportRed.withAlpha(0.6).color() : m_palette.outline, ui::space::Hairline));
    p.setBrush(m_chosen ? kReportRed.withAlpha(0.14).color() : m_palette.inputFill);
    p.drawRoundedRect(box, r, r);
    QColor text = m_chosen ? kReportRed.color() : m_palette.bodyText;
    if (m_muted)
        text = ui::withAlpha(m_palette.mutedText, 0.6);
    m_label.layout(4096);
    m_label.paint(p, QPointF(kReportChipPadH, (height() - m_label.height()) / 2), text);
}

// The row is returned without a parent; the layout it is added to gives it one. The trailing
// stretch keeps label and aside together at the left.
QWidget *reportLabelWithAside(const QString &label, const QString &aside, const ReportPalette &palette)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ui::space::GapSmall);
    layout->addWidget(new ui::TextBlockView(label, kReportLabelStyle, palette.titleText), 0, Qt::AlignBaseline);
    if (!aside.isEmpty())
        layout->addWidget(new ui::TextBlockView(aside, kAsideStyle, palette.mutedText), 0, Qt::AlignBaseline);
    layout->addStretch(1);
    row->setAccessibleName(aside.isEmpty() ? label : label + QStringLiteral("  ") + aside);
    return row;
}

QWidget *reportNote(char32_t icon, const QString &text, const QColor &color)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ui::space::GapSmall);
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    layout->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, kReportNoteIcon, color}), 0, Qt::AlignTop);
    layout->addWidget(new ui::TextBlockView(text, kNoteStyle, color), 1);
    row->setAccessibleName(text);
    return row;
}

} // namespace kelvra

#include "moc_report_parts.cpp"
