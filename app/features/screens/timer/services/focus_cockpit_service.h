#pragma once
// The focus cockpit (today's and the week's focus, from "get_focus_cockpit"). This form
// holds only what the study cycle needs of it: `invalidate`, which forgets when the
// cockpit was last fetched and asks the backend for it again (failures are swallowed),
// because a windows save that syncs the timer's goal has just changed it. The held
// cockpit, its reads and its celebrations come with the focus screens.

#include <QCoroTask>
#include <QDateTime>

namespace kelvra {

class FocusCockpitService {
public:
    static FocusCockpitService &instance();

    QCoro::Task<> invalidate();

private:
    FocusCockpitService() = default;
    QDateTime m_fetchedAt;
};

} // namespace kelvra
