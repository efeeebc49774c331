// "E agora?" on the local backend: which tiles a result offers, the rematch and the
// practice opening the new room's lobby in place of the results (the hub's list memory
// emptied), a refusal left as a toast with the tile idle again, a second tap while one
// creation runs, and the links (two pushes that keep the results, one go).

#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "result_router_fixture.h"
#include "result_test_support.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/toast_log.h"

#include <QtTest>

using namespace kelvra;

namespace {
// One finished room of 5 questions drawn from a bank of 60, so that the subjects a
// student missed still have questions the student has not seen (a practice needs them).
QString playOnLargeBank(test::LocalSession &session, Json attempts)
{
    const QString at = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate);
    const Json runs = Json::array({Json{{"questions", 5}, {"at", at}, {"attempts", std::move(attempts)}}});
    const test::ControlReply r = test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_runs"),
                                                   Json{{"bank_size", 60}, {"runs", runs}});
    const QStringList rooms = readStringList(r.json, "room_ids");
    return rooms.isEmpty() ? QString() : rooms.first();
}

QStringList tileTitles(const ResultNextSteps *panel)
{
    QStringList out;
    for (const SimTappable *t : panel->tiles())
        out << t->accessibleName();
    return out;
}
} // namespace

class TestResultNextSteps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadResultAssets()); }

    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        test::addSimulationHistoryControl(m_session.backend());
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_bia.isEmpty() && !m_ana.isEmpty());
        m_shared = playOnLargeBank(m_session, Json::array({test::runAttempt(m_ana, "rrw--"), test::runAttempt(m_bia, "rrrrr")}));
        m_solo = playOnLargeBank(m_session, Json::array({test::runAttempt(m_ana, "rrrrr")}));
        QVERIFY(!m_shared.isEmpty() && !m_solo.isEmpty());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        m_log.reset();
        m_session.stop();
    }

    // Tiles by condition; "Compartilhar" and the three links always.
    void tilesByResult_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QString>("rematchText");
        QTest::newRow("solo, all right") << R"({"members_total": 1})" << "rrr" << QStringList{"Compartilhar"} << "";
        QTest::newRow("solo, one blank") << R"({"members_total": 1})" << "rr-" << QStringList{"Treinar o que errei", "Compartilhar"} << "";
        QTest::newRow("duel") << R"({"members_total": 2, "mode": "duel"})" << "rw"
                              << QStringList{"Revanche", "Treinar o que errei", "Compartilhar"}
                              << "Outro duelo, questões novas. Seu rival recebe o convite.";
        QTest::newRow("room") << R"({"members_total": 5})" << "rr" << QStringList{"Revanche", "Compartilhar"}
                              << "Prova nova, mesma turma. Quem jogou recebe o convite.";
    }
    void tilesByResult()
    {
        QFETCH(QString, json);
        QFETCH(QString, answers);
        QFETCH(QStringList, tiles);
        QFETCH(QString, rematchText);
        const QByteArray pattern = answers.toLatin1();
        ResultNextSteps panel(test::resultWith(json.toUtf8().constData(), pattern.constData()), QStringLiteral("r1"), {});
        QCOMPARE(tileTitles(&panel), tiles);
        QStringList links;
        for (const SimTappable *l : panel.links())
            links << l->accessibleName();
        QCOMPARE(links, (QStringList{"Gabarito comentado", "Estatísticas detalhadas", "Meus simulados"}));
        if (!rematchText.isEmpty())
            QCOMPARE(panel.tile(QStringLiteral("Revanche"))->findChild<ResultStepTile *>()->text(), rematchText);
    }

    // A creation replaces the results with the new room's lobby and empties the lists' memory.
    void createOpensLobby_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("rematch") << "Revanche" << "rematch_room";
        QTest::newRow("practice") << "Treinar o que errei" << "create_practice_from_room";
    }
    void createOpensLobby()
    {
        QFETCH(QString, tile);
        QFETCH(QString, procedure);
        SimulationListCache::instance().put(QStringLiteral("finished"), SimulationListResult{});
        test::ResultRouterFixture f(test::resultWith(R"({"members_total": 2})", "rrw--"));
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + m_shared);
        test::ToastLog toasts(f.nav.get());
        auto *panel = f.find<ResultNextSteps>();
        QVERIFY(panel);
        test::tapWidget(panel->tile(tile));
        QVERIFY(panel->tile(tile)->findChild<ResultStepTile *>()->busy());
        QVERIFY2(test::waitUntil([&] { return f.reached.last().startsWith(QStringLiteral("/simulations/room/")); }),
                 qPrintable(f.reached.join(QLatin1Char(' ')) + QLatin1Char(' ') + toasts.shown.join(QLatin1Char('|'))));
        QCOMPARE(m_log->count(procedure), 1);
        QCOMPARE(f.router->depth(), 1);
        QVERIFY(!SimulationListCache::instance().get(QStringLiteral("finished")));
    }

    // The server's refusal: a toast with the code's message, the tile idle and tappable again.
    void refusal()
    {
        test::ResultRouterFixture f(test::resultWith(R"({"members_total": 2})", "rrrrr"));
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + m_solo);
        test::ToastLog toasts(f.nav.get());
        auto *panel = f.find<ResultNextSteps>();
        QVERIFY(panel);
        test::tapWidget(panel->tile(QStringLiteral("Revanche")));
        QVERIFY(test::waitUntil([&] { return panel->busy() == ResultNextSteps::Busy::none; }));
        QVERIFY(test::waitUntil([&] { return !toasts.shown.isEmpty(); }));
        QVERIFY2(toasts.shown.first().startsWith(QStringLiteral("erro: ")), qPrintable(toasts.shown.join('|')));
        QCOMPARE(f.reached.last(), QStringLiteral("/simulations/results/") + m_solo);
        QVERIFY(panel->tile(QStringLiteral("Revanche"))->isTapEnabled());
        QVERIFY(!panel->tile(QStringLiteral("Revanche"))->findChild<ResultStepTile *>()->busy());
    }

    // While the practice is being made, "Revanche" takes the tap but starts nothing.
    void secondTapWhileOneRuns()
    {
        test::ResultRouterFixture f(test::resultWith(R"({"members_total": 2})", "rrw--"));
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + m_shared);
        auto *panel = f.find<ResultNextSteps>();
        test::tapWidget(panel->tile(QStringLiteral("Treinar o que errei")));
        QVERIFY(!panel->tile(QStringLiteral("Treinar o que errei"))->isTapEnabled());
        test::tapWidget(panel->tile(QStringLiteral("Revanche")));
        QVERIFY(!panel->tile(QStringLiteral("Revanche"))->findChild<ResultStepTile *>()->busy());
        QVERIFY2(test::waitUntil([&] { return f.reached.last().startsWith(QStringLiteral("/simulations/room/")); }),
                 qPrintable(f.reached.join(QLatin1Char(' '))));
        QCOMPARE(m_log->count(QStringLiteral("create_practice_from_room")), 1);
        QCOMPARE(m_log->count(QStringLiteral("rematch_room")), 0);
    }

    // Two links open on top (back returns to the results), the third replaces them.
    void links_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("depth");
        QTest::newRow("answer key") << 0 << "/simulations/results/%1/gabarito" << 2;
        QTest::newRow("statistics") << 1 << "/simulations/history/%1" << 2;
        QTest::newRow("my simulations") << 2 << "/simulations" << 1;
    }
    void links()
    {
        QFETCH(int, index);
        QFETCH(QString, location);
        QFETCH(int, depth);
        test::ResultRouterFixture f(test::resultWith(R"({"members_total": 2})", "rr"));
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + m_shared);
        auto *panel = f.find<ResultNextSteps>();
        test::tapWidget(panel->links().at(index));
        const QString want = location.contains(QLatin1String("%1")) ? location.arg(m_shared) : location;
        // A pushed page keeps the router's reported location: the top page's own state tells.
        QVERIFY2(test::waitUntil([&] { return f.router->currentState().location == want; }),
                 qPrintable(f.router->currentState().location));
        QCOMPARE(f.router->depth(), depth);
    }

private:
    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    QString m_ana;
    QString m_bia;
    QString m_shared;
    QString m_solo;
};

KELVRA_TEST_CLASS(TestResultNextSteps)
#include "tst_result_next_steps.moc"
