#pragma once
// QtTest's QTRY_* macros on waitUntil (event_wait.h): the condition is looked at after
// every turn of the event loop instead of every 50 ms, and nothing sleeps. The time limits,
// the early end once the test has failed, and the "would pass with a longer time-out" hint
// stay as QtTest has them. multi_test.h, coro_test.h and the other support headers that wait
// include it; a test file that includes none of them includes it itself after <QTest>.

#include "support/event_wait.h"

#include <QTest>
#include <cmath>
#include <cstdio>
#include <type_traits>

#undef QTRY_LOOP_IMPL
// Defines qt_test_i, the milliseconds waited, which QtTest's hint reads.
#define QTRY_LOOP_IMPL(expr, timeoutValue, step)                                                      \
    (void)(step);                                                                                     \
    [[maybe_unused]] const int qt_test_i = ::kelvra::test::waitUntilElapsed(                          \
        [&]() -> bool { return (QTest::runningTest() && QTest::currentTestFailed()) || bool(expr); }, \
        (timeoutValue));                                                                          \
    ::kelvra::test::reportSlowWait(qt_test_i, __FILE__, __LINE__);

#undef QTRY_IMPL
// QtTest's, with one more hint: a condition that held, and no longer holds when looked at
// again (a list shown, then reloading), fails as that; QtTest's hint would claim that a
// longer time-out was needed.
#define QTRY_IMPL(expr, timeout)                                                                          \
    const int qt_test_step = 50;                                                                          \
    const int qt_test_timeoutValue = (timeout);                                                           \
    {                                                                                                     \
        QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step)                                          \
        if (qt_test_i < qt_test_timeoutValue * ::kelvra::test::waitFactor() && !QTest::currentTestFailed() \
            && !(expr))                                                                                   \
            QFAIL(qPrintable(QStringLiteral("%1 held after %2 ms, then no longer held")                  \
                                 .arg(QLatin1String(#expr))                                               \
                                 .arg(qt_test_i)));                                                       \
    }                                                                                                     \
    QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, qt_test_step)

namespace kelvra::test {

// With KELVRA_SLOW_WAITS=<ms> in the environment, every QTRY_* wait longer than that is
// printed with its place: where a program's wall time goes beyond its CPU time.
inline void reportSlowWait(int waitedMs, const char *file, int line)
{
    static const int threshold =
        qEnvironmentVariableIsSet("KELVRA_SLOW_WAITS") ? qEnvironmentVariableIntValue("KELVRA_SLOW_WAITS") : -1;
    if (threshold >= 0 && waitedMs > threshold)
        std::fprintf(stderr, "SLOWWAIT %d ms %s:%d\n", waitedMs, file, line);
}

// QCOMPARE's own equality, for QTRY_COMPARE's loop. Qt's loop waits for an exact ==, so a
// double that QCOMPARE accepts (0.05 * 3 against 0.15) kept the loop to its end, three
// times the limit, before the fuzzy QCOMPARE after it passed.
template<typename Actual, typename Expected>
bool sameAsQCompare(const Actual &actual, const Expected &expected)
{
    if constexpr (std::is_floating_point_v<Actual> && std::is_floating_point_v<Expected>) {
        const double a = double(actual);
        const double e = double(expected);
        switch (std::fpclassify(e)) {
        case FP_INFINITE:
            return std::isinf(a) && (a < 0) == (e < 0);
        case FP_NAN:
            return std::isnan(a);
        case FP_ZERO:
        case FP_SUBNORMAL:
            return qFuzzyIsNull(a);
        default:
            return qFuzzyIsNull(e) ? qFuzzyIsNull(a) : qFuzzyCompare(a, e);
        }
    } else {
        return actual == expected;
    }
}

} // namespace kelvra::test

#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                        \
    do {                                                                                          \
        QTRY_IMPL(::kelvra::test::sameAsQCompare((expr), (expected)), timeout)                    \
        QCOMPARE(expr, expected);                                                                 \
    } while (false)
