/*
 * Arranges the blocks of a simulation result in a vertically scrolling page, as one narrow column
 * or as a wide page with a side column. The base class owns the scroll area and wraps blocks in
 * reveal steps; each derived constructor builds its page, wraps the blocks through step() and
 * heroStep(), and hands the finished page to setPage() last. The reveal index belongs to the block
 * and not to its place, so both layouts give the same block the same index.
 */
#include "features/screens/simulations/screens/simulation_result_layouts.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/results/result_enem_breakdown.h"
#include "features/screens/simulations/widgets/results/result_facts.h"
#include "features/screens/simulations/widgets/results/result_hero.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_step.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace kelvra {

namespace {
constexpr int kResultPagePad = 16;
constexpr int kResultBlockGap = 16;
constexpr int kResultDesktopPad = 28;
} // namespace

// Both conditions are needed: an ENEM result without discipline scores gets no breakdown, and step
// index 1 is then simply not used.
bool ResultBlocks::showsBreakdown() const
{
    return result.isEnem() && !result.enemDisciplineScores().empty();
}

SimulationResultLayout::SimulationResultLayout(QWidget *parent) : QWidget(parent), m_scroll(new QScrollArea(this))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The page follows the viewport's size, so its stretches have room to work with and its width
    // fits without the horizontal bar that is switched off below.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(m_scroll);
    col->addWidget(m_scroll);
}

QList<SimRevealStep *> SimulationResultLayout::steps() const
{
    // The search is recursive, so steps inside nested widgets are found too; the order is that of
    // the object tree, which need not match the reveal indices.
    return findChildren<SimRevealStep *>();
}

QWidget *SimulationResultLayout::step(const ResultBlocks &blocks, int index, QWidget *child)
{
    return new SimRevealStep(blocks.reveal, index, child);
}

// The hero is on screen from the start (step 0) and is hidden when the staged reveal
// begins: when it comes back its ring and percent count up again, as it appears.
QWidget *SimulationResultLayout::heroStep(const ResultBlocks &blocks, ResultHero *hero)
{
    if (SimRevealController *reveal = blocks.reveal) {
        // Starts as true when the layout is built while the reveal is already below step 0, so the
        // hero still replays on its first appearance. The flag is shared state that outlasts this
        // call along with the connection.
        auto hidden = std::make_shared<bool>(reveal->step() < 0);
        // With the hero as context object the connection ends when the hero is destroyed, so the
        // captured pointer is not used after that.
        connect(reveal, &SimRevealController::changed, hero, [hero, reveal, hidden] {
            // For the steps 0, -1, 0, 1 the flag is set at -1, the replay runs once at the second
            // 0, and 1 does nothing because the flag has been cleared.
            if (reveal->step() < 0) {
                *hidden = true;
            } else if (*hidden) {
                *hidden = false;
                hero->replay();
            }
        });
    }
    return step(blocks, 0, hero);
}

QWidget *SimulationResultLayout::makeStrip(const ResultBlocks &blocks)
{
    std::function<void()> open;
    if (blocks.openAnswerKey) {
        // The callback may fire long after this call, so it holds its own copy of the function
        // instead of the blocks reference, and a guarded pointer that turns the call into nothing
        // once the layout is gone. Without openAnswerKey the strip receives an empty function.
        QPointer<SimulationResultLayout> self(this);
        auto openKey = blocks.openAnswerKey;
        open = [self, openKey] {
            if (self)
                openKey(self);
        };
    }
    return new ResultQuestionStrip(blocks.result, blocks.roomId, blocks.stripLoader, open);
}

void SimulationResultLayout::setPage(QWidget *page)
{
    // The scroll area takes ownership of the page and deletes one set earlier.
    m_scroll->setWidget(page);
    // After setWidget, which turns the fill on: the screen's own page colour shows through.
    page->setAutoFillBackground(false);
}

SimulationResultMobileScreen::SimulationResultMobileScreen(const ResultBlocks &blocks, QWidget *parent) : SimulationResultLayout(parent)
{
    setObjectName(QStringLiteral("SimulationResultMobileScreen"));
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(kResultPagePad, kResultPagePad, kResultPagePad, kResultPagePad * 2);
    col->setSpacing(kResultBlockGap);
    col->addWidget(heroStep(blocks, new ResultHero(blocks.result, true)));
    if (blocks.showsBreakdown())
        col->addWidget(step(blocks, 1, new ResultEnemBreakdown(blocks.result)));
    col->addWidget(step(blocks, 2, makeStrip(blocks)));
    // The facts share index 2 with the strip above, so the two belong to the same stage of the
    // reveal.
    col->addWidget(step(blocks, 2, new ResultFacts(blocks.result)));
    col->addWidget(step(blocks, 3, new ResultNextSteps(blocks.result, blocks.roomId, blocks.nextSteps)));
    // Takes up the spare height when the page is shorter than the viewport, so the blocks stay at
    // the top with their own heights.
    col->addStretch(1);
    setPage(page);
}

SimulationResultDesktopScreen::SimulationResultDesktopScreen(const ResultBlocks &blocks, QWidget *parent)
    : SimulationResultLayout(parent)
{
    setObjectName(QStringLiteral("SimulationResultDesktopScreen"));
    auto *content = new QWidget;
    content->setMaximumWidth(kMaxWidth);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(kResultBlockGap + 4);
    col->addWidget(heroStep(blocks, new ResultHero(blocks.result, false)));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(kResultBlockGap + 4);
    auto *left = new QVBoxLayout;
    left->setSpacing(kResultBlockGap);
    left->addWidget(step(blocks, 2, makeStrip(blocks)));
    left->addWidget(step(blocks, 2, new ResultFacts(blocks.result)));
    // Placed below the blocks of index 2 although its own index is 1: the order of the reveal
    // comes from the index, not from the position in the column.
    if (blocks.showsBreakdown())
        left->addWidget(step(blocks, 1, new ResultEnemBreakdown(blocks.result)));
    left->addStretch(1);
    auto *right = new QWidget;
    right->setFixedWidth(kSideColumn);
    auto *rightCol = new QVBoxLayout(right);
    rightCol->setContentsMargins(0, 0, 0, 0);
    rightCol->addWidget(step(blocks, 3, new ResultNextSteps(blocks.result, blocks.roomId, blocks.nextSteps)));
    rightCol->addStretch(1);
    columns->addLayout(left, 1);
    // The side column keeps its fixed width and sits at the top, while the left column, with
    // stretch 1, takes the remaining width.
    columns->addWidget(right, 0, Qt::AlignTop);
    col->addLayout(columns);
    col->addStretch(1);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(kResultDesktopPad, kResultDesktopPad, kResultDesktopPad, kResultDesktopPad * 2);
    centre->addStretch(1);
    // The large factor gives the content nearly all the width: of 1002 px to share, 1000 go to it
    // and 1 to each side. Once it reaches kMaxWidth the rest is split evenly between the two
    // stretches, which centres it; with equal factors it would get only about a third.
    centre->addWidget(content, 1000);
    centre->addStretch(1);
    setPage(page);
}

} // namespace kelvra

#include "moc_simulation_result_layouts.cpp"
