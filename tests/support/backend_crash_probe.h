#pragma once
// The local backend under SIGKILL. The kelvra-backend program serves one SQLite file while
// students, each with two requests in flight, answer olympiad and ENEM questions over
// HTTP, every answer with an attempt id of its own. After a random number of replies the
// server is killed with SIGKILL and started again on the same file; every answer whose
// reply did not arrive is sent again with its attempt id, and now and then one whose reply
// did arrive, as a client whose reply was lost would. At the end the file is read: one row
// per attempt id, a row for every answer that was acknowledged, each student's totals
// equal to the rows, a repeat answered with the first reply, and SQLite's integrity check.

#include <QString>

namespace kelvra::test {

struct BackendCrashFigures {
    int kills = 0;
    int students = 0;
    int sent = 0;              // requests, first sends and repeats
    int acknowledged = 0;      // answers whose reply arrived
    int repeatedAfterReply = 0; // answers sent again after their reply had arrived
    int changedReplies = 0;    // repeats answered otherwise than the first time
    qint64 rows = 0;           // attempt rows in the file at the end
    int lost = 0;              // acknowledged answers without their row
    int doubled = 0;           // attempt ids with more than one row
    int totalsOff = 0;         // students whose totals differ from their rows
    bool integrityOk = false;
    qint64 wallMs = 0;
    QString firstFault;
};

[[nodiscard]] BackendCrashFigures runBackendCrashes(const QString &program, const QString &dataFile, int kills, int students,
                                                    quint32 seed);

} // namespace kelvra::test
