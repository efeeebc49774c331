/*
 * Draws a capsule around a row of widgets. The constructor prepares an empty padded row, views are
 * appended to it in call order, and painting adds only the fill and the ring behind them. A
 * factory covers the icon-and-text form, taking the capsule's colours from one colour and its
 * padding from the text size.
 */
#include "features/screens/simulations/widgets/history/ui/stats_pill.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr double kPillFill = 0.12;
constexpr double kPillBorder = 0.35;
} // namespace

StatsPill::StatsPill(QColor fill, QColor border, int padH, int padV, QWidget *parent)
    : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(padH, padV, padH, padV);
    m_row->setSpacing(ui::space::GapTight);
    // Maximum stops the layout from stretching the capsule wider than its content.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

StatsPill *StatsPill::labelled(char32_t icon, const QString &text, QColor color, double textPx, double iconPx, bool bold,
                               std::optional<QColor> textColor, QWidget *parent)
{
    // Padding follows the text size: 12 px text gives 10 at the sides and 4 above and below.
    auto *pill = new StatsPill(ui::withAlpha(color, kPillFill), ui::withAlpha(color, kPillBorder),
                               int(std::lround(textPx * 0.8)), int(std::lround(textPx * 0.3)), parent);
    if (icon)
        pill->addView(new ui::IconGlyphView(ui::IconGlyph{icon, iconPx, color}));
    pill->addView(new ui::TextBlockView(text, {textPx, bold ? ui::FontWeight::SemiBold : ui::FontWeight::Medium},
                                        textColor.value_or(color), 1));
    // Set only here, so text() stays empty on a pill filled through addView alone.
    pill->m_text = text;
    pill->setAccessibleName(text);
    return pill;
}

void StatsPill::addView(QWidget *view)
{
    m_row->addWidget(view, 0, Qt::AlignVCenter);
}

void StatsPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_border, ui::space::Hairline));
    p.setBrush(m_fill);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

} // namespace kelvra

#include "moc_stats_pill.cpp"
