// The focus image export of a period: the texts and file name the page gets, what the
// summary card shows for a period's data (title and handle fallbacks, two or three stat
// boxes, the series behind the bars), and the page opened on top of a navigator, whose
// card captures as a 1080 × 1920 PNG and which completes when it closes.

#include "app/core/export/export_test_support.h"
#include "core/export/capture_boundary.h"
#include "core/export/story_capture_service.h"
#include "features/screens/timer/history/export/export_preview_screen.h"
#include "features/screens/timer/history/export/focus_summary_card.h"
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
ExportData sampleData(ExportSelection selection)
{
    ExportData data;
    data.selection = std::move(selection);
    data.stats.totalMinutes = 1410;
    data.stats.totalSessions = 31;
    data.stats.uniqueDays = 9;
    data.stats.byActivity = {{"estudo", 980}, {"treino", 280}, {"pausa", 150}};
    for (int h = 0; h < 24; ++h)
        data.minutesByHour.insert(h, h == 7 ? 90 : 0);
    data.dailyMinutes = {{QDate(2026, 12, 14), 180}, {QDate(2026, 12, 15), 240}, {QDate(2026, 12, 16), 195}};
    data.monthlyMinutes = {{QDate(2026, 11, 1), 0}, {QDate(2026, 12, 1), 615}};
    data.name = QStringLiteral("Ana Clara");
    data.username = QStringLiteral("anaclara");
    return data;
}

ExportSelection lastDays(int days)
{
    const QDate today = exportToday();
    return ExportSelection(ExportPeriod::custom, ExportDateRange::ofDays(today.addDays(-days), today));
}
} // namespace

class TestExportPreviewScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init() { m_motion = std::make_unique<ui::ScopedReducedMotion>(); }
    void cleanup() { m_motion.reset(); }
    void pageTexts_data();
    void pageTexts();
    void cardShowsThePeriod_data();
    void cardShowsThePeriod();
    void namesFallBack();
    void pushOpensTheStoryPage();

private:
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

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
    std::unique_ptr<QWidget> card(request.card);
    QVERIFY(qobject_cast<QWidget *>(card.get()));
    QCOMPARE(request.fileBaseName, fileBaseName);
    QCOMPARE(request.subtitle, subtitle);
    QCOMPARE(request.shareText, QStringLiteral("Meu Modo Foco no Kelvra 🔥"));
    QCOMPARE(request.title, QStringLiteral("Seu Modo Foco"));
}

void TestExportPreviewScreen::cardShowsThePeriod_data()
{
    QTest::addColumn<ExportSelection>("selection");
    QTest::addColumn<QStringList>("stats");
    QTest::addColumn<QList<int>>("bars");
    const QStringList two{"Tempo Total", "Sessões"};
    const QStringList three{"Tempo Total", "Sessões", "Dias Ativos"};
    QList<int> hours(24, 0);
    hours[7] = 90;
    QTest::newRow("today: hours") << ExportSelection(ExportPeriod::today) << two << hours;
    QTest::newRow("week: days, two boxes") << ExportSelection(ExportPeriod::thisWeek) << two << QList<int>{180, 240, 195};
    QTest::newRow("seven custom days: two boxes") << lastDays(7) << two << QList<int>{180, 240, 195};
    QTest::newRow("eight custom days: three boxes") << lastDays(8) << three << QList<int>{180, 240, 195};
    QTest::newRow("month: days, three boxes") << ExportSelection(ExportPeriod::thisMonth) << three
                                              << QList<int>{180, 240, 195};
    QTest::newRow("year: months") << ExportSelection(ExportPeriod::thisYear) << three << QList<int>{0, 615};
}

void TestExportPreviewScreen::cardShowsThePeriod()
{
    QFETCH(ExportSelection, selection);
    QFETCH(QStringList, stats);
    QFETCH(QList<int>, bars);
    const FocusSummaryCard card(sampleData(selection));
    QStringList labels;
    for (const auto &stat : card.stats())
        labels << stat.label;
    QCOMPARE(labels, stats);
    QCOMPARE(card.stats().first().value, QStringLiteral("23h 30min"));
    QCOMPARE(card.stats().at(1).value, QStringLiteral("31"));
    if (stats.size() == 3)
        QCOMPARE(card.stats().at(2).value, QStringLiteral("9"));
    QCOMPARE(card.bars(), bars);
    QCOMPARE(card.periodLabel(), selection.label());
    QCOMPARE(card.activities().size(), 3);
}

void TestExportPreviewScreen::namesFallBack()
{
    ExportData data = sampleData(ExportSelection(ExportPeriod::thisWeek));
    const FocusSummaryCard named(data);
    QCOMPARE(named.title(), QStringLiteral("Ana Clara"));
    QCOMPARE(named.handle(), QStringLiteral("@anaclara"));
    data.username = QStringLiteral("@anaclara");
    QCOMPARE(FocusSummaryCard(data).handle(), QStringLiteral("@anaclara"));
    data.name.reset();
    data.username.reset();
    const FocusSummaryCard anonymous(data);
    QCOMPARE(anonymous.title(), QStringLiteral("Meu Progresso"));
    QVERIFY(anonymous.handle().isEmpty());
}

void TestExportPreviewScreen::pushOpensTheStoryPage()
{
    auto window = test::shownWindow({390, 844});
    Router router({.routes = {{.path = "/", .builder = [](const RouteState &) { return new QWidget; }}}});
    auto *nav = new Navigator(&router, window.get());
    nav->setGeometry(window->rect());
    nav->show();
    QTRY_VERIFY(router.currentPage());

    auto outcome = std::make_shared<detail::Outcome<void>>();
    fireAndForget(detail::settleInto<void>(
                      ExportPreviewScreen::push(router.currentPage(), sampleData(ExportSelection(ExportPeriod::thisMonth))),
                      outcome),
                  "push");
    ImageExportScreen *screen = nullptr;
    QTRY_VERIFY((screen = window->findChild<ImageExportScreen *>()) && screen->isVisible());
    QVERIFY(screen->boundary()->findChild<FocusSummaryCard *>());
    KELVRA_AWAIT(png, StoryCaptureService::captureBytes(screen->boundary(), 2.7));
    QVERIFY(png.value());
    const QImage image = QImage::fromData(*png.value(), "PNG");
    QCOMPARE(image.size(), QSize(1080, 1920));
    test::saveSnapshot(screen, QStringLiteral("focus_export_month_390"));
    if (const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR"); !dir.isEmpty())
        image.save(dir + QStringLiteral("/focus_export_month_card.png"));

    QVERIFY(!outcome->done);
    screen->closeScreen();
    QTRY_VERIFY(outcome->done);
    QVERIFY(!outcome->error);
}

KELVRA_TEST_CLASS(TestExportPreviewScreen)
#include "tst_export_preview_screen.moc"
