#pragma once
// What a load run measured, by call kind: each call's time, its errors with the first one's
// reason, and the calls' span, printed as one table and as KELVRA_FIGURE lines.

#include <QByteArray>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace kelvra::bench {

struct CallKindStats {
    std::vector<double> ms;
    int errors = 0;
    QString firstError;
};

class LoadStats {
public:
    void record(const std::string &kind, double ms) { m_kinds[kind].ms.push_back(ms); }
    void recordError(const std::string &kind, double ms, const QString &why);

    [[nodiscard]] int calls() const;
    [[nodiscard]] int errors() const;
    [[nodiscard]] const std::map<std::string, CallKindStats> &kinds() const { return m_kinds; }

    // The table: kind, calls, calls/s over wallMs, p50, p99, max, errors; then a total line.
    void printTable(const char *title, double wallMs) const;
    // One figure a kind, its p99 against budgetMs: <prefix>.<kind>.p99.
    void printFigures(const std::string &prefix, double budgetMs) const;

private:
    std::map<std::string, CallKindStats> m_kinds;
};

// The q-quantile (0..1) of the values, nearest rank; 0 for none.
[[nodiscard]] double quantile(std::vector<double> values, double q);

} // namespace kelvra::bench
