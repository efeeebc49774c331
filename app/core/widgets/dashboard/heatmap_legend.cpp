/*
 * Draws the line that explains a heat map's colours: a key of five swatches on the left, and on
 * the right either the scale's top or the hovered day with its value. The owner pushes both
 * through setState(), which repaints only on a change. The swatches take their colours from
 * heatmapStepColor(), the grid's own scale, so the key follows any change made there.
 */
#include "core/widgets/dashboard/heatmap_legend.h"

#include "core/utils/dash_formats.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/heatmap_grid.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kHeatmapLegendText = 10;
constexpr qreal kSwatch = 10;       // not scaled
constexpr qreal kSwatchCorner = 3;
constexpr qreal kSwatchGap = 3;     // after each swatch, not scaled
constexpr qreal kAfterLess = 6;     // × s
constexpr qreal kBeforeMore = 3;    // × s
constexpr qreal kHeatmapLegendLabelGap = 8;      // the least space before the right-end label

// Sunday comes first, to match dayOfWeek() % 7; the strings are built once, on first use.
const std::array<QString, 7> &weekdayShort()
{
    static const std::array<QString, 7> names{QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                                              QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                                              QStringLiteral("sáb")};
    return names;
}
} // namespace

HeatmapLegend::HeatmapLegend(QWidget *parent) : QWidget(parent)
{
    // Pointer events pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeatmapLegend::setState(qint64 top, std::optional<QDate> hovered, qint64 hoveredValue)
{
    if (top == m_top && hovered == m_hovered && hoveredValue == m_value)
        return;
    m_top = top;
    m_hovered = hovered;
    m_value = hoveredValue;
    update();
}

QString HeatmapLegend::label() const
{
    if (!m_hovered)
        return QStringLiteral("topo ≈ ") + formatStudyDuration(m_top) + QStringLiteral("/dia");
    // Sunday is 7 in Qt, so the remainder 0 picks «dom», while Monday's 1 picks «seg».
    const QString weekday = weekdayShort()[std::size_t(m_hovered->dayOfWeek() % 7)];
    const QString value = m_value < 1 ? QStringLiteral("sem foco") : formatStudyDuration(m_value);
    return weekday + QStringLiteral(", ") + fmtDayMonth(*m_hovered) + QStringLiteral(": ") + value;
}

// One value from inside each colour step, clear of the limits at 0.25, 0.5 and 0.8: a top of 3600
// gives 0, 720, 1440, 2520 and 3600.
QList<qint64> HeatmapLegend::swatchValues(qint64 top)
{
    const auto share = [top](double f) { return qint64(std::round(f * double(top))); };
    return {0, share(0.2), share(0.4), share(0.7), top};
}

// Measures the semi-bold font whether or not a day is hovered, so the height does not change as
// the pointer moves.
int HeatmapLegend::legendHeight() const
{
    const Responsive r(this);
    const QFontMetricsF metrics(ui::font(ui::TextStyle{r.text(kHeatmapLegendText), ui::FontWeight::SemiBold}));
    return int(std::ceil(std::max(metrics.height(), kSwatch)));
}

QSize HeatmapLegend::sizeHint() const
{
    return {0, legendHeight()};
}

/*
    menos 6s ■3■3■3■3■3 3s mais  ─────── flexible ───────  topo ≈ 1h/dia
*/
void HeatmapLegend::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    const QFont plain = ui::font(ui::TextStyle{r.text(kHeatmapLegendText)});
    const QFontMetricsF metrics(plain);
    const qreal cy = height() / 2.0;
    // Centres the text's ascent and descent around the middle line on which the swatches sit too.
    const qreal baseline = cy + (metrics.ascent() - metrics.descent()) / 2;

    p.setFont(plain);
    p.setPen(ui::color::TextMuted.color());
    qreal x = 0;
    const QString less = QStringLiteral("menos");
    p.drawText(QPointF(x, baseline), less);
    x += metrics.horizontalAdvance(less) + r.space(kAfterLess);
    p.setPen(Qt::NoPen);
    for (qint64 v : swatchValues(m_top)) {
        p.setBrush(heatmapStepColor(v, m_top).color());
        p.drawRoundedRect(QRectF(x, cy - kSwatch / 2, kSwatch, kSwatch), kSwatchCorner, kSwatchCorner);
        x += kSwatch + kSwatchGap;
    }
    // Comes on top of the gap already added after the last swatch.
    x += r.space(kBeforeMore);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QPointF(x, baseline), QStringLiteral("mais"));
    const qreal keyEnd = x + metrics.horizontalAdvance(QStringLiteral("mais"));

    const QFont labelFont = m_hovered ? ui::font(ui::TextStyle{r.text(kHeatmapLegendText), ui::FontWeight::SemiBold}) : plain;
    const QFontMetricsF labelMetrics(labelFont);
    // The key is drawn in full and the label gets what is left, shortened with an ellipsis; in a
    // very narrow widget this goes negative and is raised to 0 below.
    const qreal room = width() - keyEnd - kHeatmapLegendLabelGap;
    const QString text = labelMetrics.elidedText(label(), Qt::ElideRight, std::max<qreal>(0, room));
    p.setFont(labelFont);
    p.setPen(m_hovered ? ui::color::TextBody.color() : ui::color::TextMuted.color());
    // Right-aligned by the width of the elided text, measured in the same font that draws it.
    p.drawText(QPointF(width() - labelMetrics.horizontalAdvance(text), baseline), text);
}

} // namespace kelvra

#include "moc_heatmap_legend.cpp"
