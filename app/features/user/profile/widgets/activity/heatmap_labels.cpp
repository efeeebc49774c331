/*
 * Paints the month names above the day grid and the colour key below it. The month row does its
 * work in setWeeks, which picks one label per week and fixes the widget's size, so painting only
 * walks the stored labels. The legend keeps just a gap and a text size; its sizeHint and its
 * paintEvent add up the same widths and must change together. Both widgets let mouse events
 * through to what lies beneath.
 */
#include "features/user/profile/widgets/activity/heatmap_labels.h"

#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/activity/heatmap_calendar.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
// Space left of the first week's box. The widget's width and the text positions both start from
// it.
constexpr int kMonthRowLead = HeatmapCalendar::kLabelColumn + HeatmapCalendar::kGap;
// The first step equals the painter's colour for a day without XP and the last is the plain
// accent, so a colour changed there has to be changed here too.
constexpr ui::Rgba kLegendSteps[] = {ui::Rgba{0xFF2A2A35}, ui::Rgba{0xFF3D1E50}, ui::Rgba{0xFF5C3478}, ui::Rgba{0xFF7B3FA0},
                                     ui::color::Accent};
constexpr qreal kLegendRadius = 3;
constexpr qreal kLegendAfterSquare = 3;

ProfileTextStyle legendText(qreal size)
{
    return {size, int(ui::FontWeight::Regular), ui::color::TextBody.color()};
}
} // namespace

HeatmapMonthRow::HeatmapMonthRow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeatmapMonthRow::setWeeks(const QList<QDate> &weeks, qreal step, qreal textSize)
{
    m_step = step;
    m_textSize = textSize;
    m_labels.clear();
    // Each week adds one entry, empty or not, because paintEvent uses the index as the column
    // number. Seven days can hold only one 1st, so the search stops there: a Monday on the 29th of
    // a 30-day month finds it at d = 2.
    for (const QDate &monday : weeks) {
        QString label;
        for (int d = 0; d < 7; ++d) {
            const QDate day = monday.addDays(d);
            if (day.day() == 1) {
                label = heatmapDateText(day, QStringLiteral("MMM"));
                break;
            }
        }
        m_labels << label;
    }
    // Rounded up so that a fractional step does not cut the last column: 52 weeks at step 17 after
    // a lead of 29 make 913.
    setFixedSize(int(std::ceil(kMonthRowLead + weeks.size() * step)), kHeight);
    update();
}

void HeatmapMonthRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ProfileTextStyle style{m_textSize, int(ui::FontWeight::SemiBold), ui::color::TextBody.color()};
    p.setFont(style.font());
    p.setPen(style.color);
    for (int i = 0; i < m_labels.size(); ++i)
        if (!m_labels[i].isEmpty())
            p.drawText(QRectF(kMonthRowLead + i * m_step, 0, width(), kHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       m_labels[i]);
}

ActivityHeatmapLegend::ActivityHeatmapLegend(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActivityHeatmapLegend::setScale(qreal gap, qreal textSize)
{
    m_gap = gap;
    m_textSize = textSize;
    // The size hint depends on both values, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ActivityHeatmapLegend::sizeHint() const
{
    const ProfileTextStyle style = legendText(m_textSize);
    // The 5 is the number of entries in kLegendSteps. The last square also has its 3 behind it, so
    // with a gap of 6 «Mais» starts 9 after that square.
    const qreal w = style.advance(QStringLiteral("Menos")) + m_gap + 5 * (HeatmapCalendar::kLegendSquare + kLegendAfterSquare) + m_gap
                    + style.advance(QStringLiteral("Mais"));
    return {int(std::ceil(w)), HeatmapCalendar::kLegendSquare};
}

// «Menos», gap, five squares each followed by 3, gap, «Mais», right-aligned.
void ActivityHeatmapLegend::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ProfileTextStyle style = legendText(m_textSize);
    p.setFont(style.font());
    const qreal sq = HeatmapCalendar::kLegendSquare;
    // Starting at the spare width aligns the row to the right. In a widget narrower than the hint
    // x is negative and the left end is cut.
    qreal x = width() - sizeHint().width();
    const qreal less = style.advance(QStringLiteral("Menos"));
    p.setPen(style.color);
    p.drawText(QRectF(x, 0, less + 1, sq), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Menos"));
    x += less + m_gap;
    p.setPen(Qt::NoPen);
    for (const ui::Rgba &c : kLegendSteps) {
        p.setBrush(c.color());
        p.drawRoundedRect(QRectF(x, 0, sq, sq), kLegendRadius, kLegendRadius);
        x += sq + kLegendAfterSquare;
    }
    x += m_gap;
    p.setPen(style.color);
    p.drawText(QRectF(x, 0, width() - x, sq), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mais"));
}

} // namespace kelvra

#include "moc_heatmap_labels.cpp"
