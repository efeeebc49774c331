#pragma once
// One key figure of a dashboard, built by the feature and drawn by DashKpiTile.

#include <QColor>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvra {

struct DashKpi {
    char32_t icon = 0;
    QString label{};
    double value = 0;
    std::function<QString(double)> formatter{};
    QColor accent{};
    std::optional<double> delta{}; // relative change against the previous period
    bool higherIsBetter = true;
    QVector<double> spark{};       // drawn left to right; fewer than two values draw nothing
    QString caption{};             // empty: none
};

} // namespace kelvra
