// The presentation's page move: the median time of one frame while a slide slides to the
// next (two pages with their stages, the parallax of copy and stage, the backdrop's
// colour change), rendered whole at 1440×900 and at 390×844. The animation clock is
// stepped by hand, 16 ms a frame, through every move of the tour. Prints the figures;
// exits 1 when a median is 8 ms or more.
// Build: cmake --build build --target bench_presentation; run: taskset -c 2 build/bench/bench_presentation

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_screen.h"
#include "platform/ui/animation.h"

#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {
constexpr qint64 kFrameMs = 16;

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every frame of every move from the first slide to the closing one.
double frameMedian(QSize window, qint64 &now, int &frames)
{
    PresentationScreen screen;
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.resize(window);
    screen.show();
    QCoreApplication::sendPostedEvents();
    QImage image(window, QImage::Format_RGB32);
    std::vector<double> times;
    auto &driver = ui::AnimationDriver::instance();
    const int last = int(PresentationController::slides().size()) - 1;
    for (int slide = 0; slide < last; ++slide) {
        screen.controller()->nextPage();
        const qint64 end = now + PresentationController::kPageMove.count() + kFrameMs;
        while (now < end) {
            now += kFrameMs;
            QElapsedTimer t;
            t.start();
            driver.tick();
            QCoreApplication::sendPostedEvents();
            screen.render(&image);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        now += 2000; // the stages' entrances settle between moves
        driver.tick();
        QCoreApplication::sendPostedEvents();
    }
    frames = int(times.size());
    return medianMs(times);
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
        int frames = 0;
        const double median = frameMedian(window, now, frames);
        std::printf("presentation page move %dx%d: frame median %.2f ms (%d frames)\n", window.width(), window.height(),
                    median, frames);
        fast = fast && median < 8.0;
    }
    return fast ? 0 : 1;
}
