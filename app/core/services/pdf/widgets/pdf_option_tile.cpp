#include "core/services/pdf/widgets/pdf_option_tile.h"

#include "core/services/pdf/widgets/pdf_count_glyphs.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kOptionTileIcon = 22;
constexpr qreal kTileChevron = 18;
constexpr qreal kTileTitlePx = 15;
constexpr qreal kTileSubtitlePx = 12;
constexpr qreal kAllTint = 0.16;
constexpr qreal kAllBorder = 0.45;
} // namespace

PdfOptionTile::PdfOptionTile(PdfCountOption option, QWidget *parent) : ui::Pressable(parent), m_option(std::move(option))
{
    m_title.setText(m_option.title);
    m_title.setStyle({kTileTitlePx, ui::FontWeight::SemiBold});
    m_subtitle.setText(m_option.subtitle);
    m_subtitle.setStyle({kTileSubtitlePx, ui::FontWeight::Regular});
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_option.title);
    setAccessibleDescription(m_option.subtitle);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal PdfOptionTile::textWidth(int width) const
{
    return std::max<qreal>(1, width - 2 * ui::space::PaddingCard - kOptionTileIcon - kTileChevron - 2 * ui::space::Gap);
}

int PdfOptionTile::heightForWidth(int width) const
{
    const qreal w = textWidth(width);
    const qreal text = m_title.layout(w) + ui::space::GapText + m_subtitle.layout(w);
    return int(std::ceil(std::max(text, kOptionTileIcon) + 2 * ui::space::PaddingCard));
}

QSize PdfOptionTile::sizeHint() const
{
    const int w = ui::space::Px48 * 7;
    return {w, heightForWidth(w)};
}

//  ┌──────────────────────────────────────────┐
//  │ [icon]  Title                          > │
//  │         subtitle                         │
//  └──────────────────────────────────────────┘
void PdfOptionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, ui::radius::Card, ui::radius::Card);
    const QColor accent(ui::color::Accent);
    if (m_option.all) {
        p.fillPath(shape, ui::withAlpha(accent, kAllTint));
        p.setPen(QPen(ui::withAlpha(accent, kAllBorder), ui::space::Hairline));
    } else {
        p.fillPath(shape, QColor(ui::color::Surface));
        p.setPen(QPen(QColor(ui::color::Outline), ui::space::Hairline));
    }
    if (isPressed())
        p.fillPath(shape, QColor(ui::color::Hairline));
    p.drawPath(shape);

    const qreal pad = ui::space::PaddingCard;
    const QColor iconColor = m_option.all ? QColor(ui::color::AccentLight) : QColor(ui::color::TextBody);
    ui::IconGlyph{m_option.all ? pdf_glyph::AllQuestions : pdf_glyph::Document, kOptionTileIcon, iconColor}.paint(
        p, QRectF(pad, (height() - kOptionTileIcon) / 2, kOptionTileIcon, kOptionTileIcon));
    const qreal w = textWidth(width());
    m_title.layout(w);
    m_subtitle.layout(w);
    const qreal textLeft = pad + kOptionTileIcon + ui::space::Gap;
    const qreal block = m_title.height() + ui::space::GapText + m_subtitle.height();
    const qreal top = (height() - block) / 2;
    m_title.paint(p, QPointF(textLeft, top), m_option.all ? QColor(ui::color::AccentLight) : QColor(ui::color::TextPrimary));
    m_subtitle.paint(p, QPointF(textLeft, top + m_title.height() + ui::space::GapText), ui::color::TextBody);
    ui::IconGlyph{pdf_glyph::Chevron, kTileChevron, ui::color::TextMuted}.paint(
        p, QRectF(width() - pad - kTileChevron, (height() - kTileChevron) / 2, kTileChevron, kTileChevron));
}

} // namespace kelvra

#include "moc_pdf_option_tile.cpp"
