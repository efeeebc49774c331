#pragma once
// What a page held goes back to the system once the student has left it and what came
// after it has settled. A closed page's widgets, pictures and per-page caches are freed with
// it, but glibc keeps freed memory inside its heaps, and the code that built it stays mapped:
// after an hour of use the process held the peak of every page it ever opened (98 MB after
// each page once, against 54 MB at home). So each time the router's stack lets a page go (a
// pop, a go to another page; a tab switch keeps its tabs, which stay alive), once the process
// has been quiet for kQuiet (less than kBusyLimit of processor time, as at start-up) or after
// kLongestWait, the caches of what pages drew are emptied (memory_relief, Qt's pixmap cache)
// and the freed memory and the code's pages are handed back (StartupMemory::handBack). The
// tabs of the main navigation stay alive as they must; what they draw is drawn again.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>

namespace kelvra {

class Router;
class TimerSource;

class LeftPageMemory : public QObject {
public:
    // Follows router from now on (the application's, once its root is mounted); the waits
    // run on timers (tests pass their own).
    static void follow(Router &router);
    static void follow(Router &router, TimerSource &timers);
    static constexpr std::chrono::milliseconds kQuiet{500};
    static constexpr std::chrono::milliseconds kBusyLimit{20};
    static constexpr std::chrono::milliseconds kLongestWait{5000};

    [[nodiscard]] int handBacks() const { return m_handBacks; }
    [[nodiscard]] static LeftPageMemory *of(Router &router);

private:
    LeftPageMemory(Router &router, TimerSource &timers);
    void stackChanged();
    QCoro::Task<> handBackWhenSettled();

    QPointer<Router> m_router;
    TimerSource &m_timers;
    QPointer<QWidget> m_page;
    int m_depth = 0;
    bool m_waiting = false;
    int m_handBacks = 0;
};

} // namespace kelvra
