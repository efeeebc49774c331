/*
 * Paints a fixed-size story image of the study cycle. The constructor reduces the dashboard to
 * ready strings, at most fourteen week bars and three subjects, along with the scales they are
 * drawn against, so painting does no data selection. paintEvent then stacks the blocks from top to
 * bottom and shares the height left over between the two charts. The chart painters rely on it to
 * skip them when their lists are empty.
 */
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_story_card.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "core/export/export_charts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kStoryBlocksGlyph = 0xE1D0;   // list-checks
constexpr char32_t kStoryDaysGlyph = 0xE2B7;     // calendar-check
constexpr char32_t kStoryStreakGlyph = 0xE0D2;   // flame
constexpr qreal kHeroHeight = 96;
constexpr QRgb kStoryTrack = 0xFF2A2A42;
constexpr QRgb kStoryAxisInk = 0xFF808080;

QColor storyAlpha(QRgb rgb, qreal a)
{
    // A QColor built from a QRgb ignores the alpha byte and starts opaque, so the opacity comes
    // from the argument alone.
    QColor c(rgb);
    c.setAlphaF(float(a));
    return c;
}
} // namespace

CycleStoryCard::CycleStoryCard(StudyCycleDashboard d, DashboardRange range, std::optional<QString> name,
                               std::optional<QString> username, QWidget *parent)
    : QWidget(parent),
      m_header(name && !name->isEmpty() ? *name : QStringLiteral("Meu Ciclo de Estudos"), username.value_or(QString()), kPeriodIcon,
               dashboardRangeShortLabel(range))
{
    using namespace exportcard;
    // Tells Qt not to erase the widget first, which relies on the backdrop in paintEvent covering
    // the whole card.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Widget sizes are whole pixels, so the height of 711.11 is rounded up to 712; paintEvent lays
    // out from this real height.
    resize(int(kWidth), int(std::ceil(kHeight)));
    m_stats << ExportStatCard(kStoryBlocksGlyph, QStringLiteral("Blocos"), QString::number(d.summary.totals.blocksDone), QColor(kTeal))
            << ExportStatCard(kStoryDaysGlyph, QStringLiteral("Dias Ativos"), QString::number(d.summary.activeDays), QColor(kPurple))
            << ExportStatCard(kStoryStreakGlyph, QStringLiteral("Sequência"), QString::number(d.streak.current), QColor(kGold));
    m_heroValue = formatStudyDuration(d.summary.totals.investedSeconds);
    // Without an adherence value there is no goal to compare with, so the caption drops the
    // percentage.
    m_heroCaption = d.summary.adherence
                        ? QStringLiteral("estudados · ") + fmtPercent(d.summary.adherence) + QStringLiteral(" da meta")
                        : QStringLiteral("de estudo no ciclo");

    // Keeps the tail of the list: with 20 weeks it starts at index 6. The size test stops the
    // iterator from stepping before begin() on shorter lists.
    const auto firstWeek = d.weeks.size() > size_t(kMaxWeeks) ? d.weeks.end() - kMaxWeeks : d.weeks.begin();
    // Starting at half an hour keeps the axis above zero when there are no weeks or all are empty;
    // paintWeeks divides by it and steps its grid loop by a fraction of it.
    double most = 0.5;
    for (auto it = firstWeek; it != d.weeks.end(); ++it) {
        const double hours = double(it->investedSeconds) / 3600.0;
        most = std::max(most, hours);
        m_weeks << WeekBar{hours, it->isCurrent, fmtDayMonth(it->weekStart)};
    }
    // With 8 weeks the labels at 0, 3, 6 and 7 stay. Clearing waits until the list is complete
    // because the last index is not known earlier.
    for (qsizetype i = 0; i < m_weeks.size(); ++i)
        if (i % 3 != 0 && i != m_weeks.size() - 1)
            m_weeks[i].label.clear();
    // The extra 18 % is headroom: a longest week of 10 h gives an axis of 11.8 h, and its bar
    // fills about 85 % of the plot.
    m_axisTop = 1.18 * most;

    // Takes the leading entries in the order given, without sorting, so the ranking depends on the
    // dashboard's own order.
    m_subjects.assign(d.subjects.begin(), d.subjects.begin() + std::min<qsizetype>(kMaxSubjects, qsizetype(d.subjects.size())));
    if (!m_subjects.empty())
        m_reference = std::max<qint64>(1, m_subjects.front().investedSeconds);
}

double CycleStoryCard::subjectShare(const DashSubject &subject) const
{
    // With a first subject of 7200 s, one of 3600 s gives 0.5. The clamp keeps a later subject
    // with more time than the first from overrunning its track.
    return std::clamp(double(subject.investedSeconds) / double(m_reference), 0.0, 1.0);
}

void CycleStoryCard::paintEvent(QPaintEvent *)
{
    using namespace exportcard;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, width(), height());
    p.setClipRect(card);
    paintExportBackdrop(p, card);
    const qreal inner = card.width() - 2 * kMargin;
    m_header.paint(p, kMargin, kHeaderTop, inner);
    qreal top = kHeaderTop + m_header.height() + 16;
    paintHero(p, QRectF(kMargin, top, inner, kHeroHeight));
    top += kHeroHeight + 16;
    paintExportStatRow(p, m_stats, QRectF(kMargin, top, inner, ExportStatCard::kHeight));
    top += ExportStatCard::kHeight + 16;
    const qreal bottom = card.bottom() - ExportFooter::kHeight - 16;
    // Everything in the lower part that does not stretch: two titles with their 10 px gaps and the
    // 14 px between the charts.
    const qreal fixed = 2 * (ExportSectionTitle::kHeight + 10) + 14;
    // The rest is split 5 to 4, so 270 px left over gives 150 to the weeks and 120 to the
    // subjects. Too little room gives empty boxes and not negative ones.
    const qreal parts = std::max<qreal>(0, bottom - top - fixed) / 9;
    ExportSectionTitle(QStringLiteral("Horas por Semana")).paint(p, kMargin, top, inner);
    top += ExportSectionTitle::kHeight + 10;
    const QRectF weeksBox(kMargin, top, inner, 5 * parts);
    // paintWeeks divides the plot by the number of weeks, so an empty list must not reach it. The
    // title is drawn either way.
    if (!m_weeks.isEmpty())
        paintWeeks(p, weeksBox);
    top = weeksBox.bottom() + 14;
    ExportSectionTitle(QStringLiteral("Onde o Tempo Foi")).paint(p, kMargin, top, inner);
    top += ExportSectionTitle::kHeight + 10;
    const QRectF subjectsBox(kMargin, top, inner, 4 * parts);
    // paintSubjects computes size() - 1 on an unsigned count, which would wrap to a huge number
    // for an empty list.
    if (!m_subjects.empty())
        paintSubjects(p, subjectsBox);
    m_footer.paint(p, card);
}

void CycleStoryCard::paintHero(QPainter &p, const QRectF &box) const
{
    using exportcard::kPurple;
    p.setPen(Qt::NoPen);
    p.setBrush(storyAlpha(kPurple, 0.12));
    p.drawRoundedRect(box.adjusted(-2, 2, 2, 6), 16, 16);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, storyAlpha(kPurple, 0.24));
    fill.setColorAt(1, storyAlpha(kPurple, 0.06));
    // An opaque base goes between the shadow and the translucent gradient; without it the shadow
    // would show through the fill.
    p.setBrush(QColor(0xFF1C1C2E));
    p.drawRoundedRect(box, 14, 14);
    p.setBrush(fill);
    p.setPen(QPen(storyAlpha(kPurple, 0.32), 1));
    p.drawRoundedRect(box, 14, 14);
    const QFont valueFont = ui::font(ui::TextStyle{38, ui::FontWeight::ExtraBold, -0.5});
    const QFont captionFont = ui::font(ui::TextStyle{12, ui::FontWeight::Medium});
    const qreal vh = QFontMetricsF(valueFont).height(), ch = QFontMetricsF(captionFont).height();
    // Centres both lines as one block: heights of 46 and 14 in the 96 px box start 18 px below its
    // top.
    const qreal top = box.center().y() - (vh + ch) / 2;
    p.setFont(valueFont);
    p.setPen(Qt::white);
    p.drawText(QRectF(box.left(), top, box.width(), vh), Qt::AlignCenter, m_heroValue);
    p.setFont(captionFont);
    p.setPen(QColor(0xFFB8B8D0));
    p.drawText(QRectF(box.left(), top + vh, box.width(), ch), Qt::AlignCenter, m_heroCaption);
}

void CycleStoryCard::paintWeeks(QPainter &p, const QRectF &box) const
{
    using namespace exportcard;
    chartBoxDecoration(QColor(kPurple)).paint(p, box);
    // The additional 18 px at the bottom make room for the date labels, which are drawn below the
    // plot.
    const QRectF plot = box.adjusted(12, 14, -12, -12 - 18);
    const double top = m_axisTop;
    // The interval is half the longest week, so a 10 h week draws lines at 5 and 10 h; the next,
    // at 15, is beyond the 11.8 h axis.
    for (double v = gridInterval(); v <= top + 1e-9; v += gridInterval()) {
        const qreal y = plot.bottom() - plot.height() * v / top;
        p.setPen(chartGridLine());
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    const qreal slot = plot.width() / qreal(m_weeks.size());
    p.setFont(ui::font(ui::TextStyle{8, ui::FontWeight::Medium}));
    for (qsizetype i = 0; i < m_weeks.size(); ++i) {
        const WeekBar &w = m_weeks[i];
        // Each bar sits in the middle of its slot, so the first of several 24 px slots is centred
        // 12 px from the left.
        const qreal cx = plot.left() + slot * (qreal(i) + 0.5);
        const qreal h = plot.height() * std::min(1.0, w.hours / top);
        if (h > 0) {
            const QRectF bar(cx - 6, plot.bottom() - h, 12, h);
            QLinearGradient fill(0, bar.bottom(), 0, bar.top());
            fill.setColorAt(0, QColor(w.current ? 0xFFD4A200 : 0xFF7B3FB0));
            fill.setColorAt(1, QColor(w.current ? kGold : kPurple));
            QPainterPath path;
            // The corner radius shrinks with very short bars: one 2 px high gets radius 2, where 3
            // would start the curve below the base line.
            const qreal r = std::min<qreal>(3, h);
            path.moveTo(bar.bottomLeft());
            path.lineTo(bar.left(), bar.top() + r);
            path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
            path.lineTo(bar.right() - r, bar.top());
            path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
            path.lineTo(bar.bottomRight());
            path.closeSubpath();
            p.fillPath(path, fill);
        }
        if (!w.label.isEmpty()) {
            p.setPen(QColor(kStoryAxisInk));
            p.drawText(QRectF(cx - 22, plot.bottom() + 4, 44, 16), Qt::AlignHCenter | Qt::AlignTop, w.label);
        }
    }
}

void CycleStoryCard::paintSubjects(QPainter &p, const QRectF &box) const
{
    using exportcard::kTeal;
    chartBoxDecoration(QColor(kTeal)).paint(p, box);
    const QFont nameFont = ui::font(ui::TextStyle{12, ui::FontWeight::Medium});
    const QFont timeFont = ui::font(ui::TextStyle{12, ui::FontWeight::Bold});
    const QFontMetricsF nm(nameFont);
    const qreal rowH = nm.height();
    // Gaps lie between rows and not after the last: three rows of 15 px take 45 + 18 = 63 px,
    // centred in the box.
    const qreal total = qreal(m_subjects.size()) * rowH + qreal(m_subjects.size() - 1) * 9;
    qreal y = box.center().y() - total / 2;
    const QRectF inner = box.adjusted(14, 0, -14, 0);
    const qreal timeW = 46, gap = 8;
    const qreal flexible = inner.width() - timeW - 2 * gap;
    // Name and bar share what the time column and two gaps leave, 5 to 6: an inner width of 282
    // leaves 220, so 100 for the name and 120 for the bar.
    const qreal nameW = flexible * 5 / 11, barW = flexible * 6 / 11;
    for (const DashSubject &s : m_subjects) {
        p.setFont(nameFont);
        p.setPen(QColor(0xFFD0D0E8));
        p.drawText(QRectF(inner.left(), y, nameW, rowH), Qt::AlignLeft | Qt::AlignVCenter, nm.elidedText(s.name, Qt::ElideRight, nameW));
        const QRectF track(inner.left() + nameW + gap, y + (rowH - 5) / 2, barW, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kStoryTrack));
        p.drawRoundedRect(track, 2.5, 2.5);
        const double share = subjectShare(s);
        if (share > 0) {
            p.setBrush(QColor(kTeal));
            // Any time above zero shows at least 5 px, enough for the two rounded ends; a 1 %
            // share of a 120 px track would otherwise be 1.2 px.
            p.drawRoundedRect(QRectF(track.left(), track.top(), std::max<qreal>(5, track.width() * share), 5), 2.5, 2.5);
        }
        p.setFont(timeFont);
        p.setPen(Qt::white);
        p.drawText(QRectF(inner.right() - timeW, y, timeW, rowH), Qt::AlignRight | Qt::AlignVCenter, formatStudyDuration(s.investedSeconds));
        y += rowH + 9;
    }
}

} // namespace kelvra

#include "moc_cycle_story_card.cpp"
