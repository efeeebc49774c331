// A tap on the weekly-recap switch of the desktop settings at 1440 × 900, for a signed-in
// student on the local backend, until the window's next frame is drawn: the click, the
// events it posted (among them the window's own repaint) and one grab of the window, which
// draws the whole window once more; and the same without the grab. Prints the median and
// the worst of 60 taps with this thread's processor time beside the wall clock, the first
// tap alone, the taps that fell inside the page's 200 ms cross-fade (their frame is a frame
// of the fade), and the floor: the same frame grabbed with nothing changed, at rest and
// inside the fade.
// Whatever the window owed before a tap (the new page's first frame, the fade's own frame,
// the old page's deletion) is done before the tap's clock starts, as the event loop would.

#include "app/features/user/config/config_test_support.h"
#include "bench/bench_smoke.h"
#include "bench/frame_samples.h"
#include "core/app/app_paths.h"
#include "features/user/config/screens/config_desktop_screen.h"
#include "features/user/config/screens/config_screen.h"
#include "features/user/config/widgets/config_fade_stack.h"
#include "core/widgets/config_switch.h"
#include "features/user/config/widgets/config_tile.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/test_paths.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/fonts.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <cstdio>

using namespace kelvra;

namespace {

ConfigSwitch *recapSwitch(QWidget *root)
{
    for (ConfigTile *tile : root->findChildren<ConfigTile *>()) {
        if (tile->title() == QStringLiteral("Resumo semanal") && tile->isVisible())
            return qobject_cast<ConfigSwitch *>(tile->trailing());
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The packed fonts and icons, as the application paints with them.
    AppPaths::setDataFolder(test::buildDataPath());
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    test::LocalSession session;
    if (!session.start()) {
        std::fprintf(stderr, "local backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    (void)test::waitUntil([] { return authGuardProvider().isInitialized(); }, 5000);
    if (test::signedInStudent(session, "bench", 17).isEmpty()) {
        std::fprintf(stderr, "no student\n");
        return 1;
    }
    (void)test::runTask(authGuardProvider().refresh());
    {
        test::RecordingConfigNotifications notifications;
        ConfigScreen screen(&notifications);
        screen.resize(1440, 900);
        screen.show();
        (void)QTest::qWaitForWindowExposed(&screen);
        (void)test::waitUntil([&] { return screen.shows() == ConfigScreen::Shows::Desktop; }, 5000);
        auto *desktop = qobject_cast<ConfigDesktopScreen *>(screen.content());
        desktop->select(ConfigDesktopScreen::Page::notifications);
        (void)test::waitUntil([&] { return recapSwitch(desktop->content()) != nullptr; }, 5000);
        QCoreApplication::processEvents();
        // The new page's first frame belongs to the navigation: it is drawn before any tap,
        // as the event loop draws it well within the fade. The fade's very first frame shows
        // the page at opacity 0, which draws nothing of it, so the frame waited for is the
        // first one that shows it.
        (void)test::waitUntil([&] {
            const ui::EntranceEffect *entrance = ui::EntranceEffect::of(desktop->content()->current());
            return !entrance || !entrance->running() || entrance->opacity() > 0;
        }, 5000);
        QCoreApplication::sendPostedEvents();
        (void)screen.grab();
        bench::FrameSamples samples;
        // The tap with the frame the window itself paints for it (the posted update), without
        // the grab that draws the whole window once more.
        bench::FrameSamples drawn;
        bench::FrameSamples still;
        bench::FrameSamples fadingTaps;
        bench::FrameSamples fadingStill;
        const auto fading = [desktop] {
            const ui::EntranceEffect *entrance = ui::EntranceEffect::of(desktop->content()->current());
            return entrance && entrance->running();
        };
        const auto keep = [](bench::FrameSamples &into, const bench::FrameSamples &from) {
            into.wall.push_back(from.wall.back());
            into.cpu.push_back(from.cpu.back());
        };
        for (int i = 0; i < 60; ++i) {
            ConfigSwitch *control = recapSwitch(desktop->content());
            if (!control)
                break;
            QCoreApplication::sendPostedEvents();
            // The page that went out is deleted as soon as the navigation returns to the
            // event loop, long before any tap: not on the first tap's clock.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const bool tapInFade = fading();
            samples.start();
            drawn.start();
            QTest::mouseClick(control, Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
            drawn.stop();
            (void)screen.grab();
            samples.stop();
            if (tapInFade)
                keep(fadingTaps, samples);
            // Let the switch's movement end before the next tap.
            const QPointer<ConfigSwitch> shown = recapSwitch(desktop->content());
            (void)test::waitUntil([shown] { return !shown || shown->thumbPosition() == (shown->value() ? 1.0 : 0.0); }, 2000);
            // The floor: the same frame grabbed again with nothing changed.
            QCoreApplication::sendPostedEvents();
            const bool stillInFade = fading();
            still.start();
            QCoreApplication::sendPostedEvents();
            (void)screen.grab();
            still.stop();
            if (stillInFade)
                keep(fadingStill, still);
        }
        std::printf("toggle 1440x900 median %.2f ms (CPU %.2f ms), p90 %.2f ms, worst %.2f ms (CPU %.2f ms) over %zu taps (target 16 ms)\n",
                    bench::percentile(samples.wall, 0.5), bench::percentile(samples.cpu, 0.5), bench::percentile(samples.wall, 0.9),
                    bench::percentile(samples.wall, 1.0), bench::percentile(samples.cpu, 1.0), samples.wall.size());
        std::printf("floor: the frame grabbed unchanged, median %.2f ms (CPU %.2f ms), worst %.2f ms\n", bench::percentile(still.wall, 0.5),
                    bench::percentile(still.cpu, 0.5), bench::percentile(still.wall, 1.0));
        bench::figure("settings.toggle.1440x900", bench::percentile(samples.wall, 0.5), 16, bench::percentile(still.wall, 0.5));
        std::printf("first tap %.2f ms (CPU %.2f ms)\n", samples.wall.empty() ? 0.0 : samples.wall.front(),
                    samples.cpu.empty() ? 0.0 : samples.cpu.front());
        std::printf("drawn by the window alone (no grab): median %.2f ms (CPU %.2f ms), worst %.2f ms (CPU %.2f ms), first tap %.2f ms (CPU %.2f ms)\n",
                    bench::percentile(drawn.wall, 0.5), bench::percentile(drawn.cpu, 0.5), bench::percentile(drawn.wall, 1.0),
                    bench::percentile(drawn.cpu, 1.0), drawn.wall.empty() ? 0.0 : drawn.wall.front(), drawn.cpu.empty() ? 0.0 : drawn.cpu.front());
        std::printf("inside the cross-fade: %zu taps, worst %.2f ms (CPU %.2f ms); floor %zu frames, worst %.2f ms (CPU %.2f ms)\n",
                    fadingTaps.wall.size(), bench::percentile(fadingTaps.wall, 1.0), bench::percentile(fadingTaps.cpu, 1.0),
                    fadingStill.wall.size(), bench::percentile(fadingStill.wall, 1.0), bench::percentile(fadingStill.cpu, 1.0));
    }
    session.stop();
    return 0;
}
