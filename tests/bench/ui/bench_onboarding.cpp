// The onboarding at 1440×900 with the card panel, against the local backend in-process:
// a keystroke in the name field to the painted frame (the page, the card and the strip
// follow the answers), median over 120 keystrokes; and the frames of the 400 ms page move,
// each drawn after the animation clock moves 16 ms, 90th percentile. Prints the figures;
// exits 1 when either is 16 ms or more.
// Build: cmake --build build --target bench_onboarding; run: taskset -c 0 build/bench/bench_onboarding

#include "bench/bench_smoke.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/onboarding_screen.h"
#include "features/user/onboarding/steps/identity_field.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "platform/ui/animation.h"

#include "support/local_session.h"
#include "support/manual_animation_clock.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    test::LocalSession session;
    if (!session.start() || session.signUp(test::LocalSession::email("bench")).isEmpty()) {
        std::fprintf(stderr, "local backend: %s\n", qPrintable(session.error()));
        return 2;
    }
    OnboardingScreen screen;
    screen.resize(1440, 900);
    screen.show();
    (void)QTest::qWaitForWindowExposed(&screen);
    QTest::qWait(300); // the lists arrive
    auto *identity = qobject_cast<IdentityStep *>(screen.step(0));
    auto *name = qobject_cast<QLineEdit *>(identity->nameField()->editor());
    name->setFocus();

    std::vector<double> keystroke;
    for (int i = 0; i < 120; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(name, i % 10 == 9 ? Qt::Key_Backspace : Qt::Key_A);
        screen.repaint();
        keystroke.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    std::vector<double> moves;
    {
        test::ManualAnimationClock clock;
        screen.controller()->goToStep(1, true);
        for (int f = 0; f < 26; ++f) {
            QElapsedTimer t;
            t.start();
            clock.advance(16);
            screen.repaint();
            moves.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    const double median = percentile(keystroke, 0.5);
    const double p90 = percentile(moves, 0.9);
    std::printf("onboarding 1440x900 with the card: keystroke to painted frame median %.2f ms (%zu keys); "
                "page move frames p90 %.2f ms (%zu frames)\n",
                median, keystroke.size(), p90, moves.size());
    session.stop();
    kelvra::bench::figure("onboarding.keystroke.1440x900", median, 16);
    kelvra::bench::figure("onboarding.page_move_frame.1440x900.p90", p90, 16);
    return (median < 16.0 && p90 < 16.0) || kelvra::bench::smokeRun() ? 0 : 1; // a smoke run asserts no figure
}
