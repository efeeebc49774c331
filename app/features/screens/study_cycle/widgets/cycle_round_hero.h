#pragma once
// The home's round card: "SUA RODADA" with its "Como se divide" button, then, in a plain
// panel, the round wheel beside one progress lane per subject. The wheel's centre shows the
// round (done of total, or "Rodada fechada") or the focused block. Wide from 460 px: a
// larger wheel and roomier lanes. setData keeps the wheel, so its focus and intro survive
// a new view model.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;
class QHBoxLayout;

namespace kelvra {

class CycleWheel;

class CycleRoundHero : public QWidget {
    Q_OBJECT
public:
    CycleRoundHero(const Responsive &r, const CycleHomeData &data, std::function<void()> onOpenDistribution,
                   QWidget *parent = nullptr);

    void setData(const CycleHomeData &data, std::function<void()> onOpenDistribution);
    [[nodiscard]] CycleWheel *wheel() const { return m_wheel; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] static bool wideAt(int width) { return width >= 460; }
    [[nodiscard]] static double wheelSizeFor(int width);
    // The intent word of the focused-block centre («Questões»).
    [[nodiscard]] static QString intentWord(BlockIntent intent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Summary {
        std::optional<int> round;
        int done = 0;
        int total = 0;
        bool complete = false;
    };
    void rebuild(const CycleHomeData &data);
    void rebuildLanes();
    QWidget *buildCenter(const StudyBlock *focused) const;

    Responsive m_r;
    std::function<void()> m_onOpenDistribution;
    Summary m_summary;
    bool m_wide = false;
    int m_builtWidth = -1;
    QList<CycleSubjectSlice> m_slices;
    bool m_multiGroup = false;
    bool m_builtLanes = false; // the lanes show m_slices
    bool m_lanesWide = false;  // the width class they were built for
    QList<StudyBlock> m_blocks;
    QHash<QString, ui::Rgba> m_colors;
    std::optional<QString> m_nowId;
    QWidget *m_title = nullptr;
    QHBoxLayout *m_row = nullptr;
    CycleWheel *m_wheel = nullptr;
    QWidget *m_lanes = nullptr;
    QVBoxLayout *m_laneLayout = nullptr;
};

} // namespace kelvra
