// A new account on a freshly seeded data file, as the embedded backend of a first run makes
// it: this week's national board is full of seeded rivals, the student creates a league and
// joins the testers' seeded league by its code, and both show in the league list.

#include "core/supabase/supabase_backend.h"
#include "features/pages/liga/liga_controller.h"
#include "features/screens/timer/ranking/ranking_service.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

class TestLeagueFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_session.useDataFile(m_dir.filePath(QStringLiteral("local_backend.sqlite3")));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    }
    void cleanup() { m_session.stop(); }

    void newAccountFindsRivalsAndJoinsTheSeededLeague()
    {
        QVERIFY(!m_session.signUp(LocalSession::email("novata")).isEmpty());
        // The birth date onboarding asks for: a student of unknown age is kept out of rankings.
        const Json birth{{"p_month", 3}, {"p_year", 2007}};
        KELVRA_AWAIT(dated, SupabaseBackend::client().rpc(QStringLiteral("update_birth_date"), birth));
        QVERIFY(readBool(dated.value(), "success"));
        RankingRequest week;
        week.period = QStringLiteral("week");
        KELVRA_AWAIT(board, RankingService::instance().getRanking(QStringLiteral("nacional"), week));
        QVERIFY(board.value());
        QCOMPARE(int(board.value()->entries.size()), RankingService::kPageSize);
        QVERIFY(board.value()->participants > RankingService::kPageSize);
        QVERIFY(!board.value()->currentUser); // no XP yet this week
        for (const RankingEntry &e : board.value()->entries)
            QVERIFY(!e.displayName().isEmpty() && e.xpTotal > 0);

        LigaController controller;
        KELVRA_AWAIT(made, controller.createLeague(QStringLiteral("Minha turma")));
        QVERIFY(made.value().codeLabel());
        KELVRA_AWAIT(joined, controller.joinLeague(QStringLiteral("KELV-RA26")));
        QCOMPARE(joined.value().name, QStringLiteral("Turma do ENEM 2027"));
        QCOMPARE(controller.snapshot().leagues.size(), size_t(2));
        QTRY_VERIFY(controller.snapshot().board && controller.snapshot().board->league);
    }

private:
    QTemporaryDir m_dir;
    LocalSession m_session;
};

#include "tst_league_flow.moc"
KELVRA_TEST_CLASS(TestLeagueFlow)
