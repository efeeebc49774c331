#pragma once
// Whether the AI tutor is open to the signed-in user: never under 14, otherwise as the
// guardian's controls say (open when no controls apply). The navigation re-reads it
// whenever the age bracket or the guardian status notifies.

#include <QCoroTask>

namespace kelvra {

class AiAccess {
public:
    [[nodiscard]] static bool allowed();
    // After a start without the backend the bracket and the controls were never read, and
    // the rule keeps the tutor closed: once the backend answers again (a page's load got
    // through), what is missing is read, and their notifiers tell every entry. Nothing is
    // asked when both are known; never raises.
    static QCoro::Task<> catchUp();
};

} // namespace kelvra
