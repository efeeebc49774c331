// One executable for the local backend's tests: each suite runs in turn.

#include "local_backend/server/postgres_engine.h"
#include "support/postgres_cluster.h"
#include "support/test_shard.h"

#include <QCoreApplication>
#include <csignal>
#include <QMetaObject>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace kelvra::test {
std::unique_ptr<QObject> makeHttpServerTests();
std::unique_ptr<QObject> makeAuthTests();
std::unique_ptr<QObject> makeRestTests();
std::unique_ptr<QObject> makeServiceTests();
std::unique_ptr<QObject> makeRealtimeTests();
std::unique_ptr<QObject> makeAvatarImageTests();
std::unique_ptr<QObject> makeAiChatTests();
std::unique_ptr<QObject> makeAiModelTests();
std::unique_ptr<QObject> makeSimulationLobbyTests();
std::unique_ptr<QObject> makeSimulationAnalyticsTests();
std::unique_ptr<QObject> makeSimulationReleaseTests();
std::unique_ptr<QObject> makeCrashRecoveryTests();
std::unique_ptr<QObject> makeModerationTests();
std::unique_ptr<QObject> makeLeagueBoardTests();
std::unique_ptr<QObject> makeProfileRpcTests();
std::unique_ptr<QObject> makeGuardianSideTests();
std::unique_ptr<QObject> makeDatabaseRowTests();
std::unique_ptr<QObject> makeSeededStartTests();
std::unique_ptr<QObject> makeSqlDialectTests();
std::unique_ptr<QObject> makeDatabaseEngineTests();
} // namespace kelvra::test

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kelvra::backend::usePostgresEngine();
#ifdef Q_OS_UNIX
    // A peer gone mid-write must be an error of the write, as in the programs (Qt ignores
    // SIGPIPE once per process; each suite's crash handler would otherwise restore it).
    std::signal(SIGPIPE, SIG_IGN);
#endif
    using namespace kelvra::test;
    std::vector<std::unique_ptr<QObject>> suites;
    suites.push_back(makeHttpServerTests());
    suites.push_back(makeAuthTests());
    suites.push_back(makeRestTests());
    suites.push_back(makeServiceTests());
    suites.push_back(makeRealtimeTests());
    suites.push_back(makeAvatarImageTests());
    suites.push_back(makeAiChatTests());
    suites.push_back(makeAiModelTests());
    suites.push_back(makeSimulationLobbyTests());
    suites.push_back(makeSimulationAnalyticsTests());
    suites.push_back(makeSimulationReleaseTests());
    suites.push_back(makeModerationTests());
    suites.push_back(makeLeagueBoardTests());
    suites.push_back(makeProfileRpcTests());
    suites.push_back(makeGuardianSideTests());
    suites.push_back(makeDatabaseRowTests());
    suites.push_back(makeSeededStartTests());
    suites.push_back(makeSqlDialectTests());
    suites.push_back(makeDatabaseEngineTests());
    suites.push_back(makeCrashRecoveryTests());
    // On PostgreSQL (KELVRA_TEST_DATABASE=postgresql) only the suites that pass there and
    // keep within the time of one test program run; the engine and dialect suites run in
    // the SQLite run, over a cluster of their own.
    // KELVRA_TEST_POSTGRES_SUITES (names, comma-separated) runs others there, to see how far
    // they are.
    if (testsUsePostgres()) {
        QStringList onPostgres{QStringLiteral("TestAuth"), QStringLiteral("TestServices"), QStringLiteral("TestAvatarImages"),
                               QStringLiteral("TestModeration")};
        if (const QString asked = qEnvironmentVariable("KELVRA_TEST_POSTGRES_SUITES"); !asked.isEmpty())
            onPostgres = asked.split(QLatin1Char(','), Qt::SkipEmptyParts);
        std::erase_if(suites, [&](const std::unique_ptr<QObject> &suite) {
            return !onPostgres.contains(QString::fromLatin1(suite->metaObject()->className()));
        });
    }
    QStringList args = QCoreApplication::arguments();
    TestShard shard;
    if (!takeShardArgument(args, shard))
        return 1;
    // Test functions named on the command line run in the suites that have them.
    QStringList wanted;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1Char('-')) && (i == 1 || args.at(i - 1) != QLatin1String("-o")))
            wanted << arg.section(QLatin1Char(':'), 0, 0);
    }
    int failed = 0;
    for (std::size_t index = 0; index < suites.size(); ++index) {
        if (!shard.runs(index))
            continue;
        const auto &suite = suites[index];
        const QMetaObject *meta = suite->metaObject();
        const bool has = wanted.isEmpty() || std::any_of(wanted.begin(), wanted.end(), [&](const QString &name) {
            return meta->indexOfMethod((name + QStringLiteral("()")).toLatin1().constData()) >= 0;
        });
        if (has)
            failed += QTest::qExec(suite.get(), args) != 0 ? 1 : 0;
    }
    return failed == 0 ? 0 : 1;
}
