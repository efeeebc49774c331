#pragma once
// Several QtTest classes in one executable: each file registers its class with
// KELVRA_TEST_CLASS, and KELVRA_MULTI_TEST_MAIN runs them all (a failing class makes the
// exit code non-zero). Arguments after the program name select a class by name, or one shard
// of the classes ("-shard 1/3": every third class from the second on), so that CTest can run a
// large program as several tests side by side and every class still runs exactly once.

#include "platform/async/task_ending.h"
#include "support/test_shard.h"
#include "support/try_wait.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace kelvra::test {

struct TestClassEntry {
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

inline std::vector<TestClassEntry> &testClasses()
{
    static std::vector<TestClassEntry> classes;
    return classes;
}

struct TestClassRegistrar {
    TestClassRegistrar(const char *name, std::function<std::unique_ptr<QObject>()> make)
    {
        testClasses().push_back({name, std::move(make)});
    }
};

inline int runAllTestClasses(int argc, char **argv)
{
    QApplication app(argc, argv);
    // "-class Name" runs one class; any other arguments go to QtTest.
    QStringList args = QCoreApplication::arguments();
    QString only;
    if (const int i = int(args.indexOf(QStringLiteral("-class"))); i >= 0 && i + 1 < args.size()) {
        only = args.at(i + 1);
        args.remove(i, 2);
    }
    TestShard shard;
    if (!takeShardArgument(args, shard))
        return 1;
    // Registration order follows the order of static initialisation, which a unity batch may
    // change; sorting by name keeps each shard's classes the same from build to build.
    std::vector<const TestClassEntry *> entries;
    for (const auto &entry : testClasses())
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const TestClassEntry *a, const TestClassEntry *b) { return qstrcmp(a->name, b->name) < 0; });
    int failed = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const TestClassEntry &entry = *entries[index];
        if (!shard.runs(index))
            continue;
        if (!only.isEmpty() && only != QLatin1String(entry.name))
            continue;
        auto object = entry.make();
        failed += QTest::qExec(object.get(), args) != 0;
    }
    // What the tests left running ends here, as at the application's exit: the sanitizer
    // run checks that nothing stays behind.
    (void)endBackgroundTasks();
    return failed;
}

} // namespace kelvra::test

#define KELVRA_TEST_CLASS(Class)                                                                  \
    static ::kelvra::test::TestClassRegistrar kelvraRegistrar_##Class(                            \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });

#define KELVRA_MULTI_TEST_MAIN                                                                    \
    int main(int argc, char **argv) { return ::kelvra::test::runAllTestClasses(argc, argv); }
