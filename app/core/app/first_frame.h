#pragma once
// The window's first frame. Work the first screen does not show (the splash's requests,
// reading the credential store) waits until that frame is on screen: on a start-up this
// short, whatever shares the processor with the first frame makes it later.
//
// Nothing is waited for unless a window is followed: without one that has the host's
// firstFrameShown() signal (and in a test that follows none) the frame counts as shown from
// the start.

#include <QCoroTask>
#include <chrono>

class QObject;

namespace kelvra {

class FirstFrame {
public:
    // Waits for window's firstFrameShown() signal, once.
    static void follow(QObject *window);
    [[nodiscard]] static bool shown();
    // Returns once the first frame is on screen. Without one kLongestWait after follow()
    // (on the application's clock) the frame counts as shown: a window the system keeps
    // hidden must not hold the session back.
    static QCoro::Task<> whenShown();

    static constexpr std::chrono::milliseconds kLongestWait{2000};
};

} // namespace kelvra
