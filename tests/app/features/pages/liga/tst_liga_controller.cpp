// The league page controller over the local backend, on a fixed clock: the start scope,
// the board keys, held boards reused for 120 s, the refresh throttle, paging merged by
// user id up to the participants, the reloads after league changes, a failed list that
// keeps the league shown, refusals that change nothing, and silence after disposal.

#include "features/pages/liga/league_exception.h"
#include "features/pages/liga/liga_controller.h"
#include "core/services/ranking/ranking_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "liga_test_support.h"
#include "liga_view_support.h"
#include "support/multi_test.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

bool boardShown(const LigaController &c)
{
    return c.snapshot().board.has_value();
}

// The code a refused league change raised, or "ok".
template<typename T>
QString outcomeOf(QCoro::Task<T> task)
{
    auto r = runTask(std::move(task));
    if (!r.finished())
        return QStringLiteral("unfinished");
    if (!r.failed())
        return QStringLiteral("ok");
    try {
        std::rethrow_exception(r.outcome->error);
    } catch (const LeagueException &e) {
        return e.code();
    } catch (...) {
        return QStringLiteral("other error");
    }
}

} // namespace

class TestLigaController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOnTheStudentsState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("key");
        QTest::newRow("with a state") << "MG" << "estadual|week|MG";
        QTest::newRow("without one") << "" << "nacional|week|-";
    }
    void startsOnTheStudentsState()
    {
        QFETCH(QString, state);
        QFETCH(QString, key);
        LigaWorld w;
        QVERIFY(w.start({300}, 100, state));
        QVERIFY(w.holdProfile());
        LigaController c;
        QCOMPARE(c.currentKey(), key);
        QTRY_VERIFY(boardShown(c));
        QVERIFY(!c.snapshot().loading);
    }

    void heldBoardsAreReusedFor120s()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaController c;
        QTRY_VERIFY(boardShown(c) && c.snapshot().summary);
        c.setPeriod(LigaPeriod::all);
        QTRY_VERIFY(boardShown(c));
        QSignalSpy spy(&c, &LigaController::changed);
        c.setPeriod(LigaPeriod::week);
        QVERIFY(boardShown(c)); // at once, without a load
        QCOMPARE(spy.count(), 1);
        w.clock->advance(121s);
        spy.clear();
        c.setPeriod(LigaPeriod::all);
        QVERIFY(boardShown(c)); // kept on screen while it reloads
        QTRY_COMPARE(spy.count(), 3); // the change, the load's start and its end
    }

    void tierKeys()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaController c;
        QTRY_VERIFY(c.snapshot().summary);
        QCOMPARE(c.snapshot().summary->tier, 0);
        c.setTier(0);
        QCOMPARE(c.currentKey(), QStringLiteral("liga|week|-"));
        c.setTier(2);
        QCOMPARE(c.currentKey(), QStringLiteral("liga|week|2"));
        c.setScope(LigaScope::liga);
        QCOMPARE(c.currentKey(), QStringLiteral("liga|week|2")); // the same scope changes nothing
        c.setScope(LigaScope::amigos);
        c.setScope(LigaScope::liga);
        QCOMPARE(c.currentKey(), QStringLiteral("liga|week|-"));
        c.setStateCode(QStringLiteral("BA"));
        QCOMPARE(c.currentKey(), QStringLiteral("estadual|week|BA"));
    }

    void refreshAnswersTheThrottle()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaController c;
        QTRY_VERIFY(boardShown(c));
        w.clock->advance(10s);
        RequestLog log(w.session.backend());
        auto wait = runTask(c.refresh());
        QCOMPARE(wait.value(), 20);
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 0);
        w.clock->advance(20s);
        auto free = runTask(c.refresh());
        QCOMPARE(free.value(), 0);
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 1);
        QCOMPARE(log.count(QStringLiteral("get_my_league_summary")), 1); // forced past its cache
    }

    // A follow made on a profile changes the "Seguindo" board: a held one is read again on
    // its next showing or the tab's revalidation, however fresh; other boards are not.
    void followingBoardFollowsAFollow()
    {
        LigaWorld w;
        QVERIFY(w.start({300}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaController c;
        QTRY_VERIFY(boardShown(c) && !c.snapshot().loading);
        const auto rivalShown = [&] {
            const LigaSnapshot shown = c.snapshot();
            for (const RankingEntry &e : shown.board->entries)
                if (e.userId == w.rivals.front())
                    return true;
            return false;
        };
        c.setScope(LigaScope::amigos);
        QTRY_VERIFY(boardShown(c) && !c.snapshot().loading);
        QVERIFY(!rivalShown());

        RequestLog log(w.session.backend());
        auto followed = runTask(ProfilePageService::instance().followUser(w.rivals.front()));
        QVERIFY(followed.finished() && followed.value());
        w.clock->advance(5s);
        auto again = runTask(c.revalidate());
        QVERIFY(again.finished());
        QTRY_VERIFY(rivalShown());
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 1);

        // The national board held is still fresh: shown again without a read.
        c.setScope(LigaScope::nacional);
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 1);
        // Nothing changed since the last read of "Seguindo": no read either.
        c.setScope(LigaScope::amigos);
        QVERIFY(rivalShown());
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 1);

        auto unfollowed = runTask(ProfilePageService::instance().unfollowUser(w.rivals.front()));
        QVERIFY(unfollowed.finished() && unfollowed.value());
        c.setScope(LigaScope::nacional);
        c.setScope(LigaScope::amigos);
        QTRY_VERIFY(!rivalShown());
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 2);
    }

    void loadMoreMergesUpToTheParticipants()
    {
        LigaWorld w;
        QVERIFY(w.start({}, 100, QString()));
        QCOMPARE(w.session.control(QStringLiteral("league_seed"), Json::object()), 200);
        QVERIFY(w.holdProfile());
        LigaController c;
        c.setPeriod(LigaPeriod::all);
        QTRY_VERIFY(boardShown(c));
        const int participants = c.snapshot().board->participants;
        // 59 ranked seeded students (one hides) and the student.
        QCOMPARE(participants, 60);
        RequestLog log(w.session.backend());
        QList<qint64> offsets;
        while (int(c.snapshot().board->entries.size()) < participants && offsets.size() < 5) {
            const qsizetype before = log.count(QStringLiteral("get_league_ranking"));
            KELVRA_AWAIT(more, c.loadMore());
            QCOMPARE(log.count(QStringLiteral("get_league_ranking")), before + 1);
            offsets << readInt(log.bodies(QStringLiteral("get_league_ranking")).back(), "p_offset");
        }
        QCOMPARE(offsets, (QList<qint64>{30}));
        const auto board = *c.snapshot().board;
        QCOMPARE(int(board.entries.size()), participants);
        QSet<QString> ids;
        for (const RankingEntry &e : board.entries)
            ids.insert(e.userId);
        QCOMPARE(int(ids.size()), participants);
        KELVRA_AWAIT(done, c.loadMore());
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 1);
    }

    // The page's rows whose user is not held yet, after the held rows, in page order; a user
    // twice on the page comes once; the held rows stay as they are, repeats included.
    void pagesMergeByUserId_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<QStringList>("merged");
        const auto ids = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
        QTest::newRow("all new") << ids("a b") << ids("c d") << ids("a b c d");
        QTest::newRow("moved onto the page") << ids("a b c") << ids("c d") << ids("a b c d");
        QTest::newRow("moved from far up") << ids("a b c") << ids("d a e") << ids("a b c d e");
        QTest::newRow("all held") << ids("a b") << ids("b a") << ids("a b");
        QTest::newRow("twice on the page") << ids("a") << ids("b c b") << ids("a b c");
        QTest::newRow("held twice") << ids("a a") << ids("b") << ids("a a b");
        QTest::newRow("nothing held") << QStringList() << ids("a b") << ids("a b");
        QTest::newRow("empty page") << ids("a b") << QStringList() << ids("a b");
        QTest::newRow("long ids") << ids("8d1c0f3e-aaaa-4b1e-9c1d-000000000001 x") << ids("8d1c0f3e-aaaa-4b1e-9c1d-000000000001 8d1c0f3e-aaaa-4b1e-9c1d-000000000002")
                                  << ids("8d1c0f3e-aaaa-4b1e-9c1d-000000000001 x 8d1c0f3e-aaaa-4b1e-9c1d-000000000002");
    }
    void pagesMergeByUserId()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, page);
        QFETCH(QStringList, merged);
        const auto rows = [](const QStringList &users, int from) {
            std::vector<RankingEntry> out;
            for (const QString &u : users)
                out.push_back(ligaRow(from++, u, 100));
            return out;
        };
        QStringList got;
        for (const RankingEntry &e : ligaMergePage(rows(held, 1), rows(page, 100)))
            got << e.userId;
        QCOMPARE(got, merged);
    }

    void leagueChangesReloadAndSelect()
    {
        LigaWorld w;
        QVERIFY(w.start({}, 100, QString()));
        QCOMPARE(w.session.control(QStringLiteral("league_seed"), Json::object()), 200);
        QVERIFY(w.holdProfile());
        LigaController c;
        QTRY_VERIFY(boardShown(c));

        // A refused join changes nothing.
        QCOMPARE(outcomeOf(c.joinLeague(QStringLiteral("ZZZZ-ZZZZ"))), QStringLiteral("invalid_code"));
        QCOMPARE(c.snapshot().scope, LigaScope::nacional);

        // Joining selects the league and shows its board.
        KELVRA_AWAIT(joined, c.joinLeague(QStringLiteral("kelvra-26")));
        QCOMPARE(joined.value().role, QStringLiteral("member"));
        QCOMPARE(c.snapshot().scope, LigaScope::privada);
        QCOMPARE(c.snapshot().league->name, QStringLiteral("Turma do ENEM 2027"));
        QTRY_VERIFY(boardShown(c) && c.snapshot().board->league);

        KELVRA_AWAIT(made, c.createLeague(QStringLiteral("3º ano B")));
        const QString mine = made.value().id;
        QCOMPARE(c.snapshot().league->id, mine);
        QVERIFY(c.snapshot().league->code);
        QCOMPARE(c.snapshot().leagues.size(), size_t(2));

        // Leaving another league keeps the board shown; leaving the one shown goes national.
        KELVRA_AWAIT(left, c.leaveLeague(joined.value().id));
        QCOMPARE(c.snapshot().scope, LigaScope::privada);
        QCOMPARE(c.snapshot().league->id, mine);
        KELVRA_AWAIT(gone, c.deleteLeague(mine));
        QCOMPARE(c.snapshot().scope, LigaScope::nacional);
        QVERIFY(c.snapshot().leagues.empty());
        QTRY_VERIFY(boardShown(c));
    }

    // A failed list keeps the league shown; only a list without it leaves it.
    void aFailedListKeepsTheLeague()
    {
        LigaWorld w;
        QVERIFY(w.start({}, 100, QString()));
        QVERIFY(w.holdProfile());
        LigaController c;
        QTRY_VERIFY(boardShown(c));
        KELVRA_AWAIT(made, c.createLeague(QStringLiteral("Turma da tarde")));
        QTRY_VERIFY(boardShown(c));
        w.session.backend().stop();
        w.clock->advance(61s);
        KELVRA_AWAIT(again, c.revalidate());
        QCOMPARE(c.snapshot().scope, LigaScope::privada);
        QCOMPARE(c.snapshot().league->id, made.value().id);
        QCOMPARE(c.snapshot().leagues.size(), size_t(1));
        QVERIFY(c.snapshot().failed);
    }

    void silentAfterDispose()
    {
        LigaWorld w;
        QVERIFY(w.start({}, 100, QString()));
        RequestLog log(w.session.backend());
        QPointer<LigaController> c = new LigaController;
        int notified = 0;
        connect(c, &LigaController::changed, this, [&] { ++notified; });
        c->dispose();
        QTRY_VERIFY(log.count(QStringLiteral("get_league_ranking")) == 1 && log.count(QStringLiteral("get_my_leagues")) == 1);
        // The loads' replies arrive into a controller that is gone.
        delete c.data();
        KELVRA_AWAIT(after, UserProfileService::instance().getProfile());
        QCOMPARE(notified, 0);
    }
};

#include "tst_liga_controller.moc"
KELVRA_TEST_CLASS(TestLigaController)
