/*
 * Computes where a calendar heat map puts its days and how strongly it colours them, without
 * drawing anything. A grid is fixed at construction: the start is moved back to a Sunday, the week
 * count follows, and cell boxes, hit tests and month labels all derive from that origin and the
 * pitch. The free functions turn values into a scale top, a value into a colour step, and the
 * fade's progress into a column's opacity.
 */
#include "core/widgets/dashboard/heatmap_grid.h"

#include "core/utils/dash_formats.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvra {

namespace {
constexpr ui::Rgba kEmptyStep = ui::color::Hairline.withAlpha(0.55);
constexpr ui::Rgba kLowStep = ui::color::Accent.withAlpha(0.38);
constexpr ui::Rgba kMidStep = ui::color::Accent.withAlpha(0.62);
constexpr ui::Rgba kHighStep = ui::color::Accent;
constexpr ui::Rgba kTopStep = ui::color::AccentLight;
constexpr qreal kFadeStartSpan = 0.55; // the last column starts this far into the fade
constexpr qreal kFadeLength = 0.45;    // each column takes this share of it
constexpr int kPercentile = 9;         // tenths
} // namespace

// m_weeks is computed from m_gridStart, which works because m_gridStart is declared first and so
// initialised first.
HeatmapGrid::HeatmapGrid(const QDate &start, const QDate &end, qreal cell)
    : m_gridStart(gridStartFor(start)), m_start(start), m_end(end), m_weeks(weekCountFor(m_gridStart, end)),
      m_cell(cell)
{
}

QDate HeatmapGrid::gridStartFor(const QDate &start)
{
    // dayOfWeek counts Monday 1 … Sunday 7, so mod 7 is the distance back to Sunday.
    return start.addDays(-(start.dayOfWeek() % 7));
}

int HeatmapGrid::weekCountFor(const QDate &gridStart, const QDate &end)
{
    const qint64 days = gridStart.daysTo(end);
    // A reversed range still gets one column; otherwise 0 to 6 days make one and 7 days make two.
    if (days < 0)
        return 1;
    return int(days / 7) + 1;
}

qreal HeatmapGrid::cellSizeFor(bool fitWidth, qreal availableWidth, int weeks)
{
    if (!fitWidth || !std::isfinite(availableWidth) || weeks < 1)
        return heatmap::kDefaultCell;
    // n columns have n − 1 gaps: 20 weeks in 300 give (300 − 57) / 20 = 12.15. In 100 the result
    // of 2.15 is raised to 6, so the grid is then wider than the space given.
    const qreal fitted = (availableWidth - (weeks - 1) * heatmap::kGap) / weeks;
    return std::clamp(fitted, heatmap::kMinCell, heatmap::kMaxCell);
}

QSizeF HeatmapGrid::paintedSize() const
{
    const qreal width = m_weeks * m_cell + (m_weeks - 1) * heatmap::kGap;
    const qreal height = heatmap::kRows * m_cell + (heatmap::kRows - 1) * heatmap::kGap + heatmap::kHeaderBand;
    return {width, height};
}

QRectF HeatmapGrid::cellRect(int column, int row) const
{
    return {column * pitch(), heatmap::kHeaderBand + row * pitch(), m_cell, m_cell};
}

std::optional<QDate> HeatmapGrid::dateAt(QPointF point) const
{
    // floor, not a plain cast, which rounds towards zero: with a pitch of 16, y = 10 in the header
    // band gives −0.375 and must become row −1, not row 0.
    const int column = int(std::floor(point.x() / pitch()));
    const int row = int(std::floor((point.y() - heatmap::kHeaderBand) / pitch()));
    if (column < 0 || column >= m_weeks || row < 0 || row >= heatmap::kRows)
        return std::nullopt;
    const QDate day = dayAt(column, row);
    if (!inRange(day))
        return std::nullopt;
    return day;
}

QVector<HeatmapMonthLabel> HeatmapGrid::monthLabels(const std::function<qreal(const QString &)> &textWidth) const
{
    QVector<HeatmapMonthLabel> labels;
    const qreal paintedWidth = paintedSize().width();
    // Far enough left that column 0 passes the spacing test.
    qreal lastX = -999;
    for (int i = 0; i < m_weeks; ++i) {
        QDate labelDay;
        if (i == 0) {
            labelDay = m_start;
        } else {
            for (int j = 0; j < heatmap::kRows; ++j) {
                const QDate day = dayAt(i, j);
                if (day.day() == 1) {
                    labelDay = day;
                    break;
                }
            }
        }
        // The day stays invalid for a week without a 1st.
        if (!labelDay.isValid() || labelDay > m_end)
            continue;
        const qreal x = i * pitch();
        // With a pitch of 16, a label at 0 drops one at 16 and allows one at 32. A dropped month
        // is not tried again in a later column.
        if (x - lastX < heatmap::kLabelSpacing)
            continue;
        if (x + textWidth(monthShortName(labelDay.month())) > paintedWidth)
            continue;
        labels.push_back({x, labelDay});
        lastX = x;
    }
    return labels;
}

qint64 heatmapScaleTop(const HeatmapValues &values)
{
    std::vector<qint64> positive;
    positive.reserve(std::size_t(values.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value() > 0)
            positive.push_back(it.value());
    }
    if (positive.empty())
        return heatmap::kEmptyTop;
    const auto n = qint64(positive.size());
    // round((n − 1) × 0.9), halves away from zero, in integers so 4.5 stays a half.
    const auto index = std::size_t(((n - 1) * kPercentile + 5) / 10);
    // Puts only the wanted element in its sorted place, which is cheaper than a full sort.
    std::nth_element(positive.begin(), positive.begin() + qsizetype(index), positive.end());
    return std::clamp(positive[index], heatmap::kTopFloor, heatmap::kTopCeiling);
}

ui::Rgba heatmapStepColor(qint64 value, qint64 top)
{
    if (value <= 0)
        return kEmptyStep;
    // Values above the top share the last step. With a top of 3600, 900 already reaches the middle
    // step and 2880 the last.
    const double t = top > 0 ? std::clamp(double(value) / double(top), 0.0, 1.0) : 1.0;
    if (t < 0.25)
        return kLowStep;
    if (t < 0.5)
        return kMidStep;
    if (t < 0.8)
        return kHighStep;
    return kTopStep;
}

qreal heatmapColumnOpacity(int column, int weeks, qreal progress)
{
    // Starts stay below 0.55 and a fade lasts 0.45, so every column is opaque at progress 1. Of 10
    // columns the last runs from 0.495 to 0.945.
    const qreal start = weeks > 1 ? qreal(column) / weeks * kFadeStartSpan : 0;
    return std::clamp((progress - start) / kFadeLength, 0.0, 1.0);
}

} // namespace kelvra
