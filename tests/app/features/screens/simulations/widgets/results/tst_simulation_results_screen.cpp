// The results screen over the local backend: a finished result in its phone or desktop
// arrangement (979/980 px), the side effects' requests once per screen, the staged
// reveal begun by the result without waiting for the streak and the one celebration in
// virtual time with reduced motion on and off, the streak sheet, the card saved from
// the share sheet the next steps open, a pending result (one redirect; with the waiting screen's marker, a
// reload in place every 3 s), a hand-in not yet made, and the 15 s time-out whose late
// reply is kept under the time-out view.

#include "core/motion/app_motion.h"
#include "core/router/default_transition.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/streak_sheet.h"
#include "features/screens/simulations/widgets/results/result_hero.h"
#include "features/screens/simulations/widgets/results/result_question_strip.h"
#include "features/screens/simulations/widgets/results/result_share_card.h"
#include "features/screens/simulations/widgets/results/result_share_sheet.h"
#include "features/screens/simulations/widgets/shared/sim_count_up.h"
#include "features/screens/simulations/widgets/shared/sim_score_ring.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "features/screens/simulations/widgets/shared/simulation_celebration.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"
#include "platform/async/clock.h"
#include "platform/system/save_file_dialog.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/tokens.h"
#include "result_router_fixture.h"
#include "result_test_support.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/manual_animation_clock.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/snapshot.h"
#include "support/toast_log.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvra;

namespace {
using Body = SimulationResultsScreen::Body;

// "reopen_room": the room is running again and one member has not handed in yet.
void addReopenControl(backend::LocalBackend &backend)
{
    backend.catalogue().addTestControl(QStringLiteral("reopen_room"), [](backend::Database &db, const Json &body, const QDateTime &now) -> Json {
        const QString room = readString(body, "room_id");
        const QString uid = readString(body, "user_id");
        db.exec(QStringLiteral("UPDATE simulation_rooms SET status = 'started', started_at = ?, finished_at = NULL WHERE id = ?"),
                {backend::timestampText(now), room});
        db.exec(QStringLiteral("UPDATE simulation_room_members SET submitted_at = NULL WHERE room_id = ? AND user_id = ?"), {room, uid});
        db.exec(QStringLiteral("DELETE FROM simulation_records WHERE room_id = ? AND user_id = ?"), {room, uid});
        return Json::object();
    });
}

// "rrrrw" → "80%".
QString answersPercent(const QString &answers)
{
    return QStringLiteral("%1%").arg(std::lround(100.0 * answers.count(QLatin1Char('r')) / answers.size()));
}

CustomDialogButton *button(QWidget *root, const QString &label)
{
    for (auto *b : root->findChildren<CustomDialogButton *>())
        if (b->accessibleName() == label)
            return b;
    return nullptr;
}
} // namespace

class TestSimulationResultsScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadResultAssets()); }
    void cleanupTestCase() { AppMotion::setReduced(false); }

    void init()
    {
        AppMotion::setReduced(true);
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        test::addSimulationHistoryControl(m_session.backend());
        addReopenControl(m_session.backend());
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_bia.isEmpty() && !m_ana.isEmpty());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        m_log.reset();
        m_session.stop();
    }

    // The arrangement follows the body's width, across 980 both ways.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("body");
        QTest::newRow("390") << 390 << int(Body::phone);
        QTest::newRow("979") << 979 << int(Body::phone);
        QTest::newRow("980") << 980 << int(Body::desktop);
        QTest::newRow("1440") << 1440 << int(Body::desktop);
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, body);
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrwr-")}), 1);
        test::ResultRouterFixture f;
        QVERIFY(f.show({width, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + room);
        auto *screen = f.find<SimulationResultsScreen>();
        QVERIFY(screen);
        QVERIFY(test::waitUntil([&] { return screen->body() == Body(body); }));
        QVERIFY(screen->controller()->result());
        QCOMPARE(screen->controller()->result()->answers.size(), 4);
        auto *hero = screen->findChild<ResultHero *>();
        QVERIFY(hero);
        QCOMPARE(hero->compact(), Body(body) == Body::phone);
        test::saveSnapshot(f.nav.get(), QStringLiteral("results-solo-%1").arg(width));
        f.nav->resize(Body(body) == Body::phone ? 980 : 979, 844);
        QVERIFY(test::waitUntil([&] { return screen->body() == (Body(body) == Body::phone ? Body::desktop : Body::phone); }));
    }

    // Built ahead out of sight (the exam does it during its "Respostas enviadas!" pause), the
    // page loads its result but keeps its reveal for when it is shown; the go then shows that
    // same page, its reveal runs, and the question strip's reference bars are in, each at the
    // full width of its tile, at phone and desktop widths.
    void builtAheadRevealsWhenShown_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {420, 1024, 1280, 1440})
            QTest::newRow(QByteArray::number(width).constData()) << width;
    }
    void builtAheadRevealsWhenShown()
    {
        QFETCH(int, width);
        const QString room =
            test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrw--"), test::runAttempt(m_bia, "rrrrr")}), 1);
        // The application's page transition, from a page shown below.
        test::ResultRouterFixture f(std::nullopt, defaultTransition());
        QVERIFY(f.show({width, 844}));
        f.router->go(QStringLiteral("/simulations"));
        QCoreApplication::processEvents();
        const QString at = QStringLiteral("/simulations/results/") + room;
        f.router->prebuild(at);
        QCOMPARE(f.router->prebuiltPages(), 1);
        auto *screen = f.nav->findChild<SimulationResultsScreen *>();
        QVERIFY(screen && !screen->isVisible());
        QVERIFY(test::waitUntil([&] { return screen->controller()->result().has_value(); }));
        QCoreApplication::processEvents();
        QCOMPARE(screen->reveal()->step(), 0);
        f.router->go(at);
        QCOMPARE(f.find<SimulationResultsScreen>(), screen);
        QVERIFY(test::waitUntil([&] { return screen->reveal()->step() == SimRevealController::kLastStep; }));
        auto *strip = screen->findChild<ResultQuestionStrip *>();
        QVERIFY(strip && strip->isVisible());
        QVERIFY(test::waitUntil([&] { return !strip->reference().room.isEmpty(); }));
        QCOMPARE(strip->tiles().size(), 5);
        // Each bar as the strip draws: the room's fill (every question was right for one of
        // the two) in the accent at the bottom of its track.
        const QImage shot = strip->grab().toImage();
        const QColor accent = ui::color::Accent.color();
        for (ResultStripTile *tile : strip->tiles()) {
            ResultBarPainter *bar = tile->bar();
            QVERIFY(tile->isVisible() && bar->isVisible());
            QVERIFY(bar->height() > 0);
            QCOMPARE(bar->width(), tile->width());
            QVERIFY(bar->roomPct().value_or(0) > 0);
            const QPoint bottom = bar->mapTo(strip, QPoint(bar->width() / 2, bar->height() - 2)) * shot.devicePixelRatio();
            const QColor seen = shot.pixelColor(bottom);
            QVERIFY2(std::abs(seen.red() - accent.red()) + std::abs(seen.green() - accent.green()) + std::abs(seen.blue() - accent.blue()) < 24,
                     qPrintable(QStringLiteral("question %1: %2").arg(tile->number()).arg(seen.name())));
        }
        test::saveSnapshot(f.nav.get(), QStringLiteral("results-built-ahead-%1").arg(width));
    }

    // The first load activates the streak and starts the reminder and the two checks;
    // a retry loads again without repeating them.
    void sideEffectsOnce()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrrrr")}), 1);
        test::ResultRouterFixture f;
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + room);
        auto *screen = f.find<SimulationResultsScreen>();
        // The streak check, then the simulations check once the completed count is read.
        QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("trigger_achievement_check")) >= 2 &&
                                             m_log->count(QStringLiteral("user_simulation_stats")) == 1; }));
        const int checks = m_log->count(QStringLiteral("trigger_achievement_check"));
        QCOMPARE(m_log->count(QStringLiteral("update_daily_streak")), 1);
        QCOMPARE(m_log->count(QStringLiteral("get_simulation_results")), 1);
        screen->retry();
        QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("get_simulation_results")) == 2 && !screen->controller()->loading(); }));
        QCOMPARE(m_log->count(QStringLiteral("update_daily_streak")), 1);
        QCOMPARE(m_log->count(QStringLiteral("user_simulation_stats")), 1);
        QCOMPARE(m_log->count(QStringLiteral("trigger_achievement_check")), checks);
    }

    // The reveal in virtual time, begun by the result itself before the day's streak is
    // back, and the celebration once for 80 % and up; the streak sheet of the day's first
    // study 3,550 ms after the reveal began (at once when reduced).
    void revealAndCelebration_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("celebrates");
        QTest::newRow("motion, 80%") << false << "rrrrw" << true;
        QTest::newRow("motion, 60%") << false << "rrrww" << false;
        QTest::newRow("reduced, 100%") << true << "rrrrr" << true;
    }
    void revealAndCelebration()
    {
        QFETCH(bool, reduced);
        QFETCH(QString, answers);
        QFETCH(bool, celebrates);
        AppMotion::setReduced(reduced);
        test::ManualAnimationClock frames;
        const QByteArray pattern = answers.toLatin1();
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, pattern.constData())}), 1);
        ScopedFixedClock clock(QDateTime::currentDateTime());
        test::ResultRouterFixture f;
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + room);
        auto *screen = f.find<SimulationResultsScreen>();
        QSignalSpy settled(screen, &SimulationResultsScreen::loadSettled);
        SimRevealController *reveal = screen->reveal();
        // What the page showed when the reveal first moved: the result, with the streak
        // (which settles the load) still out.
        int settledAtReveal = -1;
        bool resultAtReveal = false;
        connect(reveal, &SimRevealController::changed, screen, [&] {
            if (settledAtReveal >= 0)
                return;
            settledAtReveal = int(settled.count());
            resultAtReveal = screen->body() == Body::phone;
        });
        QVERIFY(test::waitUntil([&] { return settled.count() == 1; }));
        QCOMPARE(settledAtReveal, 0);
        QVERIFY(resultAtReveal);
        if (reduced) {
            QCOMPARE(reveal->step(), 3);
            QVERIFY(!reveal->started());
        } else {
            // Every block hidden, then the hero after the first wait.
            QVERIFY(reveal->started());
            QCOMPARE(reveal->step(), SimRevealController::kNothing);
            clock.advance(SimulationResultsScreen::kRevealCadence.firstWait);
            QVERIFY(test::waitUntil([&] { return reveal->step() == 0; }));
            auto *hero = screen->findChild<ResultHero *>();
            QVERIFY(hero && hero->count());
            QCOMPARE(hero->count()->shownText(), QStringLiteral("0%"));
            QCOMPARE(hero->ring()->progress(), 0.0);
            frames.advance(450);
            QVERIFY(hero->count()->shownValue() > 0 && hero->count()->shownValue() < hero->count()->target());
            frames.advance(450);
            QCOMPARE(hero->count()->shownText(), answersPercent(answers));
            QCOMPARE(hero->ring()->progress(), hero->ring()->targetProgress());
            for (int step = 1; step <= 3; ++step) {
                QVERIFY(!screen->celebration()->played());
                clock.advance(SimulationResultsScreen::kRevealCadence.stepWait);
                QVERIFY(test::waitUntil([&] { return reveal->step() == step; }));
            }
            QCOMPARE(reveal->length(), std::chrono::milliseconds(550 + 3 * 750 + 420));
        }
        QVERIFY(test::waitUntil([&] { return screen->celebration()->played() == celebrates; }));
        // 3,550 ms after the reveal began; nothing left to wait for when reduced.
        if (!reduced) {
            QVERIFY(!f.nav->findChild<StreakSheet *>());
            clock.advance(std::chrono::milliseconds(3550 - 2800 - 1));
            QCoreApplication::processEvents();
            QVERIFY(!f.nav->findChild<StreakSheet *>());
        }
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(test::waitUntil([&] { return f.nav->findChild<StreakSheet *>() != nullptr; }));
        QCOMPARE(screen->celebration()->played(), celebrates);
    }

    // "Compartilhar" in the next steps opens the share sheet over the results, and its
    // "Salvar PNG" writes the card as a 1080 × 1920 PNG where the save dialog says.
    void shareSavesTheCard()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrrrw")}), 1);
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        dialog.answer = dir.filePath(QStringLiteral("carta.png"));
        system::ScopedSeam<system::SaveFileDialog> saveSeam(dialog);
        test::ResultRouterFixture f;
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + room);
        auto *screen = f.find<SimulationResultsScreen>();
        QVERIFY(test::waitUntil([&] { return screen->body() == Body::phone && screen->reveal()->step() == 3; }));
        test::ToastLog toasts(f.nav.get());
        auto *steps = screen->findChild<ResultNextSteps *>();
        QVERIFY(steps && steps->tile(QStringLiteral("Compartilhar")));
        test::tapWidget(steps->tile(QStringLiteral("Compartilhar")));
        ResultShareSheet *sheet = nullptr;
        QVERIFY(test::waitUntil([&] { return (sheet = f.nav->findChild<ResultShareSheet *>()) && sheet->actionTile(QStringLiteral("Salvar PNG")); }));
        QCOMPARE(sheet->card()->headline().title, ResultHeadline::of(*screen->controller()->result()).title);
        test::tapWidget(sheet->actionTile(QStringLiteral("Salvar PNG")));
        QVERIFY(test::waitUntil([&] { return !toasts.shown.isEmpty(); }));
        QVERIFY2(toasts.shown.first().startsWith(QStringLiteral("ok: Salvo em ")), qPrintable(toasts.shown.join('|')));
        const QImage saved(*dialog.answer);
        QCOMPARE(saved.size(), QSize(1080, 1920));
        QCOMPARE(saved.pixelColor(540, 3).alpha(), 255);
    }

    // A pending result: one redirect to the waiting screen; opened from there, the
    // screen stays on its loading view and asks again every 3 s.
    void pending_data()
    {
        QTest::addColumn<bool>("fromWaiting");
        QTest::newRow("redirects once") << false;
        QTest::newRow("reloads in place") << true;
    }
    void pending()
    {
        QFETCH(bool, fromWaiting);
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrw--"), test::runAttempt(m_bia, "rrrrr")}), 1);
        QCOMPARE(m_session.control(QStringLiteral("reopen_room"), Json{{"room_id", room}, {"user_id", m_bia}}) / 100, 2);
        ScopedFixedClock clock(QDateTime::currentDateTime());
        test::ResultRouterFixture f;
        QVERIFY(f.show({390, 844}));
        QVariantMap extra;
        if (fromWaiting)
            extra.insert(QString::fromLatin1(SimulationResultsScreen::kFromWaitingKey), true);
        f.router->go(QStringLiteral("/simulations/results/") + room, extra);
        const QString waiting = QStringLiteral("/simulations/waiting-results/") + room;
        if (!fromWaiting) {
            QVERIFY(test::waitUntil([&] { return f.reached.last() == waiting; }));
            QCOMPARE(f.reached.count(waiting), 1);
            return;
        }
        auto *screen = f.find<SimulationResultsScreen>();
        QVERIFY(test::waitUntil([&] { return screen->body() == Body::pending; }));
        QCOMPARE(screen->shownMessage(), QStringLiteral("Carregando resultados..."));
        for (int round = 2; round <= 3; ++round) {
            QVERIFY(test::waitUntil([&] { return !screen->controller()->loading(); }));
            // The reload is armed right after the loading frame.
            QCoreApplication::processEvents();
            clock.advance(std::chrono::milliseconds(3000));
            QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("get_simulation_results")) == round; }));
        }
        QVERIFY(!f.reached.contains(waiting));
        QCOMPARE(m_log->count(QStringLiteral("update_daily_streak")), 1);
    }

    // Errors by code: not handed in (orange), any other (grey); "Voltar" and "Tentar novamente".
    void notSubmitted()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrw--"), test::runAttempt(m_bia, "rrrrr")}), 1);
        QCOMPARE(m_session.control(QStringLiteral("reopen_room"), Json{{"room_id", room}, {"user_id", m_ana}}) / 100, 2);
        test::ResultRouterFixture f;
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + room);
        auto *screen = f.find<SimulationResultsScreen>();
        QVERIFY(test::waitUntil([&] { return screen->body() == Body::error; }));
        QCOMPARE(*screen->controller()->error(), QStringLiteral("simulation_not_submitted"));
        QCOMPARE(screen->shownMessage(), QStringLiteral("Seus resultados ainda estão sendo processados."));
        QCOMPARE(m_log->count(QStringLiteral("update_daily_streak")), 0);
        test::saveSnapshot(f.nav.get(), QStringLiteral("results-not-submitted"));
        auto *back = button(screen, QStringLiteral("Voltar"));
        QVERIFY(back);
        test::tapWidget(back);
        QVERIFY(test::waitUntil([&] { return f.reached.last() == QStringLiteral("/simulations"); }));
    }

    // No reply within 15 s: the time-out view; the late reply is stored under it, and
    // "Tentar novamente" shows the result.
    void timeout()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrrrw")}), 1);
        const QUrl base = m_session.backend().baseUrl();
        QCOMPARE(test::callControl(base, "PUT", QStringLiteral("/__test/latency"),
                                   Json{{"ms", 300}, {"path", "/rest/v1/rpc/get_simulation_results"}})
                     .status,
                 204);
        ScopedFixedClock clock(QDateTime::currentDateTime());
        test::ResultRouterFixture f;
        QVERIFY(f.show({390, 844}));
        f.router->go(QStringLiteral("/simulations/results/") + room);
        auto *screen = f.find<SimulationResultsScreen>();
        QCOMPARE(screen->body(), Body::loading);
        clock.advance(SimulationResultsController::kLoadTimeout);
        QVERIFY(test::waitUntil([&] { return screen->body() == Body::error; }));
        QCOMPARE(screen->shownMessage(), QStringLiteral("O carregamento demorou mais que o esperado. Tente novamente."));
        QVERIFY(test::waitUntil([&] { return screen->controller()->result().has_value(); }));
        QCOMPARE(screen->body(), Body::error);
        QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("update_daily_streak")) == 1; }));
        QCOMPARE(test::callControl(base, "DELETE", QStringLiteral("/__test/latency")).status, 204);
        test::tapWidget(button(screen, QStringLiteral("Tentar novamente")));
        QVERIFY(test::waitUntil([&] { return screen->body() == Body::phone; }));
    }

private:
    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    QString m_ana;
    QString m_bia;
};

KELVRA_TEST_CLASS(TestSimulationResultsScreen)
#include "tst_simulation_results_screen.moc"
