#pragma once
// The figures of one dashboard item that a click opens: a subject, a week or a day, as
// an icon, a title, a subtitle, an accent, label–value rows and an optional note. Built
// only from the item, so it shows the dashboard that was on screen when it was clicked.

#include "core/db/study_cycle_dashboard.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct DashDetailRow {
    QString label;
    QString value;
    bool highlight = false; // drawn in green
    bool operator==(const DashDetailRow &) const = default;
};

struct DashDetail {
    char32_t icon = 0;
    QString title;
    QString subtitle;
    QColor accent;
    QList<DashDetailRow> rows;
    std::optional<QString> note;
    bool operator==(const DashDetail &) const = default;

    [[nodiscard]] static DashDetail subject(const DashSubject &s);
    [[nodiscard]] static DashDetail week(const DashWeek &w);
    [[nodiscard]] static DashDetail day(const DashDay &d);
};

// «Dom» … «Sáb» for a date.
[[nodiscard]] QString dashWeekdayShort(const QDate &day);

} // namespace kelvra
