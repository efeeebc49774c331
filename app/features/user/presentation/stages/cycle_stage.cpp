/*
 * Builds a panel from top to bottom and keeps its figures in step with one piece of state, the set
 * m_done of ticked block positions. A tap on a block reaches toggle(), which changes the set and
 * calls rebuild(); that derives the block states, count, clock, bar and message afresh. The clock,
 * bar and message take their minutes from minutos(), so the three agree. The constructor ends with
 * the same rebuild(), once the widgets it writes to exist.
 */
#include "features/user/presentation/stages/cycle_stage.h"

#include "features/user/presentation/stages/bloco.h"
#include "features/user/presentation/stages/stage_bar.h"
#include "features/user/presentation/stages/stage_fit.h"
#include "features/user/presentation/stages/stage_label.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_panel.h"
#include "features/user/presentation/stages/stage_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kCycleTitleGap = ui::space::Px3;
constexpr int kCycleHeaderGap = ui::space::Px12;
constexpr int kCycleBlockGap = 7;
constexpr int kCycleGoalGap = ui::space::Px16;
constexpr int kCycleBarGap = 7;
constexpr int kCycleMessageGap = 9;
constexpr int kCycleBarHeight = 7;
constexpr ui::TextStyle kCycleTitleText{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kCycleCountText{11, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kCycleClockText{12, ui::FontWeight::Bold};
constexpr ui::TextStyle kCycleGoalText{11, ui::FontWeight::Regular};
constexpr ui::TextStyle kCycleMessageText{11, ui::FontWeight::Regular};
constexpr int kMinutesPerHour = 60;

struct CycleBlockData {
    const char *materia; // UTF-8
    const char *topico;
    int minutes;
};
// The index here is the block's position: the value kept in m_done, the index into m_blocks and
// the queue order rebuild() walks.
constexpr CycleBlockData kCycleBlocks[] = {{"Combinatória", "Princípio multiplicativo", 50},
                                           {"Geometria", "Semelhança de triângulos", 50},
                                           {"Aritmética", "Divisibilidade", 45}};
constexpr int kCycleBlockCount = int(std::size(kCycleBlocks));

double goalProgress(int minutes)
{
    // The cast comes before the division: as ints, 250 / 495 would give 0 instead of about 0.505.
    // The clamp keeps the bar's value within 0 to 1.
    return std::clamp(double(minutes) / CycleStage::kWeekGoal, 0.0, 1.0);
}
} // namespace

CycleStage::CycleStage(QWidget *parent) : QWidget(parent)
{
    using namespace stage_palette;
    auto *panel = new StagePanel(PanelInset, Lilac);
    QVBoxLayout *column = panel->column();

    auto *header = new QHBoxLayout;
    auto *heading = new QVBoxLayout;
    heading->setSpacing(0);
    heading->addWidget(new StageLabel(QStringLiteral("sexta, 7 de agosto")));
    heading->addSpacing(kCycleTitleGap);
    heading->addWidget(new StageText(QStringLiteral("Sua fila de hoje"), kCycleTitleText, Primary));
    header->addLayout(heading, 1);
    m_count = new StageText({}, kCycleCountText, Caption);
    header->addWidget(m_count, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(kCycleHeaderGap);

    for (int i = 0; i < kCycleBlockCount; ++i) {
        const CycleBlockData &data = kCycleBlocks[i];
        auto *block = new stage::Bloco(QString::fromUtf8(data.materia), QString::fromUtf8(data.topico), data.minutes);
        // Captures i by value, since the loop variable is gone by the time a tap arrives.
        connect(block, &stage::Bloco::tapped, this, [this, i] { toggle(i); });
        if (i > 0)
            column->addSpacing(kCycleBlockGap);
        column->addWidget(block);
        // Appended in loop order, so m_blocks[i] shows kCycleBlocks[i]; rebuild() relies on the
        // match.
        m_blocks << block;
    }
    column->addSpacing(kCycleGoalGap);

    auto *goal = new QHBoxLayout;
    goal->setSpacing(0);
    goal->addWidget(new StageLabel(QStringLiteral("meta da semana")), 1, Qt::AlignVCenter);
    m_clock = new StageText({}, kCycleClockText, Gold);
    goal->addWidget(m_clock, 0, Qt::AlignVCenter);
    auto *goalText = new StageText(QStringLiteral(" de ") + relogio(kWeekGoal), kCycleGoalText, Caption);
    goal->addWidget(goalText, 0, Qt::AlignVCenter);
    column->addLayout(goal);
    column->addSpacing(kCycleBarGap);
    m_bar = new StageBar(goalProgress(minutos(m_done)), GoldLine, GoldEnd, kCycleBarHeight);
    column->addWidget(m_bar);
    column->addSpacing(kCycleMessageGap);
    m_message = new StageText({}, kCycleMessageText, Secondary);
    column->addWidget(m_message);

    m_fit = new StageFit(panel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_fit);
    // Fills the count, clock and message, created empty above, and sets the first block states. It
    // writes through those pointers, so it has to come after they are assigned.
    rebuild();
}

QString CycleStage::relogio(int minutes)
{
    const int hours = minutes / kMinutesPerHour;
    const int rest = minutes % kMinutesPerHour;
    QString text = QStringLiteral("%1h").arg(hours);
    // Minutes are padded to two digits, so 245 gives "4h05" and not "4h5"; a whole hour drops
    // them.
    if (rest != 0)
        text += QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
    return text;
}

// Adds the ticked blocks to the minutes studied before today: {0, 2} gives 250 + 50 + 45 = 345.
// Positions outside the queue add nothing, as a caller may pass any set.
int CycleStage::minutos(const std::set<int> &done)
{
    int total = kStudiedBefore;
    for (int position : done)
        if (position >= 0 && position < kCycleBlockCount)
            total += kCycleBlocks[position].minutes;
    return total;
}

QString CycleStage::message(const std::set<int> &done)
{
    const int minutes = minutos(done);
    // Tested before the total, because the week starts at 250 minutes even with nothing ticked.
    // With {0, 2} the last line reports 495 - 345 = 150 minutes left.
    if (done.empty())
        return QStringLiteral("Marca um bloco pra ver a meta andar.");
    if (goalProgress(minutes) >= 1)
        return QStringLiteral("Meta da semana batida. O resto é lucro.");
    return QStringLiteral("Faltam %1 min pra fechar a semana.").arg(kWeekGoal - minutes);
}

void CycleStage::toggle(int position)
{
    // Keeps m_done to valid positions, so its size can serve directly as the count in rebuild().
    if (position < 0 || position >= kCycleBlockCount)
        return;
    // erase() returns how many elements it removed; 0 means the block was not ticked, so it is
    // added.
    if (!m_done.erase(position))
        m_done.insert(position);
    rebuild();
}

void CycleStage::rebuild()
{
    // Finds the first unticked block, which is marked as next. With 0 and 2 ticked that is 1; with
    // the whole queue ticked it stays -1 and matches no block.
    int next = -1;
    for (int i = 0; i < kCycleBlockCount && next < 0; ++i)
        if (!m_done.contains(i))
            next = i;
    for (int i = 0; i < kCycleBlockCount; ++i)
        m_blocks[i]->setState(m_done.contains(i), i == next);
    m_count->setText(QStringLiteral("%1 de %2").arg(m_done.size()).arg(kCycleBlockCount));
    const int minutes = minutos(m_done);
    m_clock->setText(relogio(minutes));
    m_bar->setValue(goalProgress(minutes));
    m_message->setText(message(m_done));
}

} // namespace kelvra

#include "moc_cycle_stage.cpp"
