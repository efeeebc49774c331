/*
 * Hands out the cycle state from a source that can be swapped, or from the service when it is
 * empty.
 */
#include "features/screens/study_cycle/controllers/cycle_picker_state.h"

#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace kelvra {

namespace {
CyclePickerStateSource &pickerStateSource()
{
    static CyclePickerStateSource source;
    return source;
}
} // namespace

void setCyclePickerStateSource(CyclePickerStateSource source)
{
    pickerStateSource() = std::move(source);
}

QCoro::Task<std::shared_ptr<const StudyCycleState>> cyclePickerState()
{
    // The copy keeps the callable alive until its task ends, even if another source is set
    // meanwhile.
    if (const CyclePickerStateSource source = pickerStateSource())
        co_return co_await source();
    co_return co_await StudyCycleService::instance().getState(false);
}

} // namespace kelvra
