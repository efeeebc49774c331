/*
 * Turns minutes of the day into clock text and carries a study window to and from JSON, with the
 * struct's own defaults standing in when fields are read.
 */
#include "features/screens/study_cycle/models/study_window.h"

#include "core/models/cycle_json.h"

#include <algorithm>

namespace kelvra {

QString hhmm(std::optional<int> minuteOfDay)
{
    if (!minuteOfDay)
        return QStringLiteral("--:--");
    const int hours = std::clamp(*minuteOfDay / 60, 0, 23);
    // The remainder keeps the sign in C++: −30 gives −30, and adding 60 makes 30. The second
    // remainder undoes that addition for positive input, so 90 goes 30, 90, 30.
    const int minutes = std::clamp(((*minuteOfDay % 60) + 60) % 60, 0, 59);
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

int StudyWindow::minutes() const
{
    // Subtracts in 64 bits, so extreme values can't overflow. An end before the start counts as 0
    // minutes.
    return int(std::clamp<qint64>(qint64(endMinute) - qint64(startMinute), 0, 1440));
}

QString StudyWindow::rangeLabel() const
{
    return startLabel() + QStringLiteral(" – ") + endLabel();
}

StudyWindow StudyWindow::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyWindow w;
    w.weekday = integer(o, "weekday", 0);
    w.startMinute = integer(o, "start_minute", 480);
    w.endMinute = integer(o, "end_minute", 600);
    if (const Json &label = valueAt(o, "label"); label.is_string())
        w.label = label.get<QString>();
    return w;
}

Json StudyWindow::toJson() const
{
    Json j{{"weekday", weekday}, {"start_minute", startMinute}, {"end_minute", endMinute}};
    if (label)
        j["label"] = *label;
    return j;
}

} // namespace kelvra
