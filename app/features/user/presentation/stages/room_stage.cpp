/*
 * Builds a fixed sample room inside a fitted panel: the code, three ranking lines and two chips.
 * The only state that changes afterwards is the active flag, which setActive passes on to the
 * lines so that each bar grows or shrinks. The live dot is merely kept for callers and is not
 * touched by that flag.
 */
#include "features/user/presentation/stages/room_stage.h"

#include "features/user/presentation/stages/ranking_line.h"
#include "features/user/presentation/stages/sample_student.h"
#include "features/user/presentation/stages/stage_chip.h"
#include "features/user/presentation/stages/stage_fit.h"
#include "features/user/presentation/stages/stage_label.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_panel.h"
#include "features/user/presentation/stages/stage_pulse_dot.h"
#include "features/user/presentation/stages/stage_text.h"
#include "features/user/presentation/stages/stage_wrap.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kRoomDotSide = 6;
constexpr int kRoomDotGap = 5;
constexpr int kRoomCodeGap = 4;
constexpr int kRoomHintGap = 3;
constexpr int kRoomLinesGap = 16;
constexpr int kRoomLineSpacing = 7;
constexpr int kRoomChipsGap = 12;
constexpr int kRoomChipSpacing = 6;
constexpr ui::TextStyle kRoomLive{10, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kRoomCode{26, ui::FontWeight::Bold, 6};
constexpr ui::TextStyle kRoomHint{11};
} // namespace

RoomStage::RoomStage(bool active, QWidget *parent) : QWidget(parent)
{
    using namespace stage_palette;
    auto *panel = new StagePanel(PanelInset);
    QVBoxLayout *column = panel->column();

    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(new StageLabel(QStringLiteral("código da sala")), 0, Qt::AlignVCenter);
    top->addStretch(1);
    m_dot = new StagePulseDot(Wrong, kRoomDotSide);
    top->addWidget(m_dot, 0, Qt::AlignVCenter);
    top->addSpacing(kRoomDotGap);
    top->addWidget(new StageText(QStringLiteral("ao vivo"), kRoomLive, Wrong), 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addSpacing(kRoomCodeGap);
    column->addWidget(new StageText(QStringLiteral("4KQ9"), kRoomCode, Gold));
    column->addSpacing(kRoomHintGap);
    column->addWidget(new StageText(QStringLiteral("passa esse código e a galera entra."), kRoomHint, Caption));
    column->addSpacing(kRoomLinesGap);

    // The fills are written by hand to match the scores, 11/12 being about 0.92 and 7/12 about
    // 0.58, so change both together. Position 1 is what turns a line gold.
    const stage::RankingRecord records[] = {
        {0.92, QStringLiteral("11/12"), 1, QString::fromUtf8(sample_student::kUsername)},
        {0.75, QStringLiteral("9/12"), 2, QStringLiteral("você")},
        {0.58, QStringLiteral("7/12"), 3, QString::fromUtf8(sample_student::kRivalUsername)},
    };
    // The bound must follow the number of records. The index also sets each bar's glide time: 620,
    // 710 and 800 ms, so bars that start together finish from the top down.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            column->addSpacing(kRoomLineSpacing);
        auto *line = new stage::RankingLine(records[i], i);
        column->addWidget(line);
        m_lines << line;
    }
    column->addSpacing(kRoomChipsGap);
    auto *chips = new StageWrap(kRoomChipSpacing, kRoomChipSpacing, Qt::AlignLeft);
    chips->addWidget(new StageChip({QStringLiteral("questão 9 de 12"), Lilac}));
    chips->addWidget(new StageChip({QStringLiteral("4 na sala"), Caption}));
    column->addWidget(chips);

    m_fit = new StageFit(panel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_fit);
    // Has to come after the lines are in the list. Any earlier, a true value would be stored with
    // no line to tell, and the next setActive(true) would return at its check and leave the bars
    // empty. With false it does nothing, as the flag starts out false.
    setActive(active);
}

void RoomStage::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    for (stage::RankingLine *line : std::as_const(m_lines))
        line->setActive(active);
}

} // namespace kelvra

#include "moc_room_stage.cpp"
