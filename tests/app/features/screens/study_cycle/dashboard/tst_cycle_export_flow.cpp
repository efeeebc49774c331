// The «Painel do Ciclo» export over the local backend, on the page inside a navigator: the
// busy flag while the flow runs (a second press opens nothing), exactly three formats
// under "Exportando 12 semanas", the text and JSON previews under kelvra_ciclo_12sem, the
// story image page with its card, and a dismissal that clears the flag.

#include "../cycle_service_session.h"
#include "app/core/export/export_test_support.h"
#include "core/db/hive_db.h"
#include "core/export/capture_boundary.h"
#include "core/export/export_format_sheet.h"
#include "core/export/format_tile.h"
#include "core/export/image_export_screen.h"
#include "core/export/text_preview_screen.h"
#include "core/supabase/supabase_backend.h"
#include "core/utils/study_day.h"
#include "cycle_export_fixture.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_story_card.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QTest>
#include <QTextEdit>

using namespace kelvra;

// Runs the export of the dashboard page from the press to the closed result, with real widgets and
// a cached dashboard in place of a computed one. A test calls open() to seed the cache and mount
// the page in a navigator, starts the flow with onExportTap(), picks a tile through choose(), then
// closes what appeared and waits for exporting() to fall. Waiting is needed because the flow
// finishes through the event loop, not inside the call. The session, motion guard, window and
// router live in members that init(), open() and cleanup() manage.
class TestCycleExportFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init()
    {
        m_motion = std::make_unique<ui::ScopedReducedMotion>(true);
        QVERIFY(m_world.start());
    }
    void cleanup()
    {
        // The widgets go before the service is reset, and the service is reset while the session
        // is still up. Stopping the session first would leave both working against a closed store.
        m_router.reset();
        m_window.reset();
        (void)test::runTask(StudyCycleDashboardService::instance().reset());
        m_world.stop();
        m_motion.reset();
    }

    void formatsAndBusyFlag()
    {
        StudyCycleDashboardScreen *screen = open();
        screen->onExportTap();
        ExportFormatSheet *sheet = nullptr;
        // The sheet can be found before it is laid out, so its width is awaited as well as its
        // existence.
        QTRY_VERIFY((sheet = m_window->findChild<ExportFormatSheet *>()) && sheet->width() > 0);
        QVERIFY(screen->exporting());
        QList<ExportFormat> shown;
        for (FormatTile *tile : sheet->tiles())
            shown << tile->format();
        // Compares the whole list, so a further tile or another order fails too.
        QCOMPARE(shown, (QList<ExportFormat>{ExportFormat::image, ExportFormat::text, ExportFormat::json}));
        // A second press while the flow runs opens nothing more.
        screen->onExportTap();
        // Gives a wrongly opened second sheet the chance to appear before the count.
        QCoreApplication::processEvents();
        QCOMPARE(m_window->findChildren<ExportFormatSheet *>().size(), 1);
        QTest::keyClick(ui::ModalRoute::of(sheet), Qt::Key_Escape);
        QTRY_VERIFY(!screen->exporting());
        // Escape ends the flow without a choice, so no preview may follow.
        QVERIFY(!m_window->findChild<TextPreviewScreen *>());
    }

    void textPreviews_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("start");
        QTest::newRow("text") << int(ExportFormat::text) << "kelvra_ciclo_12sem.txt" << "═══";
        // The opening characters fix the indent of two spaces and "schema" as the first key.
        QTest::newRow("json") << int(ExportFormat::json) << "kelvra_ciclo_12sem.json" << "{\n  \"schema\"";
    }
    void textPreviews()
    {
        QFETCH(int, format);
        QFETCH(QString, fileName);
        QFETCH(QString, start);
        StudyCycleDashboardScreen *screen = open();
        screen->onExportTap();
        choose(ExportFormat(format));
        TextPreviewScreen *preview = nullptr;
        QTRY_VERIFY((preview = m_window->findChild<TextPreviewScreen *>()) && preview->isVisible());
        QCOMPARE(preview->fileName(), fileName);
        QVERIFY(preview->contentView()->toPlainText().startsWith(start));
        QVERIFY(preview->contentView()->toPlainText().contains(QStringLiteral("Matemática")));
        // The flag covers the preview too, not just the sheet; it falls only after closeScreen().
        QVERIFY(screen->exporting());
        test::saveSnapshot(preview, QStringLiteral("cycle_text_preview_") + QString(QTest::currentDataTag()));
        preview->closeScreen();
        QTRY_VERIFY(!screen->exporting());
    }

    void theStoryImage()
    {
        StudyCycleDashboardScreen *screen = open();
        screen->onExportTap();
        choose(ExportFormat::image);
        ImageExportScreen *page = nullptr;
        QTRY_VERIFY((page = m_window->findChild<ImageExportScreen *>()) && page->isVisible());
        // Searched below the capture boundary, so the card is proved to lie inside the captured
        // area.
        auto *card = page->boundary()->findChild<CycleStoryCard *>();
        QVERIFY(card);
        QCOMPARE(card->header().periodLabel(), QStringLiteral("12 sem"));
        // The label follows the range of 12 weeks, while the card holds just three week entries.
        QCOMPARE(card->weeks().size(), 3);
        page->closeScreen();
        QTRY_VERIFY(!screen->exporting());
    }

private:
    StudyCycleDashboardScreen *open()
    {
        StudyCycleDashboard d = test::fullCycleDashboard();
        d.today = StudyDay::today();
        // The key must carry the same user, range and empty third argument as the page built
        // below, or the page would not find the seeded record.
        const QString key = StudyCycleDashboardService::cacheKey(SupabaseBackend::currentUserId(), DashboardRange::w12, std::nullopt);
        HiveDB::instance().cycleDashboard().putRecord(key, StudyCycleDashboardSnapshot{1, Clock::now().toLocalTime(), d});
        m_window = test::shownWindow({390, 844});
        m_router = std::make_unique<Router>(RouterConfig{.routes = {{.path = "/", .builder = [](const RouteState &) {
                                                                         return new StudyCycleDashboardScreen(DashboardRange::w12,
                                                                                                              std::nullopt);
                                                                     }}}});
        auto *nav = new Navigator(m_router.get(), m_window.get());
        // No layout manages the navigator here, so it is sized to the window by hand.
        nav->setGeometry(m_window->rect());
        nav->show();
        StudyCycleDashboardScreen *screen = nullptr;
        // On failure QTRY_VERIFY runs a bare return, which a function returning a pointer cannot
        // hold; the void lambda takes it.
        [&] { QTRY_VERIFY((screen = qobject_cast<StudyCycleDashboardScreen *>(m_router->currentPage()))); }();
        (void)test::waitUntil([screen] { return screen->controller()->dashboard() && !screen->controller()->loading(); }, 10000);
        // Ends running animations, so callers press on a page at rest.
        ui::AnimationDriver::instance().finishAll();
        return screen;
    }
    // Clicks the tile of the given format and returns once the sheet is gone; the flow must
    // already be started.
    void choose(ExportFormat format)
    {
        ExportFormatSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<ExportFormatSheet *>()) && sheet->width() > 0);
        for (FormatTile *tile : sheet->tiles())
            if (tile->format() == format)
                QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(!m_window->findChild<ExportFormatSheet *>());
    }

    // Declared first and so destroyed last, after the window and router that depend on it.
    test::CycleServiceSession m_world;
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Router> m_router;
};

KELVRA_TEST_CLASS(TestCycleExportFlow)
#include "tst_cycle_export_flow.moc"
