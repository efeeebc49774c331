#pragma once
// The daily-XP chart beside (or under) the heat map. Solo, on the student's own profile:
// one bar per day of the window (the earliest best day in gold) and the dashed seven-day
// trailing average, under a headline and a supporting sentence. Versus, on another
// student's profile: the viewer's and the owner's days as two smoothed areas. The x axis
// labels every ceil(window / 4) days as «d/MM»; the y axis shows dashed grid lines and no
// figures. A tap on a day shows the trackball. The series grow in whatever the
// reduced-motion setting.
//
//   ┌──────────────────────────────────────────────┐
//   │ headline                          (or «Você e @ana»)
//   │ support                                      │
//   │ ● XP do dia   ─ seu ritmo de 7 dias          │
//   │ ┌──────────────── plot 165 / 170 ──────────┐ │
//   │ └──────────────────────────────────────────┘ │
//   └──────────────────────────────────────────────┘

#include "features/user/profile/models/xp_comparison_data.h"
#include "features/user/profile/widgets/profile_surface.h"
#include "platform/ui/cartesian_chart.h"

namespace kelvra {

class ProfileXpChart : public ProfileSurface {
    Q_OBJECT
public:
    static constexpr int kWidePlot = 165;
    static constexpr int kNarrowPlot = 170;

    ProfileXpChart(const XpComparisonData &data, const QString &name, bool wide, const QColor &accent,
                   QWidget *parent = nullptr);

    // The trailing mean of up to seven days ending at each day, rounded.
    [[nodiscard]] static QList<XpDayPoint> movingAverage(const QList<XpDayPoint> &filled);
    // What the chart is configured to show.
    [[nodiscard]] static ui::CartesianChartSpec soloSpec(const XpComparisonData &data, const QColor &accent);
    [[nodiscard]] static ui::CartesianChartSpec versusSpec(const XpComparisonData &data, const QString &name, const QColor &accent);

    [[nodiscard]] ui::CartesianChart *chart() const { return m_chart; }
    // The legend keys' labels, in order (none when the legend row is left out).
    [[nodiscard]] QStringList legendLabels() const { return m_legend; }

private:
    ui::CartesianChart *m_chart = nullptr;
    QStringList m_legend;
};

} // namespace kelvra
