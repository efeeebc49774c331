/*
 * Sizes and paints a pill with an icon and a single line of text, as described by a ResultChipSpec
 * that the widget keeps for its lifetime. sizeHint and paintEvent share the same paddings and the
 * same font choice, so a change to one must be made in the other or the text gets elided. The
 * medal factory fills a spec from the result_figures lookups and goes through the ordinary
 * constructor.
 */
#include "features/screens/simulations/widgets/results/result_chip.h"

#include "core/app/app_paths.h"
#include "features/screens/simulations/widgets/results/result_figures.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kResChipIcon = 14;
constexpr qreal kResChipPadX = 10;
constexpr qreal kResChipHeight = 28;
constexpr qreal kResChipGap = 6;
constexpr qreal kResChipText = 12;
constexpr double kResChipFillStrong = 0.16;
constexpr double kResChipBorderStrong = 0.5;
constexpr double kResChipFillPlain = 0.08;
constexpr double kResChipBorderPlain = 0.22;

QFont resChipFont(bool bold)
{
    return ui::font(ui::TextStyle{kResChipText, bold ? ui::FontWeight::Bold : ui::FontWeight::Medium});
}
} // namespace

ResultChip::ResultChip(ResultChipSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    setAccessibleName(m_spec.text);
    if (m_spec.tooltip) {
        setAccessibleDescription(*m_spec.tooltip);
        ui::Tooltip::attach(this, *m_spec.tooltip);
    }
    // Fixed in both directions, so a layout keeps the chip at its sizeHint and doesn't stretch the
    // pill.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ResultChip *ResultChip::medal(const QString &medal, QWidget *parent)
{
    // Looked up once and used for both tint and text. The glyph is left at 0, because a set
    // picture asset takes its place when painting.
    const QColor colour = result_figures::medalColour(medal);
    return new ResultChip({.pictureAsset = result_figures::medalAsset(medal),
                           .text = result_figures::medalName(medal),
                           .colour = colour,
                           .emphasised = true,
                           .textColour = colour,
                           .tooltip = QStringLiteral("Medalha da prova: nota contra o esperado")},
                          parent);
}

QSize ResultChip::sizeHint() const
{
    const qreal text = QFontMetricsF(resChipFont(m_spec.emphasised)).horizontalAdvance(m_spec.text);
    // Rounding up keeps the full text visible: a text 50.3 wide gives 20 + 14 + 6 + 50.3 = 90.3,
    // so 91, and paintEvent then has 51 whole pixels for it.
    return {int(std::ceil(kResChipPadX * 2 + kResChipIcon + kResChipGap + text)), int(kResChipHeight)};
}

void ResultChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::Rgba base{m_spec.colour.rgba()};
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(base.withAlpha(m_spec.emphasised ? kResChipBorderStrong : kResChipBorderPlain).color(), 1));
    p.setBrush(base.withAlpha(m_spec.emphasised ? kResChipFillStrong : kResChipFillPlain).color());
    // Half the box height as radius makes the ends full semicircles: a chip 28 high has a box of
    // 27 and a radius of 13.5.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QRectF icon(kResChipPadX, (height() - kResChipIcon) / 2, kResChipIcon, kResChipIcon);
    if (!m_spec.pictureAsset.isEmpty()) {
        QSvgRenderer svg(AppPaths::asset(m_spec.pictureAsset));
        svg.render(&p, icon);
    } else {
        ui::IconGlyph{m_spec.glyph, kResChipIcon, m_spec.colour}.paint(p, icon);
    }
    p.setFont(resChipFont(m_spec.emphasised));
    p.setPen(m_spec.textColour.value_or(m_spec.emphasised ? m_spec.colour : ui::color::TextPrimary.color()));
    const QRectF text(icon.right() + kResChipGap, 0, width() - icon.right() - kResChipGap - kResChipPadX, height());
    // Elision matters only when the widget is given less width than its sizeHint asks for.
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(m_spec.text, Qt::ElideRight, int(text.width())));
}

} // namespace kelvra

#include "moc_result_chip.cpp"
