#pragma once
// Daily XP for the profile's chart: the signed-in student's own series ("mine") and, on
// another student's profile, that student's ("theirs"). It picks the chart's window and
// writes the headline and the supporting sentence, both addressed to the signed-in
// student. "Today" is the study day's date, the day the backend dates XP by.

#include "platform/json/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct XpDayPoint {
    QDate day;
    qint64 xp = 0;
    friend bool operator==(const XpDayPoint &, const XpDayPoint &) = default;
};

struct XpComparisonData {
    QList<XpDayPoint> mine;
    QList<XpDayPoint> theirs;
    bool isSolo = false;

    // Raises ProfileParseError for a day that does not parse or a mistyped XP.
    [[nodiscard]] static XpComparisonData fromJson(const Json &reply);
    [[nodiscard]] static XpComparisonData solo(QList<XpDayPoint> points);

    // 30, 15 or none (no chart).
    [[nodiscard]] std::optional<int> windowDays() const;
    [[nodiscard]] bool showChart() const { return windowDays().has_value(); }
    // Exactly `days` points ending today, oldest first, 0 XP where the series has no point
    // (the later of two points of one day wins).
    [[nodiscard]] static QList<XpDayPoint> filledFor(const QList<XpDayPoint> &points, int days);

    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString support() const;
    [[nodiscard]] std::optional<XpDayPoint> bestDay() const;
    [[nodiscard]] qint64 averageOnActiveDays() const;

private:
    [[nodiscard]] QList<XpDayPoint> mineFilled() const;
    // XP of the 7 days ending `offset` days before today (0: the last 7 days).
    [[nodiscard]] static qint64 sumLast(const QList<XpDayPoint> &filled, int offset);
};

} // namespace kelvra
