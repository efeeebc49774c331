// The focus history's "Exportar" end to end over the local backend, on the page inside a
// navigator: dismissing the format or the period sheet, each format (the workbook in a
// temporary Downloads folder with its toast, the text and JSON previews with their file
// names and subtitle, the image page with the story card), a data build that throws (one
// error toast, the action enabled again), and a second press while the data is built.

#include "app/core/export/export_test_support.h"
#include "core/export/export_format_sheet.h"
#include "core/export/capture_boundary.h"
#include "core/export/format_tile.h"
#include "core/export/image_export_screen.h"
#include "core/export/text_preview_screen.h"
#include "features/screens/timer/history/export/export_chart_widget.h"
#include "features/screens/timer/history/export/export_period_sheet.h"
#include "features/screens/timer/history/export/export_period_tiles.h"
#include "features/screens/timer/history/export/history_export_flow.h"
#include "features/screens/timer/history/screens/history_screen.h"
#include "history_fixture.h"
#include "platform/async/async.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/downloads_saver.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/published_backend.h"
#include "support/snapshot.h"
#include "support/xlsx_read_back.h"

#include <QCoroSignal>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace kelvra;

namespace {
// Walks the history screen's export from tap to result: open() puts the page in a router and
// navigator inside a phone-sized window, onExportTap() brings up the format sheet, and
// chooseFormat() then choosePeriod() click through the two sheets. From there the tests watch
// exporting(), which has to stay true while a preview or the image page is open and fall back to
// false once it closes. Two tests replace the flow's data builder with coroutines that fail or
// hold still until a FlowGate signal; the others leave it alone and run on the local backend.
// init() and cleanup() rebuild the world and the widgets around each test.
class FlowGate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// Stays suspended until the gate emits, which keeps the flow in its building state for as long as
// a test wants. Both parameters are taken by value because a coroutine outlives the call that
// started it, and a reference could dangle by the time it resumes.
QCoro::Task<ExportData> gatedData(QPointer<FlowGate> gate, ExportSelection selection)
{
    (void)co_await waitForSignal(gate.data(), &FlowGate::opened);
    ExportData data;
    // The selection is the only field filled in; the sessions and figures keep their defaults, so
    // the preview opens on an export without data.
    data.selection = selection;
    co_return data;
}

// The co_return after the throw is never reached, but it is what makes this function a coroutine.
// The exception is therefore kept in the task and comes out where the flow awaits it, not at the
// call itself.
QCoro::Task<ExportData> failingData(ExportSelection)
{
    throw std::runtime_error("dashboard down");
    co_return ExportData{};
}
} // namespace

class TestHistoryExportFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init()
    {
        m_motion = std::make_unique<ui::ScopedReducedMotion>(true);
        QVERIFY2(m_world.start(), qPrintable(m_world.session.error()));
    }
    void cleanup()
    {
        // Only the reference is dropped here: the navigator is a child of the window and is
        // deleted with it. The backend is stopped after the widgets that use it are gone.
        m_nav = nullptr;
        m_router.reset();
        m_window.reset();
        m_world.stop();
        m_motion.reset();
    }

    // Escape on either sheet has to end the run: exporting() is false again, and leaving at the
    // period step opens no preview.
    void dismissals()
    {
        HistoryScreen *screen = open();
        screen->onExportTap();
        QTRY_VERIFY(formatSheet());
        // The key goes to the modal route that hosts the sheet, since closing is the route's job
        // and not the sheet's.
        QTest::keyClick(ui::ModalRoute::of(formatSheet()), Qt::Key_Escape);
        QTRY_VERIFY(!formatSheet());
        QVERIFY(!screen->exporting());

        screen->onExportTap();
        chooseFormat(ExportFormat::text);
        ExportPeriodSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<ExportPeriodSheet *>()));
        QTest::keyClick(ui::ModalRoute::of(sheet), Qt::Key_Escape);
        QTRY_VERIFY(!m_window->findChild<ExportPeriodSheet *>());
        QVERIFY(!screen->exporting());
        QVERIFY(!m_window->findChild<TextPreviewScreen *>());
    }

    // The text row expects the document to open with a ruled line, the JSON row with its "$meta"
    // key first, so a change in key order or indentation shows up here.
    void textAndJsonPreviews_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("start");
        QTest::newRow("text") << int(ExportFormat::text) << "kelvra_timer_thisMonth.txt" << "═══";
        QTest::newRow("json") << int(ExportFormat::json) << "kelvra_timer_thisMonth.json" << "{\n  \"$meta\"";
    }
    void textAndJsonPreviews()
    {
        QFETCH(int, format);
        QFETCH(QString, fileName);
        QFETCH(QString, start);
        m_world.addDays(m_world.uid, 20);
        // Published as the host does: the exported file never gives it away.
        const test::ScopedPublishedBackend published(m_world.session.backend().baseUrl().toString());
        HistoryScreen *screen = open();
        screen->onExportTap();
        chooseFormat(ExportFormat(format));
        choosePeriod(QStringLiteral("Este Mês"));
        TextPreviewScreen *preview = nullptr;
        // The longer limit replaces the macro's default of 5 seconds, because the document is
        // built from real requests to the local backend.
        QTRY_VERIFY_WITH_TIMEOUT((preview = m_window->findChild<TextPreviewScreen *>()) && preview->isVisible(), 10000);
        QVERIFY(screen->exporting());
        QCOMPARE(preview->fileName(), fileName);
        const QString content = preview->contentView()->toPlainText();
        QVERIFY2(content.startsWith(start), qPrintable(content.left(80)));
        QVERIFY(content.contains(QStringLiteral("Este Mês")));
        QVERIFY2(!test::containsLoopback(content), qPrintable(content.right(200)));
        // The month's sessions of the server are in the document.
        QVERIFY(content.count(format == int(ExportFormat::json) ? QStringLiteral("\"durationSeconds\"") : QStringLiteral("  [")) >= 10);
        test::saveSnapshot(preview, QStringLiteral("focus_text_preview_") + QString(QTest::currentDataTag()));
        // The flow lasts as long as the preview does: exporting() was still true above with the
        // document complete, and only closing the screen releases the action.
        preview->closeScreen();
        QTRY_VERIFY(!screen->exporting());
    }

    void theWorkbookGoesToDownloads()
    {
        QTemporaryDir downloads;
        // The saver is given a subfolder that the test itself never creates, so finding a workbook
        // in it also shows that the folder was made on the way.
        system::FolderFileSaver saver(downloads.filePath(QStringLiteral("Downloads")));
        // Declared after the saver and so destroyed before it: the seam never refers to a saver
        // that is already gone.
        system::ScopedSeam<system::DownloadsSaver> seam(saver);
        m_world.addDays(m_world.uid, 5);
        const test::ScopedPublishedBackend published(m_world.session.backend().baseUrl().toString());
        HistoryScreen *screen = open();
        // Attached after open(), which creates the window, and before the tap, so that a toast is
        // recorded even if it has left the screen when the text is checked.
        test::ShownToasts toasts(m_window.get());
        screen->onExportTap();
        chooseFormat(ExportFormat::excel);
        choosePeriod(QStringLiteral("Hoje"));
        QTRY_VERIFY_WITH_TIMEOUT(toasts.texts.contains(HistoryExportFlow::kSaved), 20000);
        QTRY_VERIFY(!screen->exporting());
        const QStringList files = QDir(saver.folder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const test::XlsxReadBack book = test::readXlsx(QDir(saver.folder()).filePath(files.first()));
        QCOMPARE(book.sheetNames().size(), 4);
        for (const test::XlsxReadSheet &sheet : book.sheets)
            for (const test::XlsxReadCell &cell : sheet.cells)
                QVERIFY2(!test::containsLoopback(cell.text), qPrintable(sheet.name + QStringLiteral(": ") + cell.text));
    }

    void theImagePage()
    {
        HistoryScreen *screen = open();
        screen->onExportTap();
        chooseFormat(ExportFormat::image);
        choosePeriod(QStringLiteral("Esta Semana"));
        ImageExportScreen *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = m_window->findChild<ImageExportScreen *>()) && page->isVisible(), 10000);
        // The card is looked up below the capture boundary and not in the whole page, so the test
        // fails if it is laid out outside the region meant for the image.
        auto *card = page->boundary()->findChild<ExportChartWidget *>();
        QVERIFY(card);
        QCOMPARE(card->header().periodLabel(), QStringLiteral("Esta Semana"));
        QCOMPARE(card->statsRow().cards().size(), 2);
        QVERIFY(screen->exporting());
        page->closeScreen();
        QTRY_VERIFY(!screen->exporting());
    }

    void aFailedBuildShowsOneToast()
    {
        HistoryScreen *screen = open();
        // The builder belongs to the screen's own flow, so it has to be set after open() and
        // before a period is chosen, which is when the data is asked for.
        screen->exportFlow()->setDataBuilder([](ExportSelection s, ExportFormat) { return failingData(std::move(s)); });
        test::ShownToasts toasts(m_window.get());
        screen->onExportTap();
        chooseFormat(ExportFormat::json);
        choosePeriod(QStringLiteral("Hoje"));
        QTRY_VERIFY(toasts.texts.contains(HistoryExportFlow::kFailed));
        QTRY_VERIFY(!screen->exporting());
        // Counted only after exporting() has turned false, so a second toast raised while the flow
        // unwinds would be seen too.
        QCOMPARE(toasts.texts.count(HistoryExportFlow::kFailed), 1);
        QVERIFY(!m_window->findChild<TextPreviewScreen *>());
    }

    void aSecondPressWhileBuilding()
    {
        HistoryScreen *screen = open();
        FlowGate gate;
        QPointer<FlowGate> held(&gate);
        screen->exportFlow()->setDataBuilder([held](ExportSelection s, ExportFormat) { return gatedData(held, std::move(s)); });
        screen->onExportTap();
        chooseFormat(ExportFormat::text);
        choosePeriod(QStringLiteral("Hoje"));
        QTRY_VERIFY(screen->exporting());
        QTRY_VERIFY(!formatSheet());
        screen->onExportTap();
        // Gives a sheet wrongly opened by the second press the chance to appear; without it the
        // next check could pass merely because nothing had been processed yet.
        QCoreApplication::processEvents();
        QVERIFY(!formatSheet());
        // A signal is not remembered: it resumes the builder only if that is already waiting,
        // hence the wait for exporting() and for the sheets to close first.
        Q_EMIT gate.opened();
        TextPreviewScreen *preview = nullptr;
        QTRY_VERIFY((preview = m_window->findChild<TextPreviewScreen *>()) && preview->isVisible());
        QCOMPARE(preview->fileName(), QStringLiteral("kelvra_timer_today.txt"));
        preview->closeScreen();
        QTRY_VERIFY(!screen->exporting());
    }

private:
    HistoryScreen *open()
    {
        m_window = test::shownWindow({390, 844});
        m_router = std::make_unique<Router>(RouterConfig{.routes = {{.path = "/", .builder = [](const RouteState &) {
                                                                          return new HistoryScreen;
                                                                      }}}});
        m_nav = new Navigator(m_router.get(), m_window.get());
        m_nav->setGeometry(m_window->rect());
        m_nav->show();
        HistoryScreen *screen = nullptr;
        // QTRY_VERIFY leaves with a plain return on failure, which does not compile in a function
        // that returns a pointer; the void lambda gives it somewhere to return from.
        [&] { QTRY_VERIFY((screen = qobject_cast<HistoryScreen *>(m_router->currentPage()))); }();
        HistoryController *c = screen->controller();
        (void)test::waitUntil([c] { return (c->dashboard() || c->error()) && !c->loading(); }, 8000);
        // Jumps running animations to their end, so that the sheets and clicks that follow meet a
        // settled page.
        ui::AnimationDriver::instance().finishAll();
        return screen;
    }
    ExportFormatSheet *formatSheet() const { return m_window->findChild<ExportFormatSheet *>(); }
    // Waits for a sheet that has a width, since a click aimed at a tile before layout would miss
    // it. If no tile has the format, nothing is clicked and the final wait for the sheet to close
    // fails.
    void chooseFormat(ExportFormat format)
    {
        ExportFormatSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = formatSheet()) && sheet->width() > 0);
        for (FormatTile *tile : sheet->tiles())
            if (tile->format() == format)
                QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(!formatSheet());
    }
    // Tiles are matched by accessible name, so the title must equal the Portuguese label exactly,
    // as in "Este Mês".
    void choosePeriod(const QString &title)
    {
        ExportPeriodSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<ExportPeriodSheet *>()) && sheet->width() > 0);
        for (PeriodOptionTile *tile : sheet->tiles())
            if (tile->accessibleName() == title)
                QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(!m_window->findChild<ExportPeriodSheet *>());
    }

    test::HistoryWorld m_world;
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Router> m_router;
    // A guarded pointer because the window owns the navigator and may delete it first.
    QPointer<Navigator> m_nav;
};

KELVRA_TEST_CLASS(TestHistoryExportFlow)
#include "tst_history_export_flow.moc"
