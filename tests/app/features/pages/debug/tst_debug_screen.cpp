// The debug panel over a local session: the status line's independent 3 s timers, the
// route field, the settings sheet's cut and full copy, the cache clears (what they remove
// and what they leave), seeding that writes four snapshots before its status, the texts
// shown without a session, and the mock exports opening the image export page.

#include "app/core/widgets/widgets_test_support.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/export/capture_boundary.h"
#include "core/export/image_export_screen.h"
#include "core/router/app_router.h"
#include "core/services/notification_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/timer/history/export/export_chart_widget.h"
#include "local_backend/local_backend.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/notification_presenter.h"
#include "platform/system/local_notifications.h"
#include "features/pages/debug/debug_action_tile.h"
#include "features/pages/debug/debug_screen.h"
#include "features/pages/debug/debug_settings_sheet.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "features/user/profile/widgets/header/avatar_frames_gallery.h"
#include "features/user/profile/widgets/header/showcase_hero.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QClipboard>
#include <algorithm>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

// Presses the panel's tiles as a user would, then reads back the status text, the stores or the
// page that opened. The window and the reduced motion are new for each test, and the local session
// starts with nobody signed in, so tests that need a user call signUp themselves. Some tiles
// finish their work after the click, which is why their results are polled with QTRY_ macros; a
// plain QCOMPARE right after a press demands that the status was set within the click. The _data
// slots supply the rows their namesake tests run through.
class TestDebugScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. A failed check in the helper counts against initTestCase,
    // and Qt Test then runs none of the tests.
    void initTestCase() { test::loadKitFonts(); }
    void init();
    void cleanup();
    void eachStatusClearsOnItsOwnTimer();
    void routeField_data();
    void routeField();
    void settingsSheetCutsButCopiesInFull();
    void clearingTheStoreCountsItsKeys();
    void clearingAllCachesKeepsOtherSettings();
    void clearingTheCycleCacheRereadsFromTheServer();
    void seedingWritesFourSnapshotsBeforeItsStatus();
    void mockExportsOpenTheImageExport_data();
    void mockExportsOpenTheImageExport();
    void withoutASession();
    void notificationTilesFireAtOnce_data();
    void notificationTilesFireAtOnce();
    void framesTileOpensTheFramesAndHeroes();
    void snapshots_data();
    void snapshots();

private:
    // Searches the window's whole child tree on each call, so it also finds a panel nested under a
    // navigator and keeps working after a test replaces m_window. It gives null while no panel
    // exists.
    DebugScreen *screen() const { return m_window->findChild<DebugScreen *>(); }
    // The click is delivered to the tile widget itself, at its centre, so a tile scrolled out of
    // view can be pressed too. The text must be the exact title of an existing tile.
    void press(const QString &tile) const { QTest::mouseClick(screen()->tile(tile), Qt::LeftButton); }
    test::LocalSession m_session;
    std::unique_ptr<QWidget> m_window;
    // A pointer rather than a plain member, so that the guard lives from init() to cleanup() and
    // not for the whole class.
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

void TestDebugScreen::init()
{
    // Taken before the window and the panel are built, so they are created under reduced motion.
    m_motion = std::make_unique<ui::ScopedReducedMotion>();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_window = test::shownWindow({390, 844});
    // The window owns the panel as its child. There is no layout between them, so the geometry is
    // set by hand here and again wherever a test resizes the window.
    auto *panel = new DebugScreen(m_window.get());
    panel->setGeometry(m_window->rect());
    panel->show();
}

void TestDebugScreen::cleanup()
{
    // The window goes first, so the panel is destroyed while the session is still running and
    // motion is still reduced.
    m_window.reset();
    m_session.stop();
    m_motion.reset();
}

void TestDebugScreen::eachStatusClearsOnItsOwnTimer()
{
    // With the clock fixed, time moves only through Clock::advance, so the test checks the three
    // seconds to within 10 ms without waiting for them.
    ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
    screen()->showStatus(QStringLiteral("primeiro"));
    Clock::advance(std::chrono::seconds(1));
    screen()->showStatus(QStringLiteral("segundo"));
    // The first status was shown at 0 s and the second at 1 s, so this lands on 2.99 s, 10 ms
    // before the first timer is due. The qWait(0) lets pending events run, so a timer that fired
    // early would show up in the check.
    Clock::advance(std::chrono::milliseconds(1990));
    QTest::qWait(0);
    QCOMPARE(screen()->status(), QStringLiteral("segundo"));
    // The first status's timer, three seconds after it, clears the second one too.
    Clock::advance(std::chrono::milliseconds(10));
    QTRY_COMPARE(screen()->status(), QString());
}

void TestDebugScreen::routeField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    // What is left in the field after Return: only the accepted route empties it, while rejected
    // input stays as it was typed.
    QTest::addColumn<QString>("fieldAfter");
    QTest::newRow("empty") << "" << "Digite uma rota válida." << "";
    QTest::newRow("blank stays as typed") << "   " << "Digite uma rota válida." << "   ";
    QTest::newRow("a route, trimmed") << " /hoje " << "Navegando para: /hoje" << "";
}

void TestDebugScreen::routeField()
{
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QFETCH(QString, fieldAfter);
    QVERIFY(!m_session.signUp(test::LocalSession::email("rota")).isEmpty());
    (void)appRouter();
    screen()->routeField()->setText(typed);
    // Return submits the field. Status and text are compared straight afterwards without polling,
    // so both must change within the key press.
    QTest::keyClick(screen()->routeField(), Qt::Key_Return);
    QCOMPARE(screen()->status(), status);
    QCOMPARE(screen()->routeField()->text(), fieldAfter);
}

void TestDebugScreen::settingsSheetCutsButCopiesInFull()
{
    // 103 characters, more than the 80 the sheet shows. The ending "fim" falls in the part that is
    // cut, so finding it in the clipboard proves that the copy is not made from the shortened
    // text.
    const QString longValue = QString(100, QLatin1Char('x')) + QStringLiteral("fim");
    AppStorage::settings().setString(QStringLiteral("zz_longo"), longValue);
    // The prefixes "aa" and "zz" put these two keys at the ends of the sorted list, so first(),
    // last(), startsWith and endsWith hold whatever other settings are stored between them.
    AppStorage::settings().setInt(QStringLiteral("aa_numero"), 7);
    press(QStringLiteral("Ver Preferências"));
    auto *sheet = m_window->findChild<DebugSettingsSheet *>();
    QVERIFY(sheet);
    const QStringList shown = sheet->shownValues();
    QCOMPARE(shown.first(), QStringLiteral("7")); // sorted: aa_numero first
    QCOMPARE(shown.last(), QString(80, QLatin1Char('x')) + QStringLiteral("..."));
    test::saveSnapshot(m_window.get(), QStringLiteral("debug_settings_sheet"));
    sheet->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("aa_numero = 7\n")));
    QVERIFY(copied.endsWith(QStringLiteral("zz_longo = ") + longValue));
    QCOMPARE(screen()->status(), QStringLiteral("Copiado para clipboard."));
}

void TestDebugScreen::clearingTheStoreCountsItsKeys()
{
    // Guarantees at least one key, so the first count cannot be zero by chance.
    AppStorage::settings().setBool(QStringLiteral("tour_pending"), true);
    // Counted before the press, because afterwards the store is empty and the number could not be
    // checked.
    const qsizetype keys = AppStorage::settings().keys().size();
    press(QStringLiteral("Limpar Preferências"));
    QCOMPARE(screen()->status(), QStringLiteral("Preferências limpo (%1 chaves removidas).").arg(keys));
    QVERIFY(AppStorage::settings().keys().isEmpty());
    // Clearing an empty store must still report, with a count of 0, instead of leaving the earlier
    // message.
    press(QStringLiteral("Limpar Preferências"));
    QCOMPARE(screen()->status(), QStringLiteral("Preferências limpo (0 chaves removidas)."));
}

void TestDebugScreen::clearingAllCachesKeepsOtherSettings()
{
    SettingsStore &settings = AppStorage::settings();
    settings.setJson(QStringLiteral("profile_cache_showcase_ana"), Json{{"saved_at", 1}});
    settings.setJson(QStringLiteral("sim_stats_room_r1"), Json{{"saved_at", 1}, {"data", Json::object()}});
    settings.setJson(QStringLiteral("sim_stats_individual_30"), Json{{"saved_at", 1}, {"data", Json::object()}});
    settings.setStringList(QStringLiteral("sim_stats_index"), {QStringLiteral("sim_stats_room_r1")});
    // Shares the beginning "profile_" with the cached showcase key but not "profile_cache_", so a
    // clear that matched too short a prefix would remove it and fail below.
    settings.setString(QStringLiteral("profile_theme"), QStringLiteral("escuro"));
    // The two cache objects are filled as well as the settings, since the tile has to empty both
    // places.
    SimulationListCache::instance().put(QStringLiteral("finished"), SimulationListResult{{SimulationListItem::fromJson(Json{{"id", "s1"}})}, 1});
    SimulationStatsCache::instance().remember(QStringLiteral("room_r1"), Json::object());
    // Shows that the entry really was there, so its absence after the press is the work of the
    // clear.
    QVERIFY(SimulationListCache::instance().get(QStringLiteral("finished")));

    press(QStringLiteral("Limpar todos os caches"));
    QTRY_COMPARE(screen()->status(), QStringLiteral("Todos os caches limpos."));
    QVERIFY(!settings.contains(QStringLiteral("profile_cache_showcase_ana")));
    QVERIFY(!settings.contains(QStringLiteral("sim_stats_room_r1")));
    QVERIFY(!settings.contains(QStringLiteral("sim_stats_individual_30")));
    // Only the content is checked: the index has to read back as an empty list, so no removed room
    // is still listed.
    QCOMPARE(settings.getStringList(QStringLiteral("sim_stats_index")), QStringList());
    // Keys that merely look alike, and everything else, stay.
    QCOMPARE(settings.getString(QStringLiteral("profile_theme")), QStringLiteral("escuro"));
    // This test never writes the key; it is expected to be true from the setup and to survive the
    // clear.
    QCOMPARE(settings.getBool(QStringLiteral("presentation_seen")), true);
    QVERIFY(!SimulationListCache::instance().get(QStringLiteral("finished")));
    QVERIFY(!SimulationStatsCache::instance().holds(QStringLiteral("room_r1")));
}

void TestDebugScreen::clearingTheCycleCacheRereadsFromTheServer()
{
    const QString uid = m_session.signUp(test::LocalSession::email("ciclo"));
    QVERIFY(!uid.isEmpty());
    SettingsStore &settings = AppStorage::settings();
    // The first two keys belong to the signed-in user and must go. The one ending in "outra"
    // belongs to another id and must stay, so the clear has to match the uid and not just the
    // common prefix.
    settings.setString(QStringLiteral("study_cycle_state_") + uid, QStringLiteral("{}"));
    settings.setInt(QStringLiteral("study_cycle_state_ts_") + uid, 1);
    settings.setString(QStringLiteral("study_cycle_state_outra"), QStringLiteral("{}"));
    HiveDB::instance().cycleDashboard().putRecord(uid + QStringLiteral("_4_all"),
                                                  StudyCycleDashboardSnapshot{1, QDateTime::currentDateTime(), StudyCycleDashboard{}});

    int stateReads = 0;
    // Adds 1 for each served request whose path ends in the state call's name; other requests add
    // 0, so background traffic does not disturb the count.
    connect(&m_session.backend(), &backend::LocalBackend::requestServed, this,
            [&](const QByteArray &, const QString &path) { stateReads += path.endsWith(QStringLiteral("/get_study_cycle_state")); });
    auto &cycle = StudyCycleService::instance();
    // Two reads in a row may cost only one request. Without this check, the count of 2 at the end
    // would not show that the clear caused the second request.
    KELVRA_AWAIT(first, cycle.getState());
    KELVRA_AWAIT(fresh, cycle.getState());
    QCOMPARE(stateReads, 1);

    press(QStringLiteral("Limpar cache do Ciclo"));
    QTRY_COMPARE(screen()->status(), QStringLiteral("Cache do Ciclo limpo. A próxima leitura vem do servidor."));
    QVERIFY(HiveDB::instance().cycleDashboard().keys().isEmpty());
    QVERIFY(!settings.contains(QStringLiteral("study_cycle_state_") + uid));
    QVERIFY(!settings.contains(QStringLiteral("study_cycle_state_ts_") + uid));
    QVERIFY(settings.contains(QStringLiteral("study_cycle_state_outra")));
    // The count goes from 1 to 2 only if this read reaches the server again, which is what the
    // status text promises.
    KELVRA_AWAIT(again, cycle.getState());
    QCOMPARE(stateReads, 2);
    QVERIFY(again.value());
}

void TestDebugScreen::seedingWritesFourSnapshotsBeforeItsStatus()
{
    const QString uid = m_session.signUp(test::LocalSession::email("painel"));
    QVERIFY(!uid.isEmpty());
    // -1 means that no status has arrived yet, which keeps that case apart from a status that
    // arrives with 0 snapshots stored.
    qsizetype keysAtStatus = -1;
    // Counts the keys inside the signal, at the moment the first non-empty status appears.
    // Counting after the wait would also pass if some snapshots were written later than the
    // message.
    connect(screen(), &DebugScreen::statusChanged, this, [&](const QString &s) {
        if (!s.isEmpty() && keysAtStatus < 0)
            keysAtStatus = HiveDB::instance().cycleDashboard().keys().size();
    });
    press(QStringLiteral("Inflar painel: Diário"));
    QTRY_VERIFY(keysAtStatus >= 0);
    QCOMPARE(keysAtStatus, 4);
    QCOMPARE(screen()->status(),
             QStringLiteral("Painel do Ciclo inflado (Diário). Vale por 10 min, depois o painel volta a buscar do servidor."));
    QCOMPARE(screen()->infoValues().first(), uid);
}

void TestDebugScreen::withoutASession()
{
    // The backend is running but nobody has signed up, so the seeding has no user to store under
    // and must write nothing.
    press(QStringLiteral("Inflar painel: Pouco"));
    QTRY_COMPARE(screen()->status(), QStringLiteral("Sem sessão ativa — entre numa conta primeiro."));
    QVERIFY(HiveDB::instance().cycleDashboard().keys().isEmpty());
    // The token tile may be absent, in which case tile() gives null and this part is skipped.
    if (DebugActionTile *token = screen()->tile(QStringLiteral("Copiar Bearer token"))) {
        QTest::mouseClick(token, Qt::LeftButton);
        QCOMPARE(screen()->status(), QStringLiteral("Nenhuma sessão ativa — sem token."));
    }
    const QStringList values = screen()->infoValues();
    // The first four info values show a dash without a user; the fifth is a flag and reads
    // "false". With a user, the first value is the uid, as the seeding test checks.
    QCOMPARE(values.mid(0, 4), (QStringList{"—", "—", "—", "—"}));
    QCOMPARE(values.at(4), QStringLiteral("false"));
}

void TestDebugScreen::notificationTilesFireAtOnce_data()
{
    QTest::addColumn<QString>("tile");
    // Zero or more makes the test sign up and set that streak on the backend first.
    QTest::addColumn<int>("streak"); // -1: no session
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("bodyStart");
    QTest::addColumn<QString>("status");

    const QString streak = QStringLiteral("Disparar — Ofensiva");
    const QString streakDone = QStringLiteral("Notificação de ofensiva disparada.");
    QTest::newRow("streak without a profile counts 0")
        << streak << -1 << 1200 << "Ofensiva em risco! [DEBUG]" << "Bora começar uma nova ofensiva" << streakDone;
    QTest::newRow("streak of the signed-in profile")
        << streak << 6 << 1200 << "Ofensiva em risco! [DEBUG]" << "Sua ofensiva de 6 dias está em risco!" << streakDone;
    QTest::newRow("study goal") << "Disparar — Meta de Estudo" << -1 << 1201 << "Você bateu sua meta hoje? [DEBUG]"
                                << "Sua meta é alguns minutos por dia." << "Notificação de meta de estudo disparada.";
    // The empty body start matches any text and the title is checked only by its ending, so this
    // row pins the id, the tag and the status but not the message.
    QTest::newRow("motivation") << "Disparar — Motivação Diária" << -1 << 1220 << "[DEBUG]" << ""
                                << "Notificação de motivação disparada.";
    QTest::newRow("weekly recap") << "Disparar — Recap Semanal" << -1 << 1202 << "Semana encerrada! Como foi? 📊 [DEBUG]"
                                  << "Veja seu progresso semanal" << "Notificação de recap semanal disparada.";
}

void TestDebugScreen::notificationTilesFireAtOnce()
{
    QFETCH(QString, tile);
    QFETCH(int, streak);
    QFETCH(int, id);
    QFETCH(QString, title);
    QFETCH(QString, bodyStart);
    QFETCH(QString, status);
    // Declared before the seam so that it outlives it: locals are destroyed in reverse order, and
    // the seam refers to this presenter.
    system::RecordingNotificationPresenter presenter;
    system::ScopedSeam<system::NotificationPresenter> seam(presenter);
    // Comes after the seam is in place, so the service starts up with the recording presenter.
    KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
    if (streak >= 0) {
        QVERIFY(!m_session.signUp(test::LocalSession::email("disparo")).isEmpty());
        // Writes the streak on the backend only; 204 is the reply for success without content.
        QCOMPARE(m_session.control(QStringLiteral("user_streak"),
                                   Json{{"user_id", SupabaseBackend::currentUserId()}, {"current_streak", streak}}),
                 204);
        // The profile held by the app does not know the new streak until it is read again. The
        // comparison below confirms it, so a wrong number in the body can then be blamed on the
        // tile.
        KELVRA_AWAIT(refreshed, authGuardProvider().refresh());
        QCOMPARE(authGuardProvider().profile()->currentStreak, streak);
    }

    press(tile);
    QTRY_COMPARE(screen()->status(), status);
    // Shown at once, never left on a schedule.
    QCOMPARE(presenter.shown.size(), 1);
    const system::NotificationContent &shown = presenter.shown.first();
    QCOMPARE(shown.id, id);
    // Only the ending is compared, so the title may have something in front of the expected text.
    QVERIFY2(shown.title.endsWith(title), qPrintable(shown.title));
    QVERIFY2(shown.body.startsWith(bodyStart), qPrintable(shown.body));
    QVERIFY(NotificationService::instance().notifications()->scheduledIds().isEmpty());

    // The cancel tile runs in every row, after the checks above, so it cannot hide a notification
    // left on a schedule.
    press(QStringLiteral("Cancelar todas as smart notifications"));
    QTRY_COMPARE(screen()->status(), QStringLiteral("Todas as smart notifications canceladas."));
}

void TestDebugScreen::mockExportsOpenTheImageExport_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("period");
    // The first statistics card's value. An empty total means that the row does not check it, as
    // for month and year.
    QTest::addColumn<QString>("total");
    QTest::newRow("today") << "Export — Hoje" << "Hoje" << "5h 12min";
    QTest::newRow("week") << "Export — Esta Semana" << "Esta Semana" << "23h 30min";
    QTest::newRow("month") << "Export — Este Mês" << "Este Mês" << QString();
    QTest::newRow("year") << "Export — Este Ano" << "Este Ano" << QString();
}

void TestDebugScreen::mockExportsOpenTheImageExport()
{
    QFETCH(QString, tile);
    QFETCH(QString, period);
    QFETCH(QString, total);
    // The panel as the home shell holds it: a page under a navigator.
    m_window.reset();
    // Replaces the window from init(), whose panel sat directly in it. The old one is dropped
    // first, so screen() can only find the panel that the router builds.
    m_window = test::shownWindow({390, 844});
    // One route is enough: "/" builds the panel. The router is a local while the window is a
    // member, so the window would outlive it if the test did not drop it at the end.
    Router router({.routes = {{.path = "/", .builder = [](const RouteState &) { return new DebugScreen; }}}});
    auto *nav = new Navigator(&router, m_window.get());
    nav->setGeometry(m_window->rect());
    nav->show();
    QTRY_VERIFY(screen());

    press(tile);
    ImageExportScreen *page = nullptr;
    // The assignment sits inside the polled expression, so the search is repeated until the page
    // exists and is visible.
    QTRY_VERIFY((page = m_window->findChild<ImageExportScreen *>()) && page->isVisible());
    auto *card = page->boundary()->findChild<ExportChartWidget *>();
    QVERIFY(card);
    QCOMPARE(card->header().periodLabel(), period);
    // Today's card carries its own title; the other three periods share one.
    QCOMPARE(card->header().title(), period == QStringLiteral("Hoje") ? QStringLiteral("Larimel") : QStringLiteral("Larimel Dev"));
    if (!total.isEmpty())
        QCOMPARE(card->statsRow().cards().first().value(), total);
    // The panel does not wait for the page: it shows no status of its own.
    QCOMPARE(screen()->status(), QString());
    test::saveSnapshot(page, QStringLiteral("debug_mock_export_") + QString(QTest::currentDataTag()));
    page->closeScreen();
    // The page may be removed only after later events have run, so its disappearance is polled.
    QTRY_VERIFY(!m_window->findChild<ImageExportScreen *>());
    m_window.reset(); // before the router it shows
}

void TestDebugScreen::framesTileOpensTheFramesAndHeroes()
{
    press(QStringLiteral("Molduras"));
    AvatarFramesGallery *gallery = nullptr;
    QTRY_VERIFY((gallery = m_window->findChild<AvatarFramesGallery *>()) && gallery->isVisible());
    QCOMPARE(gallery->frames().size(), 9 * 6); // every frame in every tone
    QCOMPARE(gallery->heroes().size(), 5 * 2); // five samples, phone and desktop
    int wide = 0;
    // Each of the five samples appears once per layout, so exactly half of the 10 heroes must be
    // wide.
    for (const ShowcaseHero *hero : gallery->heroes())
        wide += hero->isWide() ? 1 : 0;
    QCOMPARE(wide, 5);
    // Motion is reduced here: every frame is at rest at once, also after "Girar de novo".
    QTRY_VERIFY(std::all_of(gallery->frames().begin(), gallery->frames().end(),
                            [](const AvatarFrameRing *f) { return f->turns() == 0 && !f->spinning(); }));
    // Replaying must leave the count at 54, neither dropping rings nor adding a second set.
    gallery->replay();
    QCOMPARE(gallery->frames().size(), 9 * 6);
    test::saveSnapshot(m_window.get(), QStringLiteral("debug_frames_tile"));
}

void TestDebugScreen::snapshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(390, 844);
    QTest::newRow("desktop") << QSize(1440, 900);
}

void TestDebugScreen::snapshots()
{
    QFETCH(QSize, size);
    m_window->resize(size);
    // Resizing the window does not resize the panel, as no layout connects them.
    screen()->setGeometry(m_window->rect());
    // Gives the status line a text, so that it appears in the images.
    screen()->showStatus(QStringLiteral("Tour resetado. Feche e abra o app para ver o tour."));
    QVERIFY(screen()->tileTitles().contains(QStringLiteral("Cancelar todas as smart notifications")));
    // The size is part of the name, for example debug_panel_390x844, so the phone and desktop rows
    // do not overwrite each other.
    test::saveSnapshot(m_window.get(), QStringLiteral("debug_panel_%1x%2").arg(size.width()).arg(size.height()));
    // The whole list, below the fold included.
    test::saveSnapshot(screen()->findChild<QScrollArea *>()->widget(),
                       QStringLiteral("debug_panel_list_%1x%2").arg(size.width()).arg(size.height()));
}

KELVRA_TEST_CLASS(TestDebugScreen)
#include "tst_debug_screen.moc"
