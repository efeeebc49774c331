#include "features/screens/splash/splash_screen.h"
#include "support/multi_test.h"

// Every flow starts the application through its splash; here the splash waits only for
// its answer (its minimum and its exit are the splash's own tests').
int main(int argc, char **argv)
{
    kelvra::SplashTiming quick;
    quick.minimumMs = 0;
    quick.exitMs = 0;
    kelvra::SplashScreen::setDefaultTimingForTests(quick);
    return kelvra::test::runAllTestClasses(argc, argv);
}
