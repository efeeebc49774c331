#pragma once
// One value of a bank filter as the active-filter bars show it: the label, the filter
// group it belongs to (the tab's removal key) and the value itself, of the group's type.

#include <QString>
#include <QVariant>
#include <functional>

namespace kelvra {

struct ActiveFilterChipData {
    QString label;
    QString group;
    QVariant value;
    friend bool operator==(const ActiveFilterChipData &, const ActiveFilterChipData &) = default;
};

using RemoveFilterValue = std::function<void(const QString &group, const QVariant &value)>;

} // namespace kelvra
