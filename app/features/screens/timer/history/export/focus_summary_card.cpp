/*
 * Paints a focus summary as one card, from the brand line at the top to a footer with the creation
 * time. The constructor turns the export data into ready texts, stat boxes, bar values and
 * activities, and painting works from those alone. The paint handler runs the sections from top to
 * bottom: header, stats and bars each return the y where they ended, and the next section starts a
 * gap below it. The footer is tied to the bottom edge instead, so the chart and the activity list
 * share whatever height is left between.
 */
#include "features/screens/timer/history/export/focus_summary_card.h"

#include "platform/async/clock.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace kelvra {

namespace {
constexpr qreal kCardMargin = ui::space::Px24;
constexpr qreal kCardTop = 22;
constexpr qreal kBrandGap = ui::space::Px14;
constexpr qreal kBadgeHeight = 30;
constexpr qreal kBadgeIcon = 14;
constexpr qreal kBadgePadding = ui::space::Px10;
constexpr qreal kStatHeight = 78;
constexpr qreal kStatGap = ui::space::Px10;
constexpr qreal kCardSectionGap = ui::space::Px16;
constexpr qreal kSectionBar = 3;
constexpr qreal kSectionBarHeight = 13;
constexpr qreal kBarGapShare = 0.25; // of each bar's slot
constexpr qreal kActivityRow = 26;
constexpr qreal kActivityTrack = 6;
constexpr qreal kFooterHeight = 40;
constexpr qreal kChartShare = 0.55; // of the height left for the two blocks
constexpr qreal kStatFill = 0.14;
constexpr qreal kStatBorder = 0.28;
constexpr qreal kPeriodBadgeFill = 0.14;
constexpr qreal kBadgeBorder = 0.4;
constexpr qreal kRuleAlpha = 0.2;
constexpr qreal kMiddleStop = 0.5;
constexpr qreal kBrandAlpha = 0.6;
constexpr qreal kHeaderRuleStart = 0.6;
constexpr qreal kHeaderRuleMiddle = 0.3;
constexpr qreal kValueAlpha = 0.95;
constexpr qreal kChartBackdropAlpha = 0.5;

// The three background stops are fully opaque; the card's opaque-paint attribute depends on that.
constexpr ui::Rgba kCardTopColour{0xFF0A0A16};
constexpr ui::Rgba kCardMiddleColour{0xFF100C1C};
constexpr ui::Rgba kCardBottomColour{0xFF0C1018};
constexpr ui::Rgba kSummaryPurple{0xFF9B59D0};
constexpr ui::Rgba kSummaryTeal{0xFF00C9A7};
constexpr ui::Rgba kHandleColour{0xFF6B6B8A};
constexpr ui::Rgba kLabelColour{0xFF7A7A9A};
constexpr ui::Rgba kSectionColour{0xFFD0D0E8};
constexpr ui::Rgba kFooterWord{0xFF5A5A7A};
constexpr ui::Rgba kFooterTime{0xFF3A3A55};
// Activities take these colours by position and start over after the fourth, so the fifth is gold
// again.
constexpr std::array<ui::Rgba, 4> kActivityColours{ui::color::Gold, kSummaryPurple, kSummaryTeal, ui::color::Info};

constexpr ui::TextStyle kBrandStyle{10, ui::FontWeight::Bold, 2.5};
constexpr ui::TextStyle kCardTitleStyle{26, ui::FontWeight::ExtraBold, -0.5};
constexpr ui::TextStyle kHandleStyle{13, ui::FontWeight::Medium};
constexpr ui::TextStyle kPeriodBadgeStyle{12, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kStatLabelStyle{11, ui::FontWeight::Medium};
constexpr ui::TextStyle kStatValueStyle{22, ui::FontWeight::ExtraBold};
constexpr ui::TextStyle kSectionStyle{13, ui::FontWeight::Bold};
constexpr ui::TextStyle kActivityStyle{12, ui::FontWeight::Medium};
constexpr ui::TextStyle kFooterWordStyle{11, ui::FontWeight::Bold, 1.5};
constexpr ui::TextStyle kFooterTimeStyle{9, ui::FontWeight::Regular};

// The minutes the period's chart is drawn from, in order.
QList<int> chartMinutes(const ExportData &data)
{
    // Only the values are kept, so a bar's place comes from its position in the list. A chart type
    // outside these cases gives an empty list, which is painted as a backdrop without bars.
    switch (data.selection.chartType()) {
    case ExportChartType::hourly: return data.minutesByHour.values();
    case ExportChartType::dailyBars:
    case ExportChartType::lineTrend: return data.dailyMinutes.values();
    case ExportChartType::monthlyBars: return data.monthlyMinutes.values();
    }
    return {};
}

void paintSectionTitle(QPainter &p, qreal left, qreal top, qreal width, const QString &title)
{
    QLinearGradient bar(0, top, 0, top + kSectionBarHeight);
    bar.setColorAt(0, kSummaryPurple.color());
    bar.setColorAt(1, ui::color::Gold.color());
    p.setPen(Qt::NoPen);
    p.setBrush(bar);
    p.drawRoundedRect(QRectF(left, top, kSectionBar, kSectionBarHeight), kSectionBar / 2, kSectionBar / 2);
    p.setFont(ui::font(kSectionStyle));
    p.setPen(kSectionColour.color());
    // The text box reaches equally far above and below the small bar, so the vertically centred
    // title sits level with the bar's middle.
    p.drawText(QRectF(left + ui::space::Px8, top - ui::space::Px4, width, kSectionBarHeight + ui::space::Px8),
               Qt::AlignLeft | Qt::AlignVCenter, title);
}
} // namespace

// A missing or empty name falls back to a general title. The time stamp is taken here and not
// while painting, so repainting the card does not change it.
FocusSummaryCard::FocusSummaryCard(const ExportData &data, QWidget *parent)
    : QWidget(parent),
      m_title(data.name && !data.name->isEmpty() ? *data.name : QStringLiteral("Meu Progresso")),
      m_periodLabel(data.selection.label()), m_periodIcon(data.selection.icon()),
      m_chartTitle(data.selection.chartTitle()), m_bars(chartMinutes(data)), m_activities(data.stats.byActivity),
      m_generatedAt(Clock::now().toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")))
{
    // Tells Qt not to clear the background first, so the paint handler has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A handle gets exactly one leading @ here: "ana" becomes "@ana" and "@ana" stays as it is.
    // Without a username it stays empty and the header leaves out its line.
    if (data.username && !data.username->isEmpty())
        m_handle = data.username->startsWith(QLatin1Char('@')) ? *data.username : QLatin1Char('@') + *data.username;
    m_stats.append({QStringLiteral("Tempo Total"), data.stats.totalTimeFormatted(), ui::color::Gold.color()});
    m_stats.append({QStringLiteral("Sessões"), QString::number(data.stats.totalSessions), kSummaryPurple.color()});
    // Active days are shown only for ranges longer than a week: 7 days give two boxes, 8 days give
    // three.
    if (data.selection.daysInRange() > 7)
        m_stats.append({QStringLiteral("Dias Ativos"), QString::number(data.stats.uniqueDays), kSummaryTeal.color()});
}

void FocusSummaryCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, width(), height());
    bg.setColorAt(0, kCardTopColour.color());
    bg.setColorAt(kMiddleStop, kCardMiddleColour.color());
    bg.setColorAt(1, kCardBottomColour.color());
    // Filling the whole rectangle first keeps the promise made by the opaque-paint attribute.
    p.fillRect(rect(), bg);

    qreal top = paintHeader(p, kCardTop);
    top = paintStats(p, top + kCardSectionGap);
    // The height from the start of the chart block down to the footer. With 400 px the chart block
    // gets 220, and the other 180 hold the next gap and the activities.
    const qreal remaining = height() - kFooterHeight - kCardSectionGap - top;
    top = paintBars(p, top + kCardSectionGap, remaining * kChartShare);
    paintActivities(p, top + kCardSectionGap);
    paintFooter(p);
}

qreal FocusSummaryCard::paintHeader(QPainter &p, qreal top) const
{
    const qreal inner = width() - 2 * kCardMargin;
    p.setFont(ui::font(kBrandStyle));
    p.setPen(ui::color::TextBody.withAlpha(kBrandAlpha).color());
    const QFontMetricsF brand(p.font());
    // Drawing at a point places the baseline there, so the ascent is added to make the text start
    // at top.
    p.drawText(QPointF(kCardMargin, top + brand.ascent()), QStringLiteral("KELVRA"));
    top += brand.height() + kBrandGap;

    p.setFont(ui::font(kPeriodBadgeStyle));
    const QFontMetricsF badgeMetrics(p.font());
    // The three paddings stand left of the icon, between icon and label, and right of the label.
    // With a 60 px label and paddings of 10 the badge is 60 + 14 + 30 = 104 px wide.
    const qreal badgeWidth = badgeMetrics.horizontalAdvance(m_periodLabel) + kBadgeIcon + 3 * kBadgePadding;
    // The badge is placed from the right edge and measured before the title, because the title may
    // only use the width it leaves over.
    const QRectF badge(kCardMargin + inner - badgeWidth, top, badgeWidth, kBadgeHeight);
    p.setPen(QPen(ui::color::Gold.withAlpha(kBadgeBorder).color(), ui::space::Hairline));
    p.setBrush(ui::color::Gold.withAlpha(kPeriodBadgeFill).color());
    p.drawRoundedRect(badge, ui::radius::Px10, ui::radius::Px10);
    ui::IconGlyph{m_periodIcon, kBadgeIcon, ui::color::Gold.color()}.paint(
        p, QRectF(badge.left() + kBadgePadding, badge.top(), kBadgeIcon, badge.height()));
    p.setPen(ui::color::Gold.color());
    p.drawText(badge.adjusted(kBadgeIcon + 2 * kBadgePadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_periodLabel);

    p.setFont(ui::font(kCardTitleStyle));
    const QFontMetricsF titleMetrics(p.font());
    const qreal titleWidth = inner - badgeWidth - kBadgePadding;
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QPointF(kCardMargin, top + titleMetrics.ascent()),
               titleMetrics.elidedText(m_title, Qt::ElideRight, titleWidth));
    // Only the title and the handle move top on; the badge stands beside them and adds no height.
    top += titleMetrics.height();
    if (!m_handle.isEmpty()) {
        p.setFont(ui::font(kHandleStyle));
        const QFontMetricsF handle(p.font());
        p.setPen(kHandleColour.color());
        p.drawText(QPointF(kCardMargin, top + handle.ascent()), handle.elidedText(m_handle, Qt::ElideRight, titleWidth));
        top += handle.height();
    }
    top += kCardSectionGap;
    QLinearGradient rule(kCardMargin, 0, kCardMargin + inner, 0);
    rule.setColorAt(0, kSummaryPurple.withAlpha(kHeaderRuleStart).color());
    rule.setColorAt(kMiddleStop, ui::color::Gold.withAlpha(kHeaderRuleMiddle).color());
    // The last stop is transparent, so the line fades out towards the right edge.
    rule.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(kCardMargin, top, inner, ui::space::Hairline), rule);
    return top + ui::space::Hairline;
}

qreal FocusSummaryCard::paintStats(QPainter &p, qreal top) const
{
    const qreal inner = width() - 2 * kCardMargin;
    const auto count = qreal(m_stats.size());
    // The boxes share the width left after the gaps: 320 px with three boxes and gaps of 10 gives
    // 100 px each. The constructor adds at least two stats, so count is not zero.
    const qreal w = (inner - (count - 1) * kStatGap) / count;
    for (qsizetype i = 0; i < m_stats.size(); ++i) {
        const Stat &stat = m_stats[i];
        const QRectF box(kCardMargin + qreal(i) * (w + kStatGap), top, w, kStatHeight);
        // Fill and border are copies of the accent with lower opacity, 14% and 28%; the stat
        // itself stays unchanged.
        QColor fill = stat.accent;
        fill.setAlphaF(float(kStatFill));
        QColor border = stat.accent;
        border.setAlphaF(float(kStatBorder));
        p.setPen(QPen(border, ui::space::Hairline));
        p.setBrush(fill);
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        const QRectF text = box.adjusted(ui::space::Px12, ui::space::Px12, -ui::space::Px12, -ui::space::Px12);
        p.setFont(ui::font(kStatLabelStyle));
        p.setPen(kLabelColour.color());
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop, stat.label);
        // A long value is scaled down to the box, never wrapped.
        QFont valueFont = ui::font(kStatValueStyle);
        const qreal natural = QFontMetricsF(valueFont).horizontalAdvance(stat.value);
        // The size shrinks by the ratio of room to need: a value 120 px wide in an 80 px box goes
        // from 22 to 14 px. Rounding down keeps it from growing past the box, and the minimum of 1
        // is there because Qt rejects a pixel size of 0 or less.
        if (natural > text.width())
            valueFont.setPixelSize(std::max(1, int(kStatValueStyle.px * text.width() / natural)));
        p.setFont(valueFont);
        p.setPen(ui::color::TextPrimary.withAlpha(kValueAlpha).color());
        p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, stat.value);
    }
    return top + kStatHeight;
}

qreal FocusSummaryCard::paintBars(QPainter &p, qreal top, qreal height) const
{
    paintSectionTitle(p, kCardMargin, top, width() - 2 * kCardMargin, m_chartTitle);
    const qreal chartTop = top + kSectionBarHeight + ui::space::Px10;
    // The given height includes the section title, so the area normally ends at top + height. When
    // the title alone needs more than that, the area is clamped to zero height instead of going
    // negative.
    const QRectF area(kCardMargin, chartTop, width() - 2 * kCardMargin, std::max<qreal>(0, height - (chartTop - top)));
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Hairline.withAlpha(kChartBackdropAlpha).color());
    p.drawRoundedRect(area, ui::radius::Card, ui::radius::Card);
    // The largest value sets the scale. When the list is empty or holds only zeros, the bars are
    // skipped, which also avoids dividing by zero below.
    const int most = m_bars.isEmpty() ? 0 : *std::max_element(m_bars.cbegin(), m_bars.cend());
    if (most > 0) {
        const QRectF plot = area.adjusted(ui::space::Px10, ui::space::Px10, -ui::space::Px10, -ui::space::Px10);
        // Each value gets an equal slot and its bar takes 75% of it, centred. Twelve bars on 240
        // px have slots of 20, bars of 15 and 2.5 px free on either side.
        const qreal slot = plot.width() / qreal(m_bars.size());
        const qreal barWidth = slot * (1 - kBarGapShare);
        // The gradient spans the whole plot and not the single bar, so only tall bars reach the
        // gold at the top while short ones stay near purple.
        QLinearGradient fill(0, plot.top(), 0, plot.bottom());
        fill.setColorAt(0, ui::color::Gold.color());
        fill.setColorAt(1, kSummaryPurple.color());
        p.setBrush(fill);
        for (qsizetype i = 0; i < m_bars.size(); ++i) {
            const qreal h = plot.height() * qreal(m_bars[i]) / qreal(most);
            // Half the bar width caps the corner radius, so thin bars do not get corners wider
            // than themselves.
            const qreal r = std::min(barWidth / 2, ui::radius::Px4);
            p.drawRoundedRect(QRectF(plot.left() + qreal(i) * slot + (slot - barWidth) / 2, plot.bottom() - h, barWidth, h), r, r);
        }
    }
    return area.bottom();
}

void FocusSummaryCard::paintActivities(QPainter &p, qreal top) const
{
    paintSectionTitle(p, kCardMargin, top, width() - 2 * kCardMargin, QStringLiteral("Distribuição por Atividade"));
    qreal y = top + kSectionBarHeight + ui::space::Px10;
    // The total covers activities that may not fit on the card as well, so a bar shows the share
    // of all minutes and not of the visible rows.
    int total = 0;
    for (const auto &[key, minutes] : m_activities)
        total += minutes;
    const qreal inner = width() - 2 * kCardMargin;
    p.setFont(ui::font(kActivityStyle));
    // The lowest y at which a row still ends above the footer. On a card 640 px high that is 574:
    // the row ends at 600, where the footer begins. Later activities are left out.
    const qreal limit = height() - kFooterHeight - kActivityRow;
    for (qsizetype i = 0; i < m_activities.size() && y <= limit; ++i) {
        const auto &[key, minutes] = m_activities[i];
        const QColor colour = kActivityColours[size_t(i) % kActivityColours.size()].color();
        // Set again for each row, because drawing the track switches the pen off and text is drawn
        // with the pen.
        p.setPen(kSectionColour.color());
        p.drawText(QRectF(kCardMargin, y, inner, kActivityRow - kActivityTrack), Qt::AlignLeft | Qt::AlignVCenter, key);
        p.drawText(QRectF(kCardMargin, y, inner, kActivityRow - kActivityTrack), Qt::AlignRight | Qt::AlignVCenter,
                   HistoryStats::formatMinutes(minutes));
        // The text takes the upper 20 px of the 26 px row and the 3 px track lies right under it,
        // from y + 20 to y + 23.
        const QRectF track(kCardMargin, y + kActivityRow - kActivityTrack, inner, kActivityTrack / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        // With no minutes at all the empty track remains and the division is skipped. Otherwise 90
        // of 120 minutes fill 75% of the track.
        if (total > 0) {
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * minutes / total, track.height())),
                              track.height() / 2, track.height() / 2);
        }
        y += kActivityRow + ui::space::Px4;
    }
}

void FocusSummaryCard::paintFooter(QPainter &p) const
{
    // Measured from the bottom with the same height that the chart split and the row limit set
    // aside, so these three must keep using one constant.
    const qreal top = height() - kFooterHeight;
    p.fillRect(QRectF(0, top, width(), ui::space::Hairline), kSummaryPurple.withAlpha(kRuleAlpha).color());
    const QRectF strip(kCardMargin, top, width() - 2 * kCardMargin, kFooterHeight);
    p.setFont(ui::font(kFooterWordStyle));
    p.setPen(kFooterWord.color());
    p.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvra"));
    p.setFont(ui::font(kFooterTimeStyle));
    p.setPen(kFooterTime.color());
    p.drawText(strip, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Gerado em ") + m_generatedAt);
}

} // namespace kelvra

#include "moc_focus_summary_card.cpp"
