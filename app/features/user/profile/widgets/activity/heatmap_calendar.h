#pragma once
// The arithmetic of the activity heat map, apart from its widgets: the XP of each study
// day from the series, the totals of the header, the period's first Monday (never more
// than 52 weeks back), the period label, the cell size and the number of weeks that fit
// a width, and the list of week Mondays. Days are calendar dates stepped by days, so a
// daylight-saving change of the machine's zone moves no day.

#include "features/user/profile/models/xp_comparison_data.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace kelvra {

using HeatmapXpMap = QHash<QDate, qint64>;

struct HeatmapCalendar {
    static constexpr int kLabelColumn = 26;
    static constexpr int kGap = 3;
    static constexpr int kLegendSquare = 14;
    static constexpr qreal kMinCell = 14;
    static constexpr qreal kMaxCell = 20;
    static constexpr int kMaxWeeks = 52;
    static constexpr int kMinWeeks = 4;
    static constexpr int kScrollBelowWeeks = 14;

    QList<XpDayPoint> points;
    QDate today;      // the study day
    QDate thisMonday; // of the study week
    std::shared_ptr<const HeatmapXpMap> xpByDay;
    qint64 totalXp = 0;
    qint64 activeDays = 0;
    qint64 highestDay = 0;

    // Against the study day's today.
    [[nodiscard]] static HeatmapCalendar of(const QList<XpDayPoint> &points);
    [[nodiscard]] static HeatmapCalendar of(const QList<XpDayPoint> &points, const QDate &today);
    // Day → XP; a later point of one day replaces an earlier one.
    [[nodiscard]] static HeatmapXpMap buildXpMap(const QList<XpDayPoint> &points);

    [[nodiscard]] QDate firstMonday() const;
    // «Último ano», «Desde 9 mar», «Desde out 2025».
    [[nodiscard]] QString periodLabel() const;
    // «950», «12.3K», «1.2M».
    [[nodiscard]] static QString formatXp(qint64 n);
    // «Um dia ativo · 40 XP», «12 dias ativos · 1.2K XP».
    [[nodiscard]] QString headerText() const;
    [[nodiscard]] qreal cellForWidth(qreal width) const;
    [[nodiscard]] static int weeksForWidth(qreal width, qreal step);
    // The Mondays of the last n weeks, never before the first Monday; at least this one.
    [[nodiscard]] QList<QDate> buildWeeks(int n) const;
};

// pt_BR date names without their dots: «seg», «mar».
[[nodiscard]] QString heatmapDateText(const QDate &date, const QString &pattern);

} // namespace kelvra
