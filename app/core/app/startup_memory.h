#pragma once
// What the start-up used and let go of goes back to the system once the first screens have
// settled: glibc keeps freed memory inside its heaps (the replies parsed, the layouts and
// pictures of the first screens, the work of the pool threads in their own arenas), and the
// program's own code stays mapped once run though most of it runs once, so the process would
// go on holding the start-up's peak long after it.

#include <QCoroTask>
#include <QtGlobal>
#include <chrono>
#include <cstddef>

namespace kelvra {

// The processor time of all the process's threads (the local backend's among them), in
// nanoseconds: how busy the process was between two readings.
[[nodiscard]] qint64 processorNs();

class StartupMemory {
public:
    // From the first frame until kLongestWait after it (on the application's clock): each
    // time the process, having worked since the last hand-back, has used less than
    // kBusyLimit of processor time in the last kQuiet (a phase of the first screens loaded
    // and drawn).
    static QCoro::Task<> handBackWhenSettled();
    // Returns the free pages of every heap and the pages of the program's own code now: the
    // bytes the heaps held before and after, and the span of code let go of.
    struct Trim {
        std::size_t before = 0;
        std::size_t after = 0;
        std::size_t codeReleased = 0;
    };
    static Trim handBack();

    static constexpr std::chrono::milliseconds kQuiet{500};
    static constexpr std::chrono::milliseconds kBusyLimit{20};
    static constexpr std::chrono::milliseconds kLongestWait{15000};
    // Pool threads idle this long end (Qt's default is 30 s): each holds its stack's pages.
    static constexpr std::chrono::milliseconds kPoolThreadExpiry{3000};
};

} // namespace kelvra
