/*
 * Draws the tinted box that closes an analysis block, and a plain icon-and-text note about topic
 * sums. The box lays out an icon beside one or two texts as child views, while its own paintEvent
 * supplies the rounded tint and the coloured stripe behind them. Both take the same colour, which
 * the three factory functions pair with an icon.
 */
#include "features/screens/simulations/widgets/history/ui/stats_takeaway.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr double kTakeawayBoxTint = 0.08;
constexpr qreal kTakeawayEdge = 3;
constexpr int kTakeawayIcon = 18;
constexpr int kTakeawayNoteIcon = 14;
} // namespace

StatsTakeaway::StatsTakeaway(const QString &text, char32_t icon, QColor color, std::optional<QString> detail, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_icon(icon)
{
    const Responsive rs = stats::rs(this);
    auto *row = new QHBoxLayout(this);
    const int pad = int(rs.space(ui::space::Gap));
    // The left margin is wider by the stripe's 3 pixels, so the icon keeps the full padding from
    // the stripe and not from the box's edge.
    row->setContentsMargins(pad + int(kTakeawayEdge), pad, pad, pad);
    row->setSpacing(int(rs.space(ui::space::Px10)));
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, rs.icon(kTakeawayIcon), m_color}), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(new ui::TextBlockView(text, {rs.text(13), ui::FontWeight::Medium}, ui::color::TextPrimary));
    // The test is for presence, not content: an empty string that is present still adds a second
    // text view.
    if (detail)
        texts->addWidget(new ui::TextBlockView(*detail, {rs.text(12), ui::FontWeight::Regular}, stats::TextTertiary));
    row->addLayout(texts, 1);
    // The accessible name carries the main sentence alone, without the detail.
    setAccessibleName(text);
}

// Like the other two factories, this returns a widget with no parent, so the caller must put it in
// a layout or give it a parent that will delete it.
StatsTakeaway *StatsTakeaway::attention(const QString &text, std::optional<QString> detail)
{
    return new StatsTakeaway(text, stats::glyph::Target, stats::Attention, std::move(detail));
}

StatsTakeaway *StatsTakeaway::good(const QString &text, std::optional<QString> detail)
{
    return new StatsTakeaway(text, stats::glyph::Evolution, stats::Good, std::move(detail));
}

StatsTakeaway *StatsTakeaway::neutral(const QString &text, std::optional<QString> detail)
{
    return new StatsTakeaway(text, stats::glyph::Info, stats::Neutral, std::move(detail));
}

void StatsTakeaway::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
    p.fillPath(shape, ui::withAlpha(m_color, kTakeawayBoxTint));
    // The clip has to be set before the stripe is filled, otherwise the square stripe would stick
    // out past the rounded left corners.
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, kTakeawayEdge, height()), m_color);
}

StatsSampleNote::StatsSampleNote(QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px6);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{stats::glyph::Note, rs.icon(kTakeawayNoteIcon), stats::TextSecondary}), 0,
                   Qt::AlignTop);
    // Stretch 1 gives the sentence all the width the icon leaves.
    row->addWidget(new ui::TextBlockView(kText, {rs.text(11), ui::FontWeight::Regular}, stats::TextSecondary), 1);
}

} // namespace kelvra

#include "moc_stats_takeaway.cpp"
