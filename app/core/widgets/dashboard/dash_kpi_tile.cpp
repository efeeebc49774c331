/*
 * Draws one key figure as a tinted tile: icon and label, a counting value, an optional row with
 * delta and caption, and an optional spark line. metrics supplies the row sizes for size queries,
 * layout and painting alike, so they agree at every scale. The value is a child widget placed by
 * resizeEvent; everything else is painted by the tile from text blocks laid out there. Pointer
 * entry and exit drive m_hover, which strengthens fill and border.
 */
#include "core/widgets/dashboard/dash_kpi_tile.h"

#include "core/utils/responsive.h"
#include "core/widgets/count_up_text.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/spark_area_chart.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
// Values marked × s go through Responsive::space and those marked icon() through Responsive::icon;
// the text sizes go through Responsive::text.
constexpr qreal kDashKpiTilePadding = 14;      // × s
constexpr qreal kDashKpiTileCorner = ui::radius::Px16;
constexpr qreal kDashKpiTileIcon = 15;         // icon()
constexpr qreal kLabelGap = 7;      // × s
constexpr qreal kDashKpiTileLabelText = 11;
constexpr qreal kAfterLabel = 9;    // × s
constexpr qreal kValueText = 24;
constexpr qreal kValueLineHeight = 1.05;
constexpr qreal kBeforeDelta = 5;   // × s
constexpr qreal kDeltaIcon = 12;    // icon()
constexpr qreal kDeltaGap = 3;      // × s
constexpr qreal kDeltaText = 11;
constexpr qreal kBeforeCaption = 6; // × s
constexpr qreal kCaptionText = 10;
constexpr qreal kBeforeSpark = 10;  // × s
// Used unscaled, both in the natural height and in the painted rectangle.
constexpr qreal kSparkHeight = 26;
constexpr qreal kSparkMarker = 5;
constexpr qreal kSparkAreaOpacity = 0.28;
constexpr qreal kFillRest = 0.1;
constexpr qreal kFillHover = 0.16;
constexpr qreal kBorderRest = 0.22;
constexpr qreal kBorderHover = 0.5;
constexpr auto kDashKpiTileHoverDuration = 180ms;

QString defaultFormat(double v)
{
    // Rounds to a whole number, halves away from zero: 12.5 shows as 13.
    return QString::number(qint64(std::round(v)));
}
} // namespace

DashKpiTile::DashKpiTile(DashKpi kpi, bool hoverable, QWidget *parent)
    : QWidget(parent), m_kpi(std::move(kpi)), m_hoverable(hoverable)
{
    // Filled in before the value widget is built, because that receives the formatter.
    if (!m_kpi.formatter)
        m_kpi.formatter = defaultFormat;
    m_delta = DeltaStyle::of(m_kpi.delta, m_kpi.higherIsBetter);
    m_label.setText(m_kpi.label);
    // One line each, which is what lets naturalHeight ignore the width.
    m_label.setMaxLines(1);
    m_deltaText.setMaxLines(1);
    m_caption.setMaxLines(1);
    m_deltaText.setText(m_delta ? m_delta->text : QString());
    m_caption.setText(m_kpi.caption);
    m_value = new CountUpText(m_kpi.value, {kValueText, ui::FontWeight::Bold, 0, kValueLineHeight},
                              ui::color::TextPrimary, m_kpi.formatter, this);
    // Pointer events over the number go to the tile instead.
    m_value->setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_kpi.label);
}

// Replaces the figure in place, keeping the value widget and the hover state. The formatter given
// to the value widget at construction is not handed over again here.
void DashKpiTile::setKpi(DashKpi kpi)
{
    if (!kpi.formatter)
        kpi.formatter = defaultFormat;
    m_kpi = std::move(kpi);
    m_delta = DeltaStyle::of(m_kpi.delta, m_kpi.higherIsBetter);
    m_label.setText(m_kpi.label);
    m_deltaText.setText(m_delta ? m_delta->text : QString());
    m_caption.setText(m_kpi.caption);
    m_value->setValue(m_kpi.value);
    setAccessibleName(m_kpi.label);
    // A delta, caption or spark that appears or goes changes the natural height, so the size hints
    // are announced as stale.
    updateGeometry();
    // Lays the new texts out at the current size, since Qt sends no resize event when the size
    // stays the same. The handler ignores its argument, so null is fine.
    resizeEvent(nullptr);
    update();
}

DashKpiTile::Metrics DashKpiTile::metrics() const
{
    const Responsive r(this);
    const QFontMetricsF label(ui::font(ui::TextStyle{r.text(kDashKpiTileLabelText), ui::FontWeight::Medium}));
    const QFontMetricsF delta(ui::font(ui::TextStyle{r.text(kDeltaText), ui::FontWeight::SemiBold}));
    const QFontMetricsF caption(ui::font(ui::TextStyle{r.text(kCaptionText)}));
    const qreal valuePx = r.text(kValueText);
    const QFontMetricsF value(ui::font(ui::TextStyle{valuePx, ui::FontWeight::Bold}));
    Metrics m{};
    m.pad = r.space(kDashKpiTilePadding);
    m.icon = r.icon(kDashKpiTileIcon);
    m.labelRow = std::max(m.icon, label.height());
    m.labelGap = r.space(kLabelGap);
    m.afterLabel = r.space(kAfterLabel);
    // The larger of the styled line and the font's own height: 24 px text gives 24 × 1.05 = 25.2,
    // and a font height of 29 would win.
    m.valueLine = std::max(valuePx * kValueLineHeight, value.height());
    m.beforeDelta = r.space(kBeforeDelta);
    m.deltaIcon = r.icon(kDeltaIcon);
    // Delta and caption share this row, so it fits the tallest of icon and both texts, whichever
    // of them is shown.
    m.deltaRow = std::max({m.deltaIcon, delta.height(), caption.height()});
    m.deltaGap = r.space(kDeltaGap);
    m.beforeCaption = r.space(kBeforeCaption);
    m.beforeSpark = r.space(kBeforeSpark);
    return m;
}

int DashKpiTile::naturalHeight(int) const
{
    const Metrics m = metrics();
    qreal h = 2 * m.pad + m.labelRow + m.afterLabel + m.valueLine;
    if (hasDeltaRow())
        h += m.beforeDelta + m.deltaRow;
    if (hasSpark())
        h += m.beforeSpark + kSparkHeight;
    return int(std::ceil(h));
}

QSize DashKpiTile::sizeHint() const
{
    return {200, naturalHeight(200)};
}

void DashKpiTile::restyle()
{
    const Responsive r(this);
    m_label.setStyle({r.text(kDashKpiTileLabelText), ui::FontWeight::Medium});
    m_deltaText.setStyle({r.text(kDeltaText), ui::FontWeight::SemiBold});
    m_caption.setStyle({r.text(kCaptionText)});
    m_value->setStyle({r.text(kValueText), ui::FontWeight::Bold, 0, kValueLineHeight});
}

void DashKpiTile::resizeEvent(QResizeEvent *)
{
    // Styles come first, because the layouts below and captionX measure text with them.
    restyle();
    const Metrics m = metrics();
    const qreal inner = std::max<qreal>(0, width() - 2 * m.pad);
    m_label.layout(std::max<qreal>(0, inner - m.icon - m.labelGap));
    const qreal y = m.pad + m.labelRow + m.afterLabel;
    m_value->setGeometry(int(m.pad), int(std::round(y)), int(inner), int(std::ceil(m.valueLine)));
    m_deltaText.layout(inner);
    // captionX counts from the tile's edge but inner from the padding, so the padding is added
    // back. In a tile 200 wide with padding 14, inner is 172; a caption at 70 gets 116 and ends at
    // 186, the right padding.
    m_caption.layout(std::max<qreal>(0, inner - captionX() + m.pad));
}

qreal DashKpiTile::captionX() const
{
    const Metrics m = metrics();
    if (!m_delta)
        return m.pad;
    // Follows the delta's actual text width: 14 + 12 + 3 + 30 + 6 puts the caption at 65. Layout
    // and painting both ask here, so the width reserved and the place drawn match.
    return m.pad + m.deltaIcon + m.deltaGap + m_deltaText.naturalWidth() + m.beforeCaption;
}

QRectF DashKpiTile::sparkRect() const
{
    if (!hasSpark())
        return {};
    const Metrics m = metrics();
    // Counted from the top, so in a tile stretched beyond its natural height the spark stays under
    // the text and the spare room falls below it.
    qreal y = m.pad + m.labelRow + m.afterLabel + m.valueLine;
    if (hasDeltaRow())
        y += m.beforeDelta + m.deltaRow;
    y += m.beforeSpark;
    return {m.pad, y, std::max<qreal>(0, width() - 2 * m.pad), kSparkHeight};
}

/*
    ╭──────────────────────────────╮  gradient: accent (0.10, hovered 0.16) → surface
    │ 14s [icon] 7s Label…         │
    │     9s                       │
    │ 1h 20m          (count-up)   │
    │     5s                       │
    │ [↗] 3s +12% 6s caption…      │  only with a delta or a caption
    │     10s                      │
    │ ╱╲_╱‾╲__╱●   26 high         │  only with two or more values
    ╰──────────────────────────────╯
*/
void DashKpiTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Metrics m = metrics();
    const qreal t = m_hoverable ? m_hover.value() : 0;
    const ui::Rgba accent{m_kpi.accent.rgba()};
    // A pen is centred on its path; half a hairline of inset keeps the whole border inside the
    // widget.
    const qreal half = ui::space::Hairline / 2.0;
    const QRectF frame = QRectF(rect()).adjusted(half, half, -half, -half);
    QLinearGradient fill(frame.topLeft(), frame.bottomRight());
    // Halfway through the hover the fill's alpha is 0.13 and the border's 0.36.
    fill.setColorAt(0, accent.withAlpha(ui::lerp(kFillRest, kFillHover, t)).color());
    fill.setColorAt(1, ui::color::Surface.color());
    p.setPen(QPen(accent.withAlpha(ui::lerp(kBorderRest, kBorderHover, t)).color(), ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(frame, kDashKpiTileCorner, kDashKpiTileCorner);

    qreal y = m.pad;
    ui::IconGlyph{m_kpi.icon, m.icon, m_kpi.accent}.paint(p, QRectF(m.pad, y + (m.labelRow - m.icon) / 2, m.icon, m.icon));
    m_label.paint(p, QPointF(m.pad + m.icon + m.labelGap, y + (m.labelRow - m_label.height()) / 2), ui::color::TextBody);
    // The value line is only skipped over here, as the child widget draws it.
    y += m.labelRow + m.afterLabel + m.valueLine;

    if (hasDeltaRow()) {
        y += m.beforeDelta;
        // A row with only a caption draws no icon or delta text, and captionX then starts the
        // caption at the padding.
        qreal x = m.pad;
        if (m_delta) {
            const QColor color = m_delta->color;
            ui::IconGlyph{m_delta->icon, m.deltaIcon, color}.paint(
                p, QRectF(x, y + (m.deltaRow - m.deltaIcon) / 2, m.deltaIcon, m.deltaIcon));
            x += m.deltaIcon + m.deltaGap;
            m_deltaText.paint(p, QPointF(x, y + (m.deltaRow - m_deltaText.height()) / 2), color);
        }
        if (!m_kpi.caption.isEmpty())
            m_caption.paint(p, QPointF(captionX(), y + (m.deltaRow - m_caption.height()) / 2), ui::color::TextMuted);
    }
    if (hasSpark()) {
        ui::SparkAreaStyle style;
        style.line = m_kpi.accent;
        style.area = accent.withAlpha(kSparkAreaOpacity).color();
        style.markerSize = kSparkMarker;
        style.markerFill = m_kpi.accent;
        style.markerBorder = m_kpi.accent;
        ui::SparkAreaChart::paint(p, sparkRect(), m_kpi.spark, style);
    }
}

void DashKpiTile::enterEvent(QEnterEvent *event)
{
    // The flag lets the animation start once per entry; a tile that is not hoverable leaves
    // m_hover untouched.
    if (m_hoverable && !m_hovered) {
        m_hovered = true;
        m_hover.animateTo([this] { update(); }, 1, kDashKpiTileHoverDuration, {.easing = QEasingCurve::OutCubic});
    }
    QWidget::enterEvent(event);
}

void DashKpiTile::leaveEvent(QEvent *event)
{
    if (m_hoverable && m_hovered) {
        m_hovered = false;
        m_hover.animateTo([this] { update(); }, 0, kDashKpiTileHoverDuration, {.easing = QEasingCurve::OutCubic});
    }
    QWidget::leaveEvent(event);
}

} // namespace kelvra

#include "moc_dash_kpi_tile.cpp"
