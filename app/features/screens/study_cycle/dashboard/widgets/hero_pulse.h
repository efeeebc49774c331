#pragma once
// The hero of the cycle dashboard: the current week as two concentric rings (the outer
// one the time against the week's target, the inner one the block queue; a gold lap over
// the first when a ring passes 100 %), the figure in their centre, a two-key legend and
// three facts (the week's time, its queue, the cycle streak). Side by side on the wide
// layout; two swiped pages with their dots on the narrow one. It sweeps once, 900 ms
// ease-out-quart, when it first appears (at once under reduced motion).

#include "core/db/study_cycle_dashboard.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace ui {
class PageView;
}

// The figures the hero shows, at the end of its sweep.
struct HeroPulseFigures {
    bool hasTarget = false;
    double timeRatio = 0;  // invested ÷ target, uncapped; 0 without a target
    double queueRatio = 0; // done ÷ planned, uncapped; 0 without planned blocks
    QString centre;        // «150%» or «2h»
    QString centreCaption; // «da meta» or «nesta semana»
    QString timeFact;      // «2h de 5h»
    QString queueFact;     // «3 de 8 blocos»
    QString streakFact;    // «3 dias · recorde 7»
    bool streakActive = false;

    [[nodiscard]] static HeroPulseFigures of(const DashWeek &week, const DashStreak &streak, double progress = 1.0);
};

// The sweep of one ring for a value: the first lap and the gold overflow lap, in degrees.
struct HeroRingSweep {
    double lapDegrees = 0;
    double overflowDegrees = 0;
    [[nodiscard]] static HeroRingSweep of(double value);
};

class HeroPulse : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSweepMs = 900;

    HeroPulse(DashWeek week, DashStreak streak, bool sideBySide, bool animate = true, QWidget *parent = nullptr);

    // The side of the rings' square: clamp(190 × scale, 160, 230) side by side, else
    // clamp(184 × scale, 165, 215).
    [[nodiscard]] static int ringSide(bool sideBySide, double scale);

    [[nodiscard]] bool sideBySide() const { return m_sideBySide; }
    [[nodiscard]] double progress() const { return m_progress.value(); }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] ui::PageView *pager() const { return m_pager; }
    [[nodiscard]] const HeroPulseFigures &figures() const { return m_figures; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Rings;
    class Facts;
    class Dots;

    DashWeek m_week;
    DashStreak m_streak;
    bool m_sideBySide;
    bool m_animate;
    bool m_started = false;
    HeroPulseFigures m_figures;
    ui::ValueAnimation m_progress{0};
    Rings *m_rings = nullptr;       // a child, dies with the view
    ui::PageView *m_pager = nullptr; // a child on the narrow layout
    Dots *m_dots = nullptr;
    int m_page = 0;
};

} // namespace kelvra
