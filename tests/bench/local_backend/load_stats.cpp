/*
 * Gathers call times by kind and turns them into counts, rates and quantiles for printing. The raw
 * times are kept, and each quantile is worked out from them when a report is printed.
 */
#include "load_stats.h"

#include "bench/bench_smoke.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvra::bench {

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = size_t(std::ceil(q * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// The failed call's time joins the others, so calls() and the quantiles include it.
void LoadStats::recordError(const std::string &kind, double ms, const QString &why)
{
    CallKindStats &k = m_kinds[kind];
    k.ms.push_back(ms);
    if (k.errors++ == 0)
        k.firstError = why;
}

int LoadStats::calls() const
{
    int n = 0;
    for (const auto &[name, k] : m_kinds)
        n += int(k.ms.size());
    return n;
}

int LoadStats::errors() const
{
    int n = 0;
    for (const auto &[name, k] : m_kinds)
        n += k.errors;
    return n;
}

void LoadStats::printTable(const char *title, double wallMs) const
{
    // At least 1 ms, so the rates never divide by zero.
    const double secs = std::max(wallMs, 1.0) / 1000.0;
    std::printf("\n%s (%.2f s)\n", title, secs);
    std::printf("%-26s %8s %9s %9s %9s %9s %7s\n", "call", "calls", "calls/s", "p50 ms", "p99 ms", "max ms", "errors");
    std::vector<double> all;
    for (const auto &[name, k] : m_kinds) {
        std::printf("%-26s %8zu %9.1f %9.2f %9.2f %9.2f %7d\n", name.c_str(), k.ms.size(), double(k.ms.size()) / secs,
                    quantile(k.ms, 0.50), quantile(k.ms, 0.99), quantile(k.ms, 1.0), k.errors);
        // The total line needs the pooled times: quantiles of the kinds cannot be combined into
        // one.
        all.insert(all.end(), k.ms.begin(), k.ms.end());
    }
    std::printf("%-26s %8zu %9.1f %9.2f %9.2f %9.2f %7d\n", "all", all.size(), double(all.size()) / secs, quantile(all, 0.50),
                quantile(all, 0.99), quantile(all, 1.0), errors());
    for (const auto &[name, k] : m_kinds) {
        if (k.errors > 0)
            std::printf("  first error of %s: %s\n", name.c_str(), qUtf8Printable(k.firstError.left(300)));
    }
    std::fflush(stdout);
}

void LoadStats::printFigures(const std::string &prefix, double budgetMs) const
{
    for (const auto &[name, k] : m_kinds)
        figure((prefix + '.' + name + ".p99").c_str(), quantile(k.ms, 0.99), budgetMs);
}

} // namespace kelvra::bench
