#pragma once
// What the frame benches share: each sample's wall time and this thread's processor time
// (which other processes on a shared core do not inflate), and their percentiles.

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <vector>

namespace kelvra::bench {

// Milliseconds of processor time this thread has used.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The nearest sample to the p-th fraction of the sorted samples; 0 with none.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5)));
}

struct FrameSamples {
    std::vector<double> wall;
    std::vector<double> cpu;
    QElapsedTimer timer;
    double cpuStart = 0;
    void start()
    {
        timer.start();
        cpuStart = threadCpuMs();
    }
    void stop()
    {
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
};

} // namespace kelvra::bench
