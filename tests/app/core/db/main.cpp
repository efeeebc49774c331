// The record adapter tests and the box registry tests in one executable.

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
    return status;
}
