#pragma once
// One line of the upcoming olympiad dates that the Today page and the practice hub list:
// what happens, whose olympiad it is ("" for an event of no olympiad), when, whether it
// is close enough to stand out, and the olympiad's page when there is one.

#include <QString>
#include <optional>

namespace kelvra {

struct TodayEvent {
    QString title;
    QString olympiadLabel;
    QString whenLabel;
    bool urgent = false;
    std::optional<QString> olympiadSlug;

    friend bool operator==(const TodayEvent &, const TodayEvent &) = default;
};

} // namespace kelvra
