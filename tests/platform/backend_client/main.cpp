// One executable for the module: the rules checked on recorded requests, the loopback
// transport beside QtNetwork's, then the same client over loopback HTTP against the in-process local backend, and its realtime
// channels over a websocket.

#include "tst_backend_client_local.h"
#include "tst_backend_client_units.h"
#include "tst_loopback_transport.h"
#include "tst_realtime_client.h"

#include <QCoreApplication>
#include <csignal>
#include <QTest>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifdef Q_OS_UNIX
    // A peer gone mid-write must be an error of the write, as in the programs (Qt ignores
    // SIGPIPE once per process; each suite's crash handler would otherwise restore it).
    std::signal(SIGPIPE, SIG_IGN);
#endif
    int status = 0;
    {
        TestBackendClientUnits units;
        status |= QTest::qExec(&units, argc, argv);
    }
    {
        TestLoopbackTransport loopback;
        status |= QTest::qExec(&loopback, argc, argv);
    }
    {
        TestBackendClientLocal local;
        status |= QTest::qExec(&local, argc, argv);
    }
    {
        TestRealtimeClient realtime;
        status |= QTest::qExec(&realtime, argc, argv);
    }
    return status;
}
