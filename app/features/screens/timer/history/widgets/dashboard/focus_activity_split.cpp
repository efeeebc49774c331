/*
 * Turns the period's activity and tag totals into rows for the shared bar list. Each builder first
 * scans its whole input for the largest entry, the activity one also for the focus total, and then
 * formats row by row against those figures. Nothing sorts here, so the order of the input is the
 * order on screen. The two widget classes hand the finished rows to FocusBarList and add only an
 * object name.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_activity_split.h"

#include "core/utils/study_day.h"
#include "core/models/timer_session_limits.h"
#include "core/services/user_activity_service.h"
#include "platform/ui/tokens.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr QRgb kFasBreakGrey = 0xFF808080;

bool fasIsBreak(const QString &key)
{
    return !TimerSessionLimits::isFocus(key);
}

// x × 100 ÷ total, halves away from zero.
qint64 fasPercent(qint64 part, qint64 total)
{
    // The total must be above 0, which both callers check first. 1 of 8 is 12.5 and gives 13. Each
    // share is rounded alone, so three equal thirds add up to 99.
    return std::llround(double(part) * 100.0 / double(total));
}

QString fasSessions(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" sessão") : QStringLiteral(" sessões"));
}
} // namespace

std::vector<FocusBarRowData> focusActivityRows(const std::vector<FocusActivityStat> &activities, int limit,
                                               const FocusActivityResolver &resolve,
                                               const std::function<void(const QString &)> &onSelect)
{
    qint64 focusTotal = 0;
    int largest = 0;
    for (const FocusActivityStat &a : activities) {
        // Breaks stay out of the focus total but count for the largest entry. With focus entries
        // of 3000 and 1000 and a break of 6000, the total is 4000, the captions say 75% and 25%,
        // and the bars fill 0.5, 0.17 and 1.
        if (!fasIsBreak(a.key))
            focusTotal += a.s;
        largest = std::max(largest, a.s);
    }
    std::vector<FocusBarRowData> rows;
    for (const FocusActivityStat &a : activities) {
        // Tested before the lookup, so a limit of 0 or less gives no rows.
        if (int(rows.size()) >= limit)
            break;
        const ActivityItem item = resolve(a.key);
        FocusBarRowData r;
        r.icon = ActivityItem::iconFromName(item.iconName);
        r.label = item.label;
        const bool isBreak = fasIsBreak(a.key);
        r.color = isBreak ? QColor::fromRgba(kFasBreakGrey) : QColor::fromRgba(item.color);
        r.value = formatStudyDuration(a.s);
        // The test on focusTotal also keeps a zero total away from the division.
        r.caption = isBreak || focusTotal < 1 ? QStringLiteral("fora do foco")
                                              : QString::number(fasPercent(a.s, focusTotal)) + QStringLiteral("% do foco");
        r.fraction = largest < 1 ? 0 : double(a.s) / largest;
        if (onSelect) {
            // The lambda outlives this loop and both parameters, so it holds its own copies of the
            // key and the callback.
            const QString key = a.key;
            auto select = onSelect;
            r.onTap = [select, key] { select(key); };
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<FocusBarRowData> focusTagRows(const std::vector<FocusTagStat> &tags, int sessionCount)
{
    int largest = 0;
    for (const FocusTagStat &t : tags)
        largest = std::max(largest, t.s);
    std::vector<FocusBarRowData> rows;
    for (const FocusTagStat &t : tags) {
        FocusBarRowData r;
        r.label = QStringLiteral("#") + t.tag;
        r.color = ui::color::AccentLight.color();
        r.value = formatStudyDuration(t.s);
        r.caption = fasSessions(t.n);
        // The percentage counts sessions while the bar below measures time, so the tag with the
        // longest bar need not have the highest share.
        if (sessionCount >= 1)
            r.caption += QStringLiteral(" · ") + QString::number(fasPercent(t.n, sessionCount)) + QStringLiteral("%");
        r.fraction = largest < 1 ? 0 : double(t.s) / largest;
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace {
FocusActivityResolver fasResolver(FocusActivityResolver given)
{
    // An empty std::function tests false and falls through to the service lookup.
    if (given)
        return given;
    return [](const QString &key) { return UserActivityService::instance().resolve(key); };
}
} // namespace

// The resolver is used only while the rows are built. Each row keeps the label, icon and colour it
// got then, so a later change to an activity needs a new widget.
FocusActivitySplit::FocusActivitySplit(const std::vector<FocusActivityStat> &activities, int limit,
                                       std::function<void(const QString &)> onSelect, FocusActivityResolver resolve, QWidget *parent)
    : FocusBarList(focusActivityRows(activities, limit, fasResolver(std::move(resolve)), onSelect), parent)
{
    setObjectName(QStringLiteral("focusActivitySplit"));
}

FocusTagsList::FocusTagsList(const std::vector<FocusTagStat> &tags, int sessionCount, QWidget *parent)
    : FocusBarList(focusTagRows(tags, sessionCount), parent)
{
    setObjectName(QStringLiteral("focusTagsList"));
}

} // namespace kelvra

#include "moc_focus_activity_split.cpp"
