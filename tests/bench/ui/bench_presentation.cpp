// The presentation's page move: the median time of one frame while a slide slides to the
// next (two pages with their stages, the parallax of copy and stage, the backdrop's
// colour change), rendered whole at 1440×900 and at 390×844. The animation clock is
// stepped by hand, 16 ms a frame, through every move of the tour. Prints the figures;
// exits 1 when a median is 8 ms or more. Run it pinned to a core of its own (make bench
// does): the frame's wall time trebled (5.6 → 15.7 ms at 1440×900) when another process
// shared the core. This thread's processor time is printed beside it; it is no figure, as
// Qt's raster engine hands part of a large image's work to its pool's threads.
// Build: cmake --build build --target bench_presentation; run: taskset -c 2 build/bench/bench_presentation

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_screen.h"
#include "platform/ui/animation.h"

#include "bench/bench_smoke.h"
#include "bench/frame_samples.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace kelvra;

namespace {
constexpr qint64 kFrameMs = 16;

// Every frame of every move from the first slide to the closing one.
bench::FrameSamples frameSamples(QSize window, qint64 &now)
{
    PresentationScreen screen;
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.resize(window);
    screen.show();
    QCoreApplication::sendPostedEvents();
    QImage image(window, QImage::Format_RGB32);
    bench::FrameSamples times;
    auto &driver = ui::AnimationDriver::instance();
    const int last = bench::iterations(int(PresentationController::slides().size()) - 1);
    for (int slide = 0; slide < last; ++slide) {
        screen.controller()->nextPage();
        const qint64 end = now + PresentationController::kPageMove.count() + kFrameMs;
        while (now < end) {
            now += kFrameMs;
            times.start();
            driver.tick();
            QCoreApplication::sendPostedEvents();
            screen.render(&image);
            times.stop();
        }
        now += 2000; // the stages' entrances settle between moves
        driver.tick();
        QCoreApplication::sendPostedEvents();
    }
    return times;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    qint64 now = 1000;
    ui::AnimationDriver::instance().setTimeSource([&now] { return now; });

    bool fast = true;
    for (const QSize window : {QSize(1440, 900), QSize(390, 844)}) {
        const bench::FrameSamples frames = frameSamples(window, now);
        const double median = bench::percentile(frames.wall, 0.5);
        std::printf("presentation page move %dx%d: frame median %.2f ms (%.2f ms of this thread's processor time, %zu frames)\n",
                    window.width(), window.height(), median, bench::percentile(frames.cpu, 0.5), frames.wall.size());
        const QByteArray name = "presentation.page_move." + QByteArray::number(window.width()) + 'x' +
            QByteArray::number(window.height());
        bench::figure(name.constData(), median, 8);
        fast = fast && median < 8.0;
    }
    return fast || bench::smokeRun() ? 0 : 1; // a smoke run asserts no figure
}
