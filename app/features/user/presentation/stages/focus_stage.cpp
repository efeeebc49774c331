/*
 * Lays out a ring, two chips and a row of bars, then drives the ring and bars from a single flag.
 * setActive() ignores a value it already has; a real change goes to play(), which starts the moves
 * towards the active or resting state. The ring is animated here through m_ringProgress, while
 * each bar runs its own animation.
 */
#include "features/user/presentation/stages/focus_stage.h"

#include "features/user/presentation/stages/barra.h"
#include "features/user/presentation/stages/focus_ring.h"
#include "features/user/presentation/stages/stage_chip.h"
#include "features/user/presentation/stages/stage_fit.h"
#include "features/user/presentation/stages/stage_label.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_panel.h"
#include "features/user/presentation/stages/stage_wrap.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kFocusRingGap = ui::space::Px16;
constexpr int kFocusChipGap = ui::space::Px6;
constexpr int kFocusChartGap = ui::space::Px20;
constexpr int kFocusCaptionGap = 9;
constexpr int kFocusBarGap = ui::space::Px5;
constexpr char32_t kBlocksGlyph = 0xE529; // layers
constexpr char32_t kStreakGlyph = 0xE0D2; // flame

struct FocusHour {
    const char *hora;
    double valor;
};
// Values are fractions of the best hour, in chart order; the position also sets how long a bar
// moves.
constexpr FocusHour kFocusHours[] = {{"6h", 0.22}, {"9h", 0.48}, {"12h", 0.3}, {"15h", 0.62},
                                     {"18h", 0.44}, {"21h", 1.0}, {"0h", 0.35}};
} // namespace

// m_active starts false whatever was asked, so that setActive(active) at the end sees a change and
// plays the entrance when the stage is created active. Starting it from the argument would make
// that call return early.
FocusStage::FocusStage(bool active, QWidget *parent) : QWidget(parent), m_active(false)
{
    using namespace stage_palette;
    auto *panel = new StagePanel(PanelInset, Focus);
    QVBoxLayout *column = panel->column();
    m_ring = new stage::FocusRing;
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    column->addSpacing(kFocusRingGap);
    auto *chips = new StageWrap(kFocusChipGap, kFocusChipGap, Qt::AlignHCenter);
    chips->addWidget(new StageChip({QStringLiteral("4 blocos hoje"), Focus, false, kBlocksGlyph}));
    chips->addWidget(new StageChip({QStringLiteral("ofensiva de 19 dias"), Streak, false, kStreakGlyph}));
    column->addWidget(chips);
    column->addSpacing(kFocusChartGap);
    column->addWidget(new StageLabel(QStringLiteral("quando você rende mais")));
    column->addSpacing(kFocusCaptionGap);
    auto *chart = new QHBoxLayout;
    chart->setSpacing(kFocusBarGap);
    for (const FocusHour &hour : kFocusHours) {
        // The comparison with 1.0 is exact because the values are literals; it singles out the 21h
        // bar.
        auto *bar = new stage::Barra(QString::fromLatin1(hour.hora), hour.valor, hour.valor == 1.0);
        chart->addWidget(bar, 1, Qt::AlignBottom);
        m_bars << bar;
    }
    column->addLayout(chart);

    m_fit = new StageFit(panel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_fit);
    // Comes last, since play() uses m_ring and m_bars.
    setActive(active);
}

void FocusStage::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    play();
}

void FocusStage::play()
{
    // No reduced-motion branch: these short moves run the same either way.
    const ui::AnimationOptions options{.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true};
    // The callback copies the current value into the ring as the animation runs. The target is
    // 0.73 when active and 0 at rest, so both directions take this one path.
    m_ringProgress.animateTo([this] { m_ring->setProgress(m_ringProgress.value()); }, m_active ? kRingTarget : 0,
                             kRingEntrance, options);
    // The bars start together but last longer towards the right: 560 ms for the first and 560 + 6
    // × 70 = 980 ms for the seventh, within the ring's 1200 ms.
    for (int i = 0; i < m_bars.size(); ++i)
        m_bars[i]->animateTo(m_active, kBarBase + i * kBarStep);
}

} // namespace kelvra

#include "moc_focus_stage.cpp"
