#pragma once
// The cycle state as the study topic picker reads it: the service's held value when it
// is younger than five minutes, else its disk copy or a fresh read (getState without
// forcing); none without a signed-in user or any copy. A test or a benchmark may put its
// own source in its place (an empty source restores the service).

#include "features/screens/study_cycle/models/study_cycle_state.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace kelvra {

QCoro::Task<std::shared_ptr<const StudyCycleState>> cyclePickerState();

using CyclePickerStateSource = std::function<QCoro::Task<std::shared_ptr<const StudyCycleState>>()>;
void setCyclePickerStateSource(CyclePickerStateSource source);

} // namespace kelvra
