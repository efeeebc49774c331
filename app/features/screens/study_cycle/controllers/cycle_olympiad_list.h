#pragma once
// The olympiad catalogue as the cycle's group form offers it: the light list from the
// edge service's cache or a fresh read; a failure reaches the caller. A benchmark may put
// a fixed list in its place (an empty source restores the service).

#include "core/models/olympiad.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace kelvra {

QCoro::Task<QList<Olympiad>> cycleOlympiadList();

using CycleOlympiadSource = std::function<QCoro::Task<QList<Olympiad>>()>;
void setCycleOlympiadSource(CycleOlympiadSource source);

} // namespace kelvra
