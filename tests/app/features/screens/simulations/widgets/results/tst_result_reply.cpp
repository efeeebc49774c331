// The local backend's result reply as the results screen reads it: only marked answers
// are listed (a blank is no answer), and a room of three or more pays its podium a
// bonus (30, 20, 10 XP) that the reply reports as placement XP inside the XP earned, so
// the XP chip's tooltip tells it.

#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/results/result_hero.h"
#include "result_test_support.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QtTest>

using namespace kelvra;

// Plays a room on the backend, reads its result back through the service as one student, and
// checks the parsed model and then the chips built from it. Qt Test calls init and cleanup around
// each data row, so every row starts and stops the session and signs its students up itself.
class TestResultReply : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        test::addSimulationHistoryControl(m_session.backend());
    }
    void cleanup() { m_session.stop(); }

    // The patterns hold no wrong answers, so "answers" is both the marked count and the right
    // count. The last row keeps ana's perfect score but drops to two members, which takes the
    // bonus to 0.
    void podiumBonus_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("placement");
        QTest::addColumn<int>("bonus");
        QTest::addColumn<int>("answers");
        QTest::newRow("first of three") << 3 << "ana" << 1 << 30 << 5;
        QTest::newRow("second of three") << 3 << "bia" << 2 << 20 << 4;
        QTest::newRow("third of three") << 3 << "caio" << 3 << 10 << 3;
        QTest::newRow("first of two") << 2 << "ana" << 1 << 0 << 5;
    }
    void podiumBonus()
    {
        QFETCH(int, members);
        QFETCH(QString, who);
        QFETCH(int, placement);
        QFETCH(int, bonus);
        QFETCH(int, answers);
        const QStringList names{QStringLiteral("ana"), QStringLiteral("bia"), QStringLiteral("caio")};
        // Indexed like names, with one right answer fewer each time, so the ranking follows the
        // sign-up order: ana 5, bia 4, caio 3.
        const char *patterns[] = {"rrrrr", "rrrr-", "rrr--"};
        Json attempts = Json::array();
        for (int i = 0; i < members; ++i) {
            const QString id = m_session.signUp(test::LocalSession::email(names.at(i).toLatin1().constData()));
            QVERIFY(!id.isEmpty());
            attempts.push_back(test::runAttempt(id, patterns[i]));
        }
        const QString room = test::playRun(m_session, attempts, 1);
        QVERIFY(!room.isEmpty());
        // The results call below takes only the room id, so the signed-in student decides whose
        // placement comes back.
        QVERIFY(m_session.signIn(test::LocalSession::email(who.toLatin1().constData())));
        KELVRA_AWAIT(reply, SimulationService::instance().getSimulationResults(room));
        QVERIFY(reply.value().data);
        const SimulationResultModel &r = *reply.value().data;
        QCOMPARE(r.answers.size(), answers);
        QCOMPARE(r.total, qint64(5));
        QCOMPARE(r.placement.value_or(0), qint64(placement));
        QCOMPARE(r.placementXp, qint64(bonus));
        // Five XP per right answer, a flat 20, then the bonus: bia in a room of three gets 5 * 4 +
        // 20 + 20 = 60, and ana in a room of two gets 25 + 20 + 0 = 45.
        QCOMPARE(r.xpEarned.value_or(0), qint64(5 * r.correct.value_or(0) + 20 + bonus));
        const QList<ResultChipSpec> chips = ResultHero::chipSpecs(r);
        QVERIFY(!chips.isEmpty());
        // The XP chip has to stay first in the list. With no bonus the expected text is empty,
        // which an unset tooltip also matches.
        QCOMPARE(chips.first().tooltip.value_or(QString()),
                 bonus ? QStringLiteral("Inclui +%1 XP por ficar em %2º na sala").arg(bonus).arg(placement) : QString());
    }

private:
    test::LocalSession m_session;
};

KELVRA_TEST_CLASS(TestResultReply)
#include "tst_result_reply.moc"
