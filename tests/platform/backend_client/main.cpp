// One executable for the module: the rules checked on recorded requests, then the same
// client over loopback HTTP against the in-process local backend.

#include "tst_backend_client_local.h"
#include "tst_backend_client_units.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestBackendClientUnits units;
        status |= QTest::qExec(&units, argc, argv);
    }
    {
        TestBackendClientLocal local;
        status |= QTest::qExec(&local, argc, argv);
    }
    return status;
}
