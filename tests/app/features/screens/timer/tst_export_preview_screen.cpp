// The focus image export of a period: the texts and file name the page gets, what the
// story card shows for a period's data (title and handle fallbacks, two or three stat
// cards, the chart of the period and the series behind it, the pie without breaks), and
// the page opened on top of a navigator, whose card captures as a 1080 × 1920 PNG and
// which completes when it closes. Then the charts' ceilings, grid steps and labels.

#include "app/core/export/export_test_support.h"
#include "core/app/app_paths.h"
#include "core/export/capture_boundary.h"
#include "core/export/story_capture_service.h"
#include "features/screens/timer/history/export/export_preview_screen.h"
#include "features/screens/timer/history/export/export_chart_widget.h"
#include "platform/async/async.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QTest>

using namespace kelvra;

namespace {
// The figures are the same for every selection, so any difference between two cards comes from the
// period alone. They also agree with each other: 980 + 280 + 150 gives the total of 1410 minutes,
// and the three days add up to December's 615.
ExportData sampleData(ExportSelection selection)
{
    ExportData data;
    data.selection = std::move(selection);
    data.stats.totalMinutes = 1410;
    data.stats.totalSessions = 31;
    data.stats.uniqueDays = 9;
    data.stats.byActivity = {{"estudo", 980}, {"treino", 280}, {"pausa", 150}};
    // All 24 hours have an entry, including those before 6 that the hourly chart leaves out.
    for (int h = 0; h < 24; ++h)
        data.minutesByHour.insert(h, h == 7 ? 90 : 0);
    data.dailyMinutes = {{QDate(2026, 12, 14), 180}, {QDate(2026, 12, 15), 240}, {QDate(2026, 12, 16), 195}};
    data.monthlyMinutes = {{QDate(2026, 11, 1), 0}, {QDate(2026, 12, 1), 615}};
    data.name = QStringLiteral("Ana Clara");
    data.username = QStringLiteral("anaclara");
    return data;
}

// The end of the range is exclusive, so `lastDays(7)` covers the seven days up to yesterday,
// without today.
ExportSelection lastDays(int days)
{
    const QDate today = exportToday();
    return ExportSelection(ExportPeriod::custom, ExportDateRange::ofDays(today.addDays(-days), today));
}
} // namespace

class TestExportPreviewScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests: cards are rendered and text is fitted to widths below, and both
    // depend on the fonts that are loaded.
    void initTestCase()
    {
        test::loadKitFonts();
        AppPaths::setDataFolder(test::buildDataPath());
    }
    // Qt Test calls `init` and `cleanup` around every test function and every data row. Holding
    // the guard in a member keeps it alive for the whole run in between, which a local variable
    // here would not.
    void init() { m_motion = std::make_unique<ui::ScopedReducedMotion>(); }
    void cleanup() { m_motion.reset(); }
    void pageTexts_data();
    void pageTexts();
    void cardShowsThePeriod_data();
    void cardShowsThePeriod();
    void namesFallBack();
    void aLongTotalIsScaledDown();
    void pushOpensTheStoryPage();

private:
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

// The custom row shows how the exclusive end is treated: a range ending on 6 December reads
// "05/12/26" in the subtitle, its last included day, while the file name keeps the raw bound,
// 20261206.
void TestExportPreviewScreen::pageTexts_data()
{
    QTest::addColumn<ExportSelection>("selection");
    QTest::addColumn<QString>("fileBaseName");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("month") << ExportSelection(ExportPeriod::thisMonth) << "foco_thisMonth"
                           << "Este Mês. Seu foco em uma imagem.";
    QTest::newRow("today") << ExportSelection(ExportPeriod::today) << "foco_today" << "Hoje. Seu foco em uma imagem.";
    QTest::newRow("custom range")
        << ExportSelection(ExportPeriod::custom, ExportDateRange::ofDays(QDate(2026, 12, 1), QDate(2026, 12, 6)))
        << "foco_custom_20261201_20261206" << "01/12/26 – 05/12/26. Seu foco em uma imagem.";
}

void TestExportPreviewScreen::pageTexts()
{
    QFETCH(ExportSelection, selection);
    QFETCH(QString, fileBaseName);
    QFETCH(QString, subtitle);
    const ImageExportRequest request = ExportPreviewScreen::request(sampleData(selection));
    // No page takes the card over in this test, so the pointer is owned here and the widget is
    // deleted at the end.
    std::unique_ptr<QWidget> card(request.card);
    QVERIFY(qobject_cast<QWidget *>(card.get()));
    QCOMPARE(request.fileBaseName, fileBaseName);
    QCOMPARE(request.subtitle, subtitle);
    QCOMPARE(request.shareText, QStringLiteral("Meu Modo Foco no Kelvra 🔥"));
    QCOMPARE(request.title, QStringLiteral("Seu Modo Foco"));
}

// The period picks the chart, and with it the number of stat cards. Seven custom days still count
// as a week, with daily bars and two cards; the eighth day switches to the line and adds "Dias
// Ativos".
void TestExportPreviewScreen::cardShowsThePeriod_data()
{
    QTest::addColumn<ExportSelection>("selection");
    QTest::addColumn<QStringList>("stats");
    QTest::addColumn<int>("chart");
    QTest::addColumn<QList<int>>("bars");
    const QStringList two{"Tempo Total", "Sessões"};
    const QStringList three{"Tempo Total", "Sessões", "Dias Ativos"};
    // The hourly axis starts at 6, so the 90 minutes that the sample has at 7h land on index 1 of
    // 18.
    QList<int> hours(18, 0);
    hours[1] = 90;
    QTest::newRow("today: hours 6 to 23") << ExportSelection(ExportPeriod::today) << two << int(ExportChartType::hourly) << hours;
    QTest::newRow("week: days, two cards") << ExportSelection(ExportPeriod::thisWeek) << two << int(ExportChartType::dailyBars)
                                           << QList<int>{180, 240, 195};
    QTest::newRow("seven custom days: two cards") << lastDays(7) << two << int(ExportChartType::dailyBars) << QList<int>{180, 240, 195};
    QTest::newRow("eight custom days: three cards") << lastDays(8) << three << int(ExportChartType::lineTrend)
                                                    << QList<int>{180, 240, 195};
    QTest::newRow("month: a line, three cards") << ExportSelection(ExportPeriod::thisMonth) << three << int(ExportChartType::lineTrend)
                                                << QList<int>{180, 240, 195};
    QTest::newRow("year: months") << ExportSelection(ExportPeriod::thisYear) << three << int(ExportChartType::monthlyBars)
                                  << QList<int>{0, 615};
}

void TestExportPreviewScreen::cardShowsThePeriod()
{
    QFETCH(ExportSelection, selection);
    QFETCH(QStringList, stats);
    QFETCH(int, chart);
    QFETCH(QList<int>, bars);
    const ExportChartWidget card(sampleData(selection));
    QStringList labels;
    for (const ExportStatCard &stat : card.statsRow().cards())
        labels << stat.label();
    QCOMPARE(labels, stats);
    // 1410 minutes are 23 × 60 + 30.
    QCOMPARE(card.statsRow().cards().first().value(), QStringLiteral("23h 30min"));
    QCOMPARE(card.statsRow().cards().at(1).value(), QStringLiteral("31"));
    if (stats.size() == 3)
        QCOMPARE(card.statsRow().cards().at(2).value(), QStringLiteral("9"));
    QCOMPARE(int(card.chartType()), chart);
    QCOMPARE(card.chartTitle(), selection.chartTitle());
    QList<int> shown;
    // `mainChart()` is a variant of chart types. The line chart offers `points()` and the others
    // `bars()`, so the choice must be made with `if constexpr`: with a plain `if`, both branches
    // would have to compile for every type.
    std::visit(
        [&](const auto &c) {
            if constexpr (std::is_same_v<std::decay_t<decltype(c)>, ExportLineTrendChart>) {
                for (const ExportBar &b : c.points())
                    shown << b.minutes;
            } else {
                for (const ExportBar &b : c.bars())
                    shown << b.minutes;
            }
        },
        card.mainChart());
    QCOMPARE(shown, bars);
    QCOMPARE(card.header().periodLabel(), selection.label());
    // The break is left out of the split.
    QCOMPARE(card.pie().sections().size(), 2);
    QCOMPARE(card.pie().sections().first().key, QStringLiteral("estudo"));
    // 980 of 980 + 280 is 77.8 %. With the break in the total it would be 70 %.
    QCOMPARE(card.pie().sections().first().title, QStringLiteral("78%"));

    // Captured as the page does: a 1080 × 1920 picture.
    CaptureBoundary boundary(new ExportChartWidget(sampleData(selection)), QSizeF(400, 400.0 * 16 / 9));
    // The scale of 2.7 turns the logical 400 × 711.1 into 1080 × 1920.
    const QImage image = StoryCaptureService::renderImage(&boundary, 2.7);
    QCOMPARE(image.size(), QSize(1080, 1920));
    // Pictures are written only when the variable names a folder. The file name takes the row's
    // tag up to the colon, so "week: days, two cards" becomes "focus_card_week.png".
    if (const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR"); !dir.isEmpty())
        image.save(dir + QStringLiteral("/focus_card_") + QString(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0) +
                   QStringLiteral(".png"));
}

// The handle is held without its "@", whether or not the stored username has one. A missing name
// falls back to a general title, but a missing username leaves the handle empty, with no
// substitute.
void TestExportPreviewScreen::namesFallBack()
{
    ExportData data = sampleData(ExportSelection(ExportPeriod::thisWeek));
    const ExportChartWidget named(data);
    QCOMPARE(named.header().title(), QStringLiteral("Ana Clara"));
    QCOMPARE(named.header().handle(), QStringLiteral("anaclara"));
    data.username = QStringLiteral("@anaclara");
    QCOMPARE(ExportChartWidget(data).header().handle(), QStringLiteral("anaclara"));
    data.name.reset();
    data.username.reset();
    const ExportChartWidget anonymous(data);
    QCOMPARE(anonymous.header().title(), QStringLiteral("Meu Progresso"));
    QVERIFY(anonymous.header().handle().isEmpty());
}

// 22 is the full size of the value: the long text keeps it at a width of 400 and must shrink at
// 100.
void TestExportPreviewScreen::aLongTotalIsScaledDown()
{
    const ExportStatCard card(0xE087, QStringLiteral("Tempo Total"), QStringLiteral("12345h 59min"), QColor(0xFFECC855));
    QVERIFY(card.valuePixelSize(100) < 22);
    QCOMPARE(card.valuePixelSize(400), 22.0);
}

void TestExportPreviewScreen::pushOpensTheStoryPage()
{
    auto window = test::shownWindow({390, 844});
    Router router({.routes = {{.path = "/", .builder = [](const RouteState &) { return new QWidget; }}}});
    auto *nav = new Navigator(&router, window.get());
    nav->setGeometry(window->rect());
    nav->show();
    // `push` needs a page to start from, and the navigator may not have built its first one yet.
    QTRY_VERIFY(router.currentPage());

    // The task of `push` ends only when the page closes, so awaiting it here would never reach
    // `closeScreen()` below. It runs detached instead and reports its end through the shared
    // outcome, which both sides keep alive.
    auto outcome = std::make_shared<detail::Outcome<void>>();
    fireAndForget(detail::settleInto<void>(
                      ExportPreviewScreen::push(router.currentPage(), sampleData(ExportSelection(ExportPeriod::thisMonth))),
                      outcome),
                  "push");
    ImageExportScreen *screen = nullptr;
    // The macro evaluates its expression again on each try, so the assignment inside it picks up
    // the screen as soon as it exists.
    QTRY_VERIFY((screen = window->findChild<ImageExportScreen *>()) && screen->isVisible());
    QVERIFY(screen->boundary()->findChild<ExportChartWidget *>());
    KELVRA_AWAIT(png, StoryCaptureService::captureBytes(screen->boundary(), 2.7));
    QVERIFY(png.value());
    const QImage image = QImage::fromData(*png.value(), "PNG");
    QCOMPARE(image.size(), QSize(1080, 1920));
    test::saveSnapshot(screen, QStringLiteral("focus_export_month_390"));
    if (const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR"); !dir.isEmpty())
        image.save(dir + QStringLiteral("/focus_export_month_card.png"));

    // Checked before closing: otherwise a push that completed at once, with the page still open,
    // would pass as well.
    QVERIFY(!outcome->done);
    screen->closeScreen();
    QTRY_VERIFY(outcome->done);
    QVERIFY(!outcome->error);
}

KELVRA_TEST_CLASS(TestExportPreviewScreen)
#include "tst_export_preview_screen.moc"
