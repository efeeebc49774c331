#pragma once
// The cycle's groups as concentric rings of progress toward each group's target (only
// when some kept group has a target), with one row per group under them: icon, label,
// time and, with a target, the uncapped percent in a pill. Groups with neither time nor
// target are left out, and at most six are kept. A tap on a ring or a row filters the
// dashboard by that group.

#include "core/db/study_cycle_dashboard.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace kelvra {

namespace ui {
class RadialBarChart;
}

class GroupRadialChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxGroups = 6;
    // Each ring gives this share of its own slice of the band to the gap beside it.
    static constexpr double kRingGapShare = 0.18;

    GroupRadialChart(const std::vector<DashGroup> &groups, std::function<void(const DashGroup &)> onGroupTap,
                     bool animate = true, QWidget *parent = nullptr);

    [[nodiscard]] static std::vector<DashGroup> keptGroups(const std::vector<DashGroup> &groups);
    // The ring's value, 0 … 100.
    [[nodiscard]] static double ringValue(const DashGroup &group);
    // The inner radius as a share of the outer one for n rings.
    [[nodiscard]] static double innerShare(int count);

    [[nodiscard]] const std::vector<DashGroup> &kept() const { return m_kept; }
    [[nodiscard]] ui::RadialBarChart *rings() const { return m_rings; }
    [[nodiscard]] QList<QWidget *> rows() const { return m_rows; }
    [[nodiscard]] bool showsRings() const { return m_rings != nullptr; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int ringsHeight() const;
    [[nodiscard]] int rowHeight() const;
    [[nodiscard]] int rowGap() const;

    std::vector<DashGroup> m_kept;
    std::function<void(const DashGroup &)> m_onTap;
    ui::RadialBarChart *m_rings = nullptr; // a child when some group has a target
    QWidget *m_empty = nullptr;
    QList<QWidget *> m_rows;
};

} // namespace kelvra
