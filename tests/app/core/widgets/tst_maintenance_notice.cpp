// The notice Markdown body (its style by base size, the one web-link rule, packed and
// network pictures with their failure box) and the home-entry pre-notice against the
// local backend's status document: the imminent refresh, a window that refresh removed,
// the dialog from 600 px and the sheet below, and a context gone before anything is drawn.

#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/services/cloudflare_service.h"
#include "core/services/figure_bytes.h"
#include "core/services/figure_disk_cache.h"
#include "core/services/maintenance_notice.h"
#include "core/services/maintenance_notice_tracker.h"
#include "core/services/maintenance_service.h"
#include "core/widgets/announcement_markdown_body.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/figure_image.h"
#include "core/widgets/maintenance_notice_views.h"
#include "platform/async/clock.h"
#include "platform/system/url_opener.h"
#include "platform/text/markdown_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/test_paths.h"
#include "widgets_test_support.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::startTask;

namespace {

// Builds one maintenance window relative to the fixed clock, so its times are exact. At 15:00 UTC,
// a start in 3h and a length of 2h give 18:00 to 20:00 UTC. Without a body the body_md key is left
// out instead of being sent empty.
Json windowIn(const char *id, std::chrono::seconds startIn, std::chrono::seconds length, const char *body = nullptr)
{
    const QDateTime start = Clock::now().addSecs(startIn.count());
    Json w{{"id", id},
           {"starts_at", start.toString(Qt::ISODate)},
           {"ends_at", start.addSecs(length.count()).toString(Qt::ISODate)},
           {"title", "Manutenção programada"}};
    if (body)
        w["body_md"] = body;
    return w;
}

} // namespace

// The service, the tracker and the figure caches under test are shared by the whole process, so
// init and cleanup reset them around each data row. Each row also gets its own run of the local
// backend, a fixed clock and an empty figure folder.
class TestMaintenanceNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void styleFollowsTheBaseSize_data();
    void styleFollowsTheBaseSize();
    void linkTargets_data();
    void linkTargets();
    void assetTargets_data();
    void assetTargets();
    void picturesLoadOrFail();
    void dialogFrom600SheetBelow_data();
    void dialogFrom600SheetBelow();
    void imminentBandRefreshesFirst_data();
    void imminentBandRefreshesFirst();
    void contextGoneBeforeDrawing();
    void noStatusKeepsTheMarks();

private:
    // Replaces the status document on the backend; 204 means it was accepted. MaintenanceService
    // keeps what it had until its next refresh, and some tests rely on that gap.
    bool publish(const Json &document) { return m_session.control(QStringLiteral("edge/status"), document) == 204; }
    int statusRequests() const;
    void closeOpenNotice(QWidget *window);

    std::unique_ptr<ScopedFixedClock> m_clock;
    // The service receives this as a raw pointer, so the object has to outlive the service's use
    // of it.
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<test::RequestLog> m_log;
    std::unique_ptr<QTemporaryDir> m_figures;
    test::LocalSession m_session;
};

void TestMaintenanceNotice::initTestCase()
{
    test::loadKitFonts();
    // Packed pictures are looked up under this folder, and assetTargets builds its expected paths
    // from the same one.
    AppPaths::setDataFolder(test::buildDataPath());
}

void TestMaintenanceNotice::init()
{
    // 15:00 UTC is 12:00 in Brasília, so a window three hours ahead reads as 15:00 in the notice.
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-04T15:00:00Z"), Qt::ISODate));
    // The backend has to run before the next line, which asks it for its address.
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    m_timers = std::make_unique<test::ManualTimers>(true);
    // The service is cleared before it gets the timers of this run, and both happen before a test
    // calls refresh.
    MaintenanceService::instance().resetForTests();
    MaintenanceService::instance().setTimerSource(m_timers.get());
    // Without this, the id geral shown by one test would still be in the run's memory when
    // contextGoneBeforeDrawing expects that memory to be empty.
    MaintenanceNoticeTracker::forgetRunForTests();
    m_log = std::make_unique<test::RequestLog>(m_session.backend());
    m_figures = std::make_unique<QTemporaryDir>();
    // A new folder together with the two cleared memory caches makes each figure come from the
    // backend again. A copy left by an earlier test could otherwise hide the refusal that
    // picturesLoadOrFail sets up.
    FigureDiskCache::setFolderForTests(m_figures->path());
    FigureBytes::instance().resetForTests();
    FigureImage::clearCache();
}

void TestMaintenanceNotice::cleanup()
{
    // The service is reset while its timers and the backend still exist; the session, the timers
    // and the clock go after it.
    MaintenanceService::instance().resetForTests();
    MaintenanceNoticeTracker::forgetRunForTests();
    FigureBytes::instance().resetForTests();
    m_log.reset();
    m_session.stop();
    m_timers.reset();
    m_clock.reset();
}

int TestMaintenanceNotice::statusRequests() const
{
    return int(std::count_if(m_log->entries().begin(), m_log->entries().end(),
                             [](const auto &e) { return e.path == QLatin1String("/edge/status"); }));
}

void TestMaintenanceNotice::closeOpenNotice(QWidget *window)
{
    // Closes whichever form is open: the dialog through its modal route, the sheet through the
    // handler of its close button. With neither open it does nothing.
    if (auto *dialog = window->findChild<CustomDialog *>())
        ui::ModalRoute::of(dialog)->close();
    if (auto *sheet = window->findChild<MaintenanceNoticeSheet *>())
        sheet->closeButton()->onPressed();
}

void TestMaintenanceNotice::styleFollowsTheBaseSize_data()
{
    QTest::addColumn<qreal>("base");
    QTest::addColumn<QList<qreal>>("headings");
    // One size per heading level, from 1 to 6; the last equals the base. A base of 15 makes each
    // level one larger than a base of 14 does, such as 26 instead of 25.
    QTest::newRow("14 (maintenance)") << 14.0 << QList<qreal>{25, 21, 18, 16, 15, 14};
    QTest::newRow("15 (announcements)") << 15.0 << QList<qreal>{26, 22, 19, 17, 16, 15};
}

void TestMaintenanceNotice::styleFollowsTheBaseSize()
{
    QFETCH(qreal, base);
    QFETCH(QList<qreal>, headings);
    AnnouncementMarkdownBody body(QStringLiteral("# Título\n\numa linha\nque continua\n\noutro parágrafo"), {}, base);
    const MarkdownStyle &s = body.view()->markdownStyle();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(s.headings[size_t(i)].size, headings[i]);
    QCOMPARE(s.paragraph.size, base);
    // The spacing between blocks is the same for both base sizes.
    QCOMPARE(s.blockSpacing, 8.0);
    // A single line break joins the lines; a blank line starts a paragraph.
    QCOMPARE(body.view()->plainText(), QStringLiteral("Título\numa linha que continua\noutro parágrafo"));
    QVERIFY(body.view()->isSelectable());
}

void TestMaintenanceNotice::linkTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("opened"); // empty: nothing opens
    // A target without a scheme gets https in front of it.
    QTest::newRow("no scheme") << "kelvra.com.br/status" << "https://kelvra.com.br/status";
    QTest::newRow("spaces around") << "  https://kelvra.com.br  " << "https://kelvra.com.br";
    // An explicit http stays http, and the query is kept.
    QTest::newRow("http") << "http://exemplo.org/a?b=1" << "http://exemplo.org/a?b=1";
    QTest::newRow("script") << "javascript:alert(1)" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("mail") << "mailto:a@b.com" << "";
    // Trimming leaves nothing here, so there is no target to open.
    QTest::newRow("empty") << "   " << "";
}

void TestMaintenanceNotice::linkTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, opened);
    system::RecordingUrlOpener recorder;
    // From here to the end of the test, opened links go to the recorder and not to the system. The
    // seam is declared after the recorder, so it is undone before the recorder is destroyed.
    system::ScopedSeam<system::UrlOpener> seam(recorder);
    // The angle brackets let a Markdown destination contain spaces, which the rows with blanks
    // around or instead of a target need.
    AnnouncementMarkdownBody body(QStringLiteral("[veja](<%1>)").arg(target), {}, 15);
    const auto rule = AnnouncementMarkdownBody::linkTarget(target);
    // The rule is first checked on its own, then through the rendered link below, so the two
    // cannot drift apart.
    QCOMPARE(rule.value_or(QString()), opened);
    QSignalSpy opens(&body, &AnnouncementMarkdownBody::linkOpened);
    // A refused target may leave no link at all or a link that does nothing, and the loop accepts
    // both. For an accepted target the counts below also prove that there is a single link.
    for (int i = 0; i < body.view()->linkCount(); ++i)
        body.view()->activateLink(i);
    QCOMPARE(opens.count(), opened.isEmpty() ? 0 : 1);
    QCOMPARE(recorder.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(recorder.opened.first().toString(QUrl::FullyEncoded), opened);
}

void TestMaintenanceNotice::assetTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file"); // under the data folder; empty: refused
    QTest::newRow("packed path") << "asset:assets/lottie/loader_cat.lottie" << "assets/lottie/loader_cat.lottie";
    // A path that does not start with assets/ is taken from the assets folder:
    // screenshots/timer.png becomes assets/screenshots/timer.png.
    QTest::newRow("from the folder") << "asset:screenshots/timer.png" << "assets/screenshots/timer.png";
    QTest::newRow("parent step") << "asset:../fonts/lucide.ttf" << "";
    // The first step back leaves screenshots and the second leaves assets, so the path ends up in
    // fonts beside it, just like the row above.
    QTest::newRow("inner parent step") << "asset:screenshots/../../fonts/lucide.ttf" << "";
    QTest::newRow("absolute") << "asset:/etc/passwd" << "";
    QTest::newRow("host part") << "asset://host/screenshots/timer.png" << "";
    // A well-formed path is still refused when no file is there.
    QTest::newRow("missing") << "asset:screenshots/nao-existe.png" << "";
    QTest::newRow("other scheme") << "file:screenshots/timer.png" << "";
}

void TestMaintenanceNotice::assetTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    const auto resolved = AnnouncementMarkdownBody::resolveAssetTarget(target);
    if (file.isEmpty()) {
        // On failure the message shows the path that was wrongly accepted.
        QVERIFY2(!resolved, qPrintable(resolved.value_or(QString())));
        return;
    }
    QVERIFY(resolved);
    // The canonical form has links and dot steps resolved, so the two sides compare as plain
    // strings. It is empty for a file that does not exist.
    QCOMPARE(*resolved, QFileInfo(test::buildDataPath() + QLatin1Char('/') + file).canonicalFilePath());
}

void TestMaintenanceNotice::picturesLoadOrFail()
{
    auto window = test::shownWindow(QSize(390, 844));
    const QString figures = m_session.backend().figuresUrl().toString();
    // Five pictures whose order matches the indexes checked below: a packed one, a refused asset
    // path, a served figure, an absent figure and an unsupported scheme. The one arg call fills
    // both places marked %1.
    auto *body = new AnnouncementMarkdownBody(QStringLiteral("Antes\n\n![tela](asset:screenshots/timer.png)\n\n"
                                                             "![](asset:../fonts/lucide.ttf)\n\n"
                                                             "![gráfico](%1/parabola.png)\n\n![sumiu](%1/nao-existe.png)\n\n"
                                                             "![](ftp://exemplo.org/x.png)")
                                                  .arg(figures),
                                              {}, 14, window.get());
    body->setGeometry(0, 0, 390, body->heightForWidth(390));
    body->show();
    const auto images = body->findChildren<NoticeMarkdownImage *>();
    QCOMPARE(images.size(), 5);
    // Pictures from the backend arrive later, so the test waits until none is loading before it
    // looks at single states.
    QTRY_VERIFY(std::all_of(images.begin(), images.end(), [](auto *i) { return i->state() != NoticeMarkdownImage::State::loading; }));
    using S = NoticeMarkdownImage::State;
    QCOMPARE(images[0]->state(), S::shown);
    QCOMPARE(images[1]->state(), S::failed);
    // The failure box shows the alt text, or the target when the alt text is empty: this picture
    // has none, while images[3] shows sumiu.
    QCOMPARE(images[1]->fallbackText(), QStringLiteral("asset:../fonts/lucide.ttf"));
    QCOMPARE(images[2]->state(), S::shown);
    QCOMPARE(images[3]->state(), S::failed);
    QCOMPARE(images[3]->fallbackText(), QStringLiteral("sumiu"));
    QCOMPARE(images[4]->state(), S::failed);
    // A figure the backend refuses (failure control) is the same box.
    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                               Json{{"path", QString(QLatin1String(backend::kFiguresBasePath) + QStringLiteral("/piramide_progressiva.jpg"))},
                                    {"count", 5}, {"status", 500}})
                 .status,
             204);
    // Declared after the window, so it is destroyed first. In the other order the window would
    // delete a child that lives on the stack.
    NoticeMarkdownImage refused(figures + QStringLiteral("/piramide_progressiva.jpg"), QStringLiteral("pirâmide"), window.get());
    QCOMPARE(refused.state(), S::loading);
    // The box already has a definite height while the picture is still loading.
    QCOMPARE(refused.heightForWidth(300), NoticeMarkdownImage::kLoadingHeight + 16);
    QTRY_COMPARE(refused.state(), S::failed);
    QCOMPARE(refused.fallbackText(), QStringLiteral("pirâmide"));
}

void TestMaintenanceNotice::dialogFrom600SheetBelow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("599") << 599 << false;
    QTest::newRow("600") << 600 << true;
}

void TestMaintenanceNotice::dialogFrom600SheetBelow()
{
    QFETCH(int, width);
    QFETCH(bool, dialog);
    // Two features share one window id, so a single notice names both of them. Only the first
    // entry carries a body, and the notice must still show it.
    QVERIFY(publish(Json{{"features", Json{{"simulations", windowIn("sim-3h", 3h, 2h, "Vamos **trocar** o servidor.")},
                                           {"timer", windowIn("sim-3h", 3h, 2h)}}}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    auto window = test::shownWindow(QSize(width, 844));
    // Started and not awaited: the task stays open as long as the notice does, and the test has to
    // close it first.
    auto shown = startTask(MaintenanceNotice::maybeShow(window.get()));
    // The mark is stored before the notice is drawn.
    QTRY_VERIFY(window->findChild<MaintenanceNoticeBody *>());
    QCOMPARE(AppStorage::settings().getInt(MaintenanceNoticeTracker::key(QStringLiteral("sim-3h"))), std::optional<qint64>(1));
    // Exactly one of the two forms may exist, so each row checks both.
    QCOMPARE(window->findChild<CustomDialog *>() != nullptr, dialog);
    QCOMPARE(window->findChild<MaintenanceNoticeSheet *>() != nullptr, !dialog);
    auto *body = window->findChild<MaintenanceNoticeBody *>();
    // The window starts at 18:00 UTC, which is 15:00 in Brasília, and two hours later it is 17:00.
    // The three hours to go are counted from the fixed clock.
    QCOMPARE(body->text(), QStringLiteral("os Simulados e o Modo Foco ficam fora do ar por cerca de 2 horas. O resto do app "
                                          "continua funcionando.\nhoje, 15:00 → 17:00\nhorário de Brasília · daqui a 3 horas"));
    QVERIFY(body->markdown());
    QVERIFY(!shown.finished());
    closeOpenNotice(window.get());
    QTRY_VERIFY(shown.finished());
    // true reports that a notice was shown.
    QVERIFY(shown.value());
    // The same band is not announced again.
    KELVRA_AWAIT(again, MaintenanceNotice::maybeShow(window.get()));
    // The mark stored by the first call makes this one return false.
    QVERIFY(!again.value());
}

void TestMaintenanceNotice::imminentBandRefreshesFirst_data()
{
    QTest::addColumn<bool>("removed");
    QTest::newRow("still listed") << false;
    QTest::newRow("removed by the refresh") << true;
}

void TestMaintenanceNotice::imminentBandRefreshesFirst()
{
    QFETCH(bool, removed);
    // Ten minutes ahead falls in the imminent band, where maybeShow asks the backend again before
    // it draws.
    QVERIFY(publish(Json{{"full", windowIn("geral", 10min, 1h)}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    // Published after the refresh above, so the service still lists geral. Only the refresh inside
    // maybeShow can find out that it is gone.
    if (removed)
        QVERIFY(publish(Json{{"features", Json::object()}}));
    // Within the lock the second refresh would not reach the backend, and the count of two
    // requests below would fail.
    m_timers->advance(4000); // past the network lock
    auto window = test::shownWindow(QSize(800, 600));
    auto shown = startTask(MaintenanceNotice::maybeShow(window.get()));
    if (removed) {
        // With nothing left to announce the task ends by itself, so there is no notice to close.
        QTRY_VERIFY(shown.finished());
        QVERIFY(!shown.value());
    } else {
        QTRY_VERIFY(window->findChild<CustomDialog *>());
        closeOpenNotice(window.get());
        QTRY_VERIFY(shown.finished());
        QVERIFY(shown.value());
        QVERIFY(MaintenanceNoticeTracker::shownThisRun().contains(QStringLiteral("geral")));
        // The imminent band is never stored.
        QVERIFY(!AppStorage::settings().contains(MaintenanceNoticeTracker::key(QStringLiteral("geral"))));
    }
    // Both rows expect two requests: the explicit refresh above and the one made by maybeShow.
    const auto requests = test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/edge/status"));
    QCOMPARE(requests.size(), 2);
    // The second request has to carry no-cache, so that a cache on the way does not answer with
    // the old document.
    QCOMPARE(readString(readObject(requests.back(), "headers"), "cache-control"), QStringLiteral("no-cache"));
}

void TestMaintenanceNotice::contextGoneBeforeDrawing()
{
    QVERIFY(publish(Json{{"full", windowIn("geral", 10min, 1h)}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    m_timers->advance(4000);
    // Holds the status reply back for 200 ms, so the refresh is still under way when the window is
    // destroyed below.
    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                               Json{{"ms", 200}, {"path", "/edge/status"}}).status,
             204);
    auto window = test::shownWindow(QSize(800, 600));
    auto shown = startTask(MaintenanceNotice::maybeShow(window.get()));
    window.reset(); // the home shell went away during the refresh
    QTRY_VERIFY(shown.finished());
    QVERIFY(!shown.value());
    // A notice that was not drawn must not count as shown, or it would be held back from the next
    // window.
    QVERIFY(MaintenanceNoticeTracker::shownThisRun().isEmpty());
}

void TestMaintenanceNotice::noStatusKeepsTheMarks()
{
    // A mark for an id that no document here lists. The service was reset in init, so at this
    // point it has no status at all.
    AppStorage::settings().setInt(MaintenanceNoticeTracker::key(QStringLiteral("antiga")), 2);
    auto window = test::shownWindow(QSize(800, 600));
    KELVRA_AWAIT(shown, MaintenanceNotice::maybeShow(window.get()));
    QVERIFY(!shown.value());
    // Without a status nobody can tell whether the window is over, so the mark has to survive with
    // its value.
    QCOMPARE(AppStorage::settings().getInt(MaintenanceNoticeTracker::key(QStringLiteral("antiga"))), std::optional<qint64>(2));
    // With a status that no longer lists it, the mark goes.
    QVERIFY(publish(Json{{"features", Json::object()}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    KELVRA_AWAIT(again, MaintenanceNotice::maybeShow(window.get()));
    QVERIFY(!AppStorage::settings().contains(MaintenanceNoticeTracker::key(QStringLiteral("antiga"))));
}

KELVRA_TEST_CLASS(TestMaintenanceNotice)
#include "tst_maintenance_notice.moc"
