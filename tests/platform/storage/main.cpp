// Runs the box store and settings store tests, or one of the writer processes that the
// crash tests start and kill.

#include "crash_writers.h"

#include <QCoreApplication>
#include <QTest>
#include <cstring>
#include <memory>

std::unique_ptr<QObject> makeBoxStoreTest();
std::unique_ptr<QObject> makeSettingsStoreTest();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], crash::kBoxWriterArg) == 0)
        return crash::runBoxWriter(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], crash::kSettingsWriterArg) == 0)
        return crash::runSettingsWriter(QString::fromLocal8Bit(argv[2]));
    int status = 0;
    for (auto make : {makeBoxStoreTest, makeSettingsStoreTest}) {
        auto test = make();
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
