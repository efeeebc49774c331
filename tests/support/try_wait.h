#pragma once
// QtTest's QTRY_* macros on waitUntil (event_wait.h): the condition is looked at after
// every turn of the event loop instead of every 50 ms, and nothing sleeps. The time limits,
// the early end once the test has failed, and the "would pass with a longer time-out" hint
// stay as QtTest has them. multi_test.h, coro_test.h and the other support headers that wait
// include it; a test file that includes none of them includes it itself after <QTest>.

#include "support/event_wait.h"

#include <QTest>

#undef QTRY_LOOP_IMPL
// Defines qt_test_i, the milliseconds waited, which QtTest's hint reads.
#define QTRY_LOOP_IMPL(expr, timeoutValue, step)                                                      \
    (void)(step);                                                                                     \
    [[maybe_unused]] const int qt_test_i = ::kelvra::test::waitUntilElapsed(                          \
        [&]() -> bool { return (QTest::runningTest() && QTest::currentTestFailed()) || bool(expr); }, \
        (timeoutValue));
