#pragma once
// The two ranked bar lists of the dashboard. FocusActivitySplit: where the period's time
// went, one row per activity (up to a limit) with each focus activity's share of all the
// focus time and break rows marked «fora do foco»; a row calls onSelect with its key when
// one is given. FocusTagsList: one row per tag with the share of the period's sessions
// that carry it. Bars are relative to the largest entry of the whole list.

#include "core/db/activity_item.h"
#include "features/screens/timer/history/widgets/dashboard/focus_bar_rows.h"
#include "features/screens/timer/models/focus_records.h"

#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

using FocusActivityResolver = std::function<ActivityItem(const QString &key)>;

// The rows of the split: every entry counts in the focus total and the largest value,
// the first `limit` become rows.
[[nodiscard]] std::vector<FocusBarRowData> focusActivityRows(const std::vector<FocusActivityStat> &activities, int limit,
                                                             const FocusActivityResolver &resolve,
                                                             const std::function<void(const QString &)> &onSelect);
[[nodiscard]] std::vector<FocusBarRowData> focusTagRows(const std::vector<FocusTagStat> &tags, int sessionCount);

class FocusActivitySplit : public FocusBarList {
    Q_OBJECT
public:
    // resolve: UserActivityService's when unset. onSelect: none leaves the rows inert.
    FocusActivitySplit(const std::vector<FocusActivityStat> &activities, int limit, std::function<void(const QString &)> onSelect,
                       FocusActivityResolver resolve = {}, QWidget *parent = nullptr);
};

class FocusTagsList : public FocusBarList {
    Q_OBJECT
public:
    FocusTagsList(const std::vector<FocusTagStat> &tags, int sessionCount, QWidget *parent = nullptr);
};

} // namespace kelvra
