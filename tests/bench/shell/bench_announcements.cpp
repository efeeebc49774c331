// Figures for the announcements page over a local backend:   bench_announcements
// - the first frame of the page opened on a cached list of 200 announcements at 1440 × 900
//   (from the page's construction to its first painted picture; target under 50 ms);
// - contentPreview over the same 200 records (target under 5 ms);
// - scrolling the 200 cards at 390 × 844, the application's work per frame (p95 under 10 ms).

#include "../frame_samples.h"
#include "bench/bench_smoke.h"
#include "core/services/cache_service.h"
#include "features/screens/announcements/models/announcement_model.h"
#include "features/screens/announcements/controllers/announcements_controller.h"
#include "features/screens/announcements/screens/announcements_screen.h"
#include "features/screens/announcements/services/announcements_service.h"
#include "platform/ui/virtual_list.h"
#include "shell_fixture.h"
#include "support/coro_test.h"
#include "support/local_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

using namespace kelvra;

namespace {

// Builds count records, newest first and 90 minutes apart: record 0 is dated now, record 199 is
// 298.5 hours older. The action types take turns by i % 3, so the cards scrolled later mix all
// three kinds.
Json cachedList(int count)
{
    Json list = Json::array();
    const QDateTime now = Clock::now();
    for (int i = 0; i < count; ++i) {
        const QString at = now.addSecs(-i * 5400).toString(Qt::ISODateWithMs);
        list.push_back(Json{{"id", QStringLiteral("b-%1").arg(i)},
                            {"title", QStringLiteral("Comunicado número %1 sobre as novidades da semana").arg(i)},
                            {"content", QStringLiteral("## Novidade %1\n\nTexto com **negrito**, _ênfase_ e [um link](https://kelvra.com.br).\n\n"
                                                       "- primeiro item\n- segundo item\n\nMais um parágrafo para o resumo.")
                                            .arg(i)},
                            {"image_url", nullptr},
                            {"action_type", i % 3 == 0 ? "ROUTER" : (i % 3 == 1 ? "URL_LAUNCHER" : "NO_ACTION")},
                            {"action_value", i % 3 == 0 ? "/olimpiadas" : "kelvra.com.br"},
                            {"is_active", true},
                            {"created_by", "equipe"},
                            {"created_at", at},
                            {"updated_at", at}});
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication, which chooses its platform plugin on construction. A value given
    // from outside wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Motion::setReduced(true);
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    bench::prepareShellWorld();
    // One list goes to both the backend and the cache, so the page finds the same 200
    // announcements whether it reads the stored copy or asks the server.
    const Json list = cachedList(200);
    (void)session.control(QStringLiteral("announcements"), Json{{"rows", list}});
    (void)test::runTask(CacheService().set(QLatin1String(AnnouncementsService::kCacheKey), list, AnnouncementsService::kCacheTtl));

    const QList<AnnouncementModel> records = announcementsFromJson(list);
    QElapsedTimer preview;
    preview.start();
    // The lengths are added up and printed, so the previews are really used and the loop cannot be
    // optimized away.
    qsizetype chars = 0;
    for (const AnnouncementModel &a : records)
        chars += a.contentPreview().size();
    std::printf("contentPreview x200: %.2f ms (%lld chars)\n", double(preview.nsecsElapsed()) / 1e6, qlonglong(chars));
    bench::figure("announcements.preview_200", double(preview.nsecsElapsed()) / 1e6, 5);

    std::vector<double> firstFrames;
    // Five fresh windows and pages, so each run includes construction and first layout; the figure
    // is their median.
    for (int run = 0; run < 5; ++run) {
        QWidget window;
        window.resize(1440, 900);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QElapsedTimer t;
        t.start();
        // The window owns the page and deletes it at the end of the run; being a child, the page
        // is also drawn by window.render().
        auto *page = new AnnouncementsScreen(&window);
        page->resize(window.size());
        page->show();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        // Paints at once into the image instead of waiting for a paint event, so the time ends
        // with a finished picture.
        window.render(&frame);
        // Recorded before the wait that follows. That wait lets the controller reach 200 records
        // before the page is destroyed.
        firstFrames.push_back(double(t.nsecsElapsed()) / 1e6);
        (void)test::waitUntil([page] { return page->controller()->announcements().size() == 200; }, 5000);
    }
    std::printf("first frame at 1440x900 on a cached list of 200: median %.1f ms, max %.1f ms\n", bench::percentile(firstFrames, 0.5),
                bench::percentile(firstFrames, 1));
    bench::figure("announcements.first_frame.1440x900", bench::percentile(firstFrames, 0.5), 50);

    QWidget window;
    window.resize(390, 844);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    auto *page = new AnnouncementsScreen(&window);
    page->resize(window.size());
    page->show();
    (void)test::waitUntil([page] { return page->listState() == QLatin1String("list"); }, 5000);
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    bench::FrameSamples samples;
    ui::VirtualList *view = page->list();
    for (int step = 0; step < 400; ++step) {
        samples.start();
        // Moves 48 further, stopping at the end: with an extent of 1000, offset 980 goes to 1000,
        // not 1028.
        view->jumpTo(std::min(view->maxExtent(), view->offset() + 48));
        // Delivers whatever events the jump has posted, so that work falls inside this frame's
        // sample.
        QCoreApplication::sendPostedEvents();
        window.render(&frame);
        samples.stop();
        // Back to the top outside the timed section; the next sample then moves from 0 to 48.
        if (view->offset() >= view->maxExtent())
            view->jumpTo(0);
    }
    std::printf("scrolling 200 cards at 390x844: work per frame p50 %.2f ms, p95 %.2f ms (cpu p95 %.2f ms)\n",
                bench::percentile(samples.wall, 0.5), bench::percentile(samples.wall, 0.95), bench::percentile(samples.cpu, 0.95));
    // Only the wall-clock p95 is recorded against the limit of 10; p50 and CPU time are just
    // printed.
    bench::figure("announcements.scroll.390x844.p95", bench::percentile(samples.wall, 0.95), 10);
    return 0;
}
