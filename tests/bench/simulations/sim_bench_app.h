#pragma once
// The one application object of the simulation benchmarks, made by whichever figure
// needs an event loop first.

#include <QCoreApplication>

namespace kelvra {

inline QCoreApplication &simBenchApp()
{
    static int argc = 1;
    static char name[] = "bench_simulations";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

} // namespace kelvra
