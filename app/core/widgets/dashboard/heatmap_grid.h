#pragma once
// The arithmetic of the dashboards' heat map, apart from its painter: the week columns
// (Sunday at the top), the cell size, the scale top, the colour steps, the month labels
// and the hit test. Days are calendar dates throughout, stepped by days.

#include "platform/ui/tokens.h"

#include <QDate>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvra {

using HeatmapValues = QHash<QDate, qint64>;

namespace heatmap {
inline constexpr qreal kGap = 3;            // between cells, both ways
inline constexpr qreal kHeaderBand = 16;    // month labels above row 0
inline constexpr qreal kDefaultCell = 13;
inline constexpr qreal kMinCell = 6;
inline constexpr qreal kMaxCell = 24;
inline constexpr qreal kCornerFactor = 0.26; // corner radius as a share of the cell
inline constexpr qreal kLabelSpacing = 28;   // closer month labels are skipped
inline constexpr qreal kOutline = 1.4;
inline constexpr int kRows = 7;
inline constexpr qint64 kEmptyTop = 3600;
inline constexpr qint64 kTopFloor = 600;
inline constexpr qint64 kTopCeiling = qint64(1) << 30;
} // namespace heatmap

struct HeatmapMonthLabel {
    qreal x = 0;
    QDate day; // whose month is written
    friend bool operator==(const HeatmapMonthLabel &, const HeatmapMonthLabel &) = default;
};

class HeatmapGrid {
public:
    HeatmapGrid() = default;
    HeatmapGrid(const QDate &start, const QDate &end, qreal cell = heatmap::kDefaultCell);

    // The Sunday on or before the day (a Sunday is its own).
    [[nodiscard]] static QDate gridStartFor(const QDate &start);
    // Week columns from the grid start to the end day.
    [[nodiscard]] static int weekCountFor(const QDate &gridStart, const QDate &end);
    // The default cell, or with fitWidth the cell that fills a finite available width.
    [[nodiscard]] static qreal cellSizeFor(bool fitWidth, qreal availableWidth, int weeks);

    [[nodiscard]] const QDate &gridStart() const { return m_gridStart; }
    [[nodiscard]] const QDate &startDay() const { return m_start; }
    [[nodiscard]] const QDate &endDay() const { return m_end; }
    [[nodiscard]] int weeks() const { return m_weeks; }
    [[nodiscard]] qreal cell() const { return m_cell; }
    [[nodiscard]] qreal pitch() const { return m_cell + heatmap::kGap; }
    [[nodiscard]] QSizeF paintedSize() const;

    [[nodiscard]] QDate dayAt(int column, int row) const { return m_gridStart.addDays(7 * column + row); }
    // Days before the start or after the end are blank: not drawn, not hit.
    [[nodiscard]] bool inRange(const QDate &day) const { return day >= m_start && day <= m_end; }
    [[nodiscard]] QRectF cellRect(int column, int row) const;
    // The day under a point of the painted area; a gap belongs to the cell left of or
    // above it, the header band and blank days hit nothing.
    [[nodiscard]] std::optional<QDate> dateAt(QPointF point) const;
    // Month labels: column 0 with the start's month, then each column holding a 1st,
    // skipped when closer than the spacing to the last one kept or overflowing.
    [[nodiscard]] QVector<HeatmapMonthLabel> monthLabels(const std::function<qreal(const QString &)> &textWidth) const;

private:
    QDate m_gridStart;
    QDate m_start;
    QDate m_end;
    int m_weeks = 0;
    qreal m_cell = heatmap::kDefaultCell;
};

// The value that counts as a full-colour day: the 90th percentile of the positive values,
// within a floor and a ceiling; an hour when no day has a value.
[[nodiscard]] qint64 heatmapScaleTop(const HeatmapValues &values);
// The colour of a value on the five-step scale against the top.
[[nodiscard]] ui::Rgba heatmapStepColor(qint64 value, qint64 top);
// Opacity of column i during the left-to-right fade-in at a progress of 0..1.
[[nodiscard]] qreal heatmapColumnOpacity(int column, int weeks, qreal progress);

} // namespace kelvra
