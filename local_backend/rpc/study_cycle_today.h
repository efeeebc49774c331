#pragma once
// Today's agenda (study_cycle_today.cpp): the study day's windows filled with the round's
// pending blocks in order, the blocks done today, exam notices and waiting check-ins.

#include "local_backend/rpc/study_cycle_store.h"

namespace kelvra::backend::cycle {

[[nodiscard]] Json todayJson(Database &db, const Cycle &c);

} // namespace kelvra::backend::cycle
