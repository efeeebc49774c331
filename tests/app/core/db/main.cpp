// The record adapter tests, the box registry tests and the classes registered with
// KELVRA_TEST_CLASS (the dashboard's decoding and derived figures) in one executable.

#include "registered_classes.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>

std::unique_ptr<QObject> makeAdaptersTest();
std::unique_ptr<QObject> makeDashboardAdapterTest();
std::unique_ptr<QObject> makeHiveDbTest();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto make : {makeAdaptersTest, makeDashboardAdapterTest, makeHiveDbTest}) {
        auto test = make();
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status | runRegisteredTestClasses(argc, argv);
}
