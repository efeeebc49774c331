#pragma once
// What the custom date dialog holds: the range picked so far (whole local days, end
// exclusive), the quick range last applied, the boundary the next calendar pick moves and
// the day the calendar marks. Every change goes through buildRange, so the range never
// runs backwards. Quick ranges are computed afresh from the day given as today.

#include "core/models/export_period.h"

#include <QDate>
#include <QMetaType>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

enum class DateBoundary { start, end };

struct DatePreset {
    QString label;
    ExportDateRange range;
};

class CustomDateState {
public:
    CustomDateState(const QDate &today, const QDate &firstSelectable);

    // The range from a to the later of a and b (a alone when b lies before a).
    [[nodiscard]] static ExportDateRange buildRange(const QDate &a, const QDate &b);
    // The first selectable day: the first study day, or 365 days before today.
    [[nodiscard]] static QDate firstSelectableDay(const std::optional<QDate> &firstDay, const QDate &today);
    // Ontem, 7 dias, 30 dias, 3 meses, 6 meses, Desde o início.
    [[nodiscard]] QList<DatePreset> presets() const;

    void pick(const QDate &day);
    void selectPreset(int index);
    void selectBoundary(DateBoundary boundary);
    // The calendar paged to the month that starts on firstOfMonth.
    void showMonth(const QDate &firstOfMonth) { m_calendarDate = firstOfMonth; }

    [[nodiscard]] const std::optional<ExportDateRange> &range() const { return m_range; }
    [[nodiscard]] std::optional<int> preset() const { return m_preset; }
    [[nodiscard]] DateBoundary boundary() const { return m_boundary; }
    [[nodiscard]] QDate calendarDate() const { return m_calendarDate; }
    [[nodiscard]] QDate today() const { return m_today; }
    [[nodiscard]] QDate firstSelectable() const { return m_firstSelectable; }
    // Whole days in the range (0 without one).
    [[nodiscard]] int dayCount() const;
    // «10/12/26 até 14/12/26» and «5 dias selecionados»; empty without a range.
    [[nodiscard]] QString summaryDates() const;
    [[nodiscard]] QString summaryCount() const;

private:
    QDate m_today;
    QDate m_firstSelectable;
    std::optional<ExportDateRange> m_range;
    std::optional<int> m_preset;
    DateBoundary m_boundary = DateBoundary::start;
    QDate m_calendarDate;
};

// «dd/MM/yy».
[[nodiscard]] QString shortDayText(const QDate &day);
// «dezembro de 2026».
[[nodiscard]] QString monthYearText(const QDate &day);

} // namespace kelvra

// Carried through the dialog route's result.
Q_DECLARE_METATYPE(kelvra::ExportDateRange)
