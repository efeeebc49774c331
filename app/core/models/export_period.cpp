/*
 * Works out the span of study days an export period covers. Each calendar period finds its first
 * day and the day after its last, and ofDays turns both into moments through StudyDay::startOf.
 * The overload without a date supplies today's study day.
 */
#include "core/models/export_period.h"

#include "core/utils/study_day.h"

namespace kelvra {

ExportDateRange ExportDateRange::ofDays(const QDate &first, const QDate &afterLast)
{
    return {StudyDay::startOf(first), StudyDay::startOf(afterLast)};
}

QString exportPeriodName(ExportPeriod period)
{
    switch (period) {
    case ExportPeriod::today: return QStringLiteral("today");
    case ExportPeriod::thisWeek: return QStringLiteral("thisWeek");
    case ExportPeriod::thisMonth: return QStringLiteral("thisMonth");
    case ExportPeriod::thisYear: return QStringLiteral("thisYear");
    case ExportPeriod::custom: return QStringLiteral("custom");
    }
    return QStringLiteral("custom");
}

ExportDateRange exportPeriodRange(ExportPeriod period, const QDate &today)
{
    switch (period) {
    case ExportPeriod::thisWeek: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday (4) steps back 3 days
        // and a Monday stays put.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return ExportDateRange::ofDays(monday, monday.addDays(7));
    }
    case ExportPeriod::thisMonth: {
        const QDate first(today.year(), today.month(), 1);
        // Counting from the 1st avoids the clipping addMonths does at short months, and December
        // rolls over into January of the next year.
        return ExportDateRange::ofDays(first, first.addMonths(1));
    }
    case ExportPeriod::thisYear: {
        const QDate first(today.year(), 1, 1);
        return ExportDateRange::ofDays(first, first.addYears(1));
    }
    case ExportPeriod::today:
    case ExportPeriod::custom: break;
    }
    return ExportDateRange::ofDays(today, today.addDays(1));
}

QDate exportToday()
{
    return StudyDay::today();
}

ExportDateRange exportPeriodRange(ExportPeriod period)
{
    return exportPeriodRange(period, exportToday());
}

} // namespace kelvra
