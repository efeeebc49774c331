// One controller notification bringing a new teen detail to the guardian panel, shown,
// laid out and drawn, at 1440 × 900 (wide) and 390 × 844 (narrow): a teen with 14 days
// of use and 30 history lines, the reloads alternating between two details that differ
// in every day's use, a protection, the limit and every history line. Prints the median
// and the worst of 60 notifications per layout.

#include "app/features/user/guardian/guardian_scripted_service.h"
#include "app/features/user/guardian/guardian_screen_support.h"
#include "bench/bench_smoke.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_panel_host.h"
#include "platform/async/async.h"
#include "support/event_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace kelvra;

namespace {

GuardianTeenDetail benchDetail(int variant)
{
    Json usage = Json::array();
    const QDate today = QDate::currentDate();
    for (int i = 13; i >= 0; --i)
        usage.push_back(Json{{"day", today.addDays(-i).toString(Qt::ISODate).toStdString()},
                             {"seconds", (i * 977 + variant * 1531) % 5000}});
    Json events = Json::array();
    for (int i = 0; i < 30; ++i)
        events.push_back(Json{{"kind", (i + variant) % 3 ? "controls_changed" : "linked"},
                              {"details", {{"allow_ai", (i + variant) % 2 == 0}, {"daily_limit_minutes", 30 + i + variant}}},
                              {"at", QDateTime::currentDateTimeUtc().addDays(-i - variant).toString(Qt::ISODate).toStdString()}});
    return GuardianTeenDetail::fromJson(Json{{"teen", {{"teen_id", "t1"}, {"username", "bia"}, {"name", "Bia"}, {"bracket", "14_15"}}},
                                             {"link", {{"since", "2026-06-01T10:00:00Z"}}},
                                             {"controls", {{"allow_rankings", variant == 0}, {"daily_limit_minutes", 60 + 30 * variant}}},
                                             {"usage", usage},
                                             {"events", events}});
}

void benchLayout(test::ScriptedPanelService &service, QSize size, const char *name)
{
    QWidget window;
    (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    auto *host = new GuardianPanelHost(QStringLiteral("g1"), service);
    window.layout()->addWidget(host);
    window.resize(size);
    window.show();
    (void)test::waitUntil([host] { return host->controller()->detail().has_value(); }, 5000);
    QCoreApplication::processEvents();
    // Thread CPU time beside the wall clock: on a busy machine the wall clock also counts
    // the time other programs held the core.
    const auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    QList<double> ms, cpu;
    service.held << QStringLiteral("fetchTeen");
    for (int i = 0; i < 60; ++i) {
        // A reload, untimed up to the detail's reply; the reply's notification is timed.
        service.details.insert(QStringLiteral("t1"), benchDetail((i + 1) % 2));
        fireAndForget(host->controller()->load(), "bench reload");
        (void)test::waitUntil([&service] { return !service.steps.empty() && !service.steps.back()->released &&
                                                  service.steps.back()->call == QLatin1String("fetchTeen"); },
                              5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        (void)window.grab();
        QElapsedTimer t;
        t.start();
        const double cpuStart = cpuMs();
        service.release(QStringLiteral("fetchTeen"));
        // Every event the notification posted, as the event loop would run them before the frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        (void)window.grab();
        ms << double(t.nsecsElapsed()) / 1e6;
        cpu << cpuMs() - cpuStart;
        if (host->controller()->detail()->controls.allowRankings != ((i + 1) % 2 == 0)) {
            std::fprintf(stderr, "the reply's detail was not shown within the timed notification\n");
            std::exit(1);
        }
    }
    service.held.clear();
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-8s %4dx%-4d median %.2f ms (CPU %.2f ms), worst %.2f ms (target 16 ms)\n", name, size.width(), size.height(),
                ms[ms.size() / 2], cpu[cpu.size() / 2], ms.back());
    const QByteArray figure = QByteArray("guardian.teen_detail.") + name + "." + QByteArray::number(size.width()) + "x" +
                             QByteArray::number(size.height());
    bench::figure(figure.constData(), ms[ms.size() / 2], 16);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::loadGuardianFonts();
    test::ScriptedPanelService service;
    service.me.teens << test::summaryOf(QStringLiteral("t1"));
    service.details.insert(QStringLiteral("t1"), benchDetail(0));
    benchLayout(service, {1440, 900}, "wide");
    benchLayout(service, {390, 844}, "narrow");
    return 0;
}
