/*
 * Paints one palette result by hand and reports pointer movement, leaving the choice of the
 * selected row to its owner. A mouse move on an unselected row emits hoverEntered; the owner
 * answers through setSelected, which updates the accessible state and starts the fill animation
 * that repaints the row. sizeHint and paintEvent use the same fonts and paddings, so a change to
 * one must be carried to the other.
 */
#include "core/widgets/palette_row.h"

#include "core/theme/app_theme.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QMouseEvent>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr int kRowPadH = ui::space::Px10;
constexpr int kRowPadV = 9;
constexpr qreal kRowRadius = ui::radius::Px10;
constexpr int kRowIconBox = ui::space::Px32;
constexpr qreal kIconRadius = 9;
constexpr qreal kRowIconSize = ui::space::Px16;
constexpr int kRowGap = ui::space::Gap;
constexpr qreal kTrailingSize = 15;
constexpr char32_t kTrailingGlyph = 0xE0A1; // corner-down-left: Enter opens it
constexpr ui::TextStyle kRowTitle{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kSubtitle{12, ui::FontWeight::Regular};
constexpr auto kRowFillChange = std::chrono::milliseconds(90);

//  ┌──────────────────────────────────────────────────────────┐
//  │ 10 ┌────┐ 12  Title (14, 600, white)               ⏎ 10 │  9 above and below
//  │    │ ◆  │     Subtitle (12, muted)                       │
//  │    └────┘ 32×32, radius 9, accent wash                   │
//  └──────────────────────────────────────────────────────────┘
} // namespace

PaletteRow::PaletteRow(PaletteItem item, QWidget *parent) : TapTarget(parent), m_item(std::move(item))
{
    setAccessibleName(m_item.title);
    setAccessibleDescription(m_item.subtitle);
    ui::setAccessibleRole(this, QAccessible::ListItem);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without tracking, move events arrive only while a button is held, and hovering would not be
    // noticed.
    setMouseTracking(true);
}

void PaletteRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    // m_selected has already switched, so the arrow appears or goes at once while the fill fades
    // over 90 ms.
    m_fill.animateTo([this] { update(); }, selected ? 1 : 0, kRowFillChange);
}

void PaletteRow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // The signal repeats on each move until the owner selects the row, so a receiver must accept
    // it more than once.
    if (!m_selected)
        Q_EMIT hoverEntered();
}

QSize PaletteRow::sizeHint() const
{
    const qreal title = QFontMetricsF(ui::font(kRowTitle)).height();
    const qreal subtitle = m_item.subtitle.isEmpty() ? 0 : QFontMetricsF(ui::font(kSubtitle)).height();
    // The taller of icon box and text sets the height: with 30 px of text the 32 px box wins,
    // giving 2 * 9 + 32 = 50. The width leaves the title out, since paintEvent elides it.
    const int text = int(std::ceil(title + subtitle));
    return {kRowPadH * 2 + kRowIconBox + kRowGap, 2 * kRowPadV + std::max(kRowIconBox, text)};
}

void PaletteRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_fill.value() > 0) {
        QColor fill = ui::color::Hairline;
        // The animated value becomes the fill's opacity, so 0.5 paints it half transparent; at
        // zero the fill is skipped.
        fill.setAlphaF(float(m_fill.value()));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kRowRadius, kRowRadius);
        p.fillPath(path, fill);
    }

    const QRectF box(kRowPadH, (height() - kRowIconBox) / 2.0, kRowIconBox, kRowIconBox);
    QPainterPath boxPath;
    boxPath.addRoundedRect(box, kIconRadius, kIconRadius);
    p.fillPath(boxPath, AppTheme::toolWash(m_item.accent));
    ui::IconGlyph{m_item.glyph, kRowIconSize, m_item.accent}.paint(p, box);

    // The right limit of the text. The arrow moves it inwards, so a long title is elided earlier
    // on the selected row.
    qreal right = width() - kRowPadH;
    if (m_selected) {
        const QRectF arrow(right - kTrailingSize, (height() - kTrailingSize) / 2.0, kTrailingSize, kTrailingSize);
        ui::IconGlyph{kTrailingGlyph, kTrailingSize, ui::color::TextMuted}.paint(p, arrow);
        right = arrow.left() - kRowGap;
    }
    const qreal left = box.right() + kRowGap;
    // Stops at zero when the row is too narrow for icon and arrow, so the text rectangles never
    // get a negative width.
    const qreal textWidth = std::max<qreal>(0, right - left);
    const QFont titleFont = ui::font(kRowTitle);
    const QFont subtitleFont = ui::font(kSubtitle);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    // Title and subtitle are centred as one block; without a subtitle the title alone sits in the
    // middle.
    const qreal block = titleMetrics.height() + (m_item.subtitle.isEmpty() ? 0 : subtitleMetrics.height());
    qreal y = (height() - block) / 2.0;
    p.setFont(titleFont);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(left, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(m_item.title, Qt::ElideRight, textWidth));
    if (!m_item.subtitle.isEmpty()) {
        y += titleMetrics.height();
        p.setFont(subtitleFont);
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(left, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   subtitleMetrics.elidedText(m_item.subtitle, Qt::ElideRight, textWidth));
    }
}

} // namespace kelvra

#include "moc_palette_row.cpp"
