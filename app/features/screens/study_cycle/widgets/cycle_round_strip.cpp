/*
 * Fills the compact round card from a CycleHomeData. The static functions turn the data into
 * texts, and rebuild puts them into a fresh top row above a track that stays for the card's life.
 * The constructor makes the column and its panel before it calls rebuild, which needs m_column;
 * setData runs the same rebuild for later data.
 */
#include "features/screens/study_cycle/widgets/cycle_round_strip.h"

#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/widgets/cycle_round_number.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"
#include "features/screens/study_cycle/widgets/home/cycle_round_track.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kXpPerTimerBlock = 5;
constexpr qreal kRoomyTrack = 10;
constexpr qreal kTrack = 8;
constexpr int kSubLineLines = 3;
} // namespace

QString CycleRoundStrip::caption(std::optional<int> round)
{
    // A missing round or a number below 1 falls back to the general caption, while round 3 gives
    // «RODADA 3». The QString wrapper gives both arms of the conditional the same type.
    return round && *round >= 1 ? QString(QStringLiteral("RODADA ") + QString::number(*round)) : QStringLiteral("SUA RODADA");
}

QString CycleRoundStrip::headline(const CycleHomeData &data)
{
    if (data.roundComplete())
        return QStringLiteral("Rodada fechada!");
    // A single pending block takes the singular verb: 1 of 8 gives «Falta 1 de 8 blocos», 3 of 8
    // gives «Faltam 3 de 8 blocos».
    if (data.pendingCount() == 1)
        return QStringLiteral("Falta 1 de ") + QString::number(data.totalCount()) + QStringLiteral(" blocos");
    return QStringLiteral("Faltam ") + QString::number(data.pendingCount()) + QStringLiteral(" de ") + QString::number(data.totalCount())
         + QStringLiteral(" blocos");
}

QString CycleRoundStrip::subLine(const CycleHomeData &data)
{
    if (data.roundComplete())
        return QStringLiteral("A próxima já nasce montada.");
    return formatCycleMinutes(data.roundMinutesLeft()) + QStringLiteral(" para fechar a rodada. Ela não vence no domingo.");
}

QString CycleRoundStrip::xpText(const CycleHomeData &data, bool roomy)
{
    // Blocks done without the timer add nothing. Three timer blocks give 15; none gives an empty
    // text, which makes rebuild leave the pill out.
    const int xp = kXpPerTimerBlock * data.timerDoneCount();
    if (xp <= 0)
        return {};
    return QStringLiteral("+") + QString::number(xp) + (roomy ? QStringLiteral(" XP ao fechar") : QStringLiteral(" XP"));
}

CycleRoundStrip::CycleRoundStrip(const Responsive &r, const CycleHomeData &data, bool roomy, QWidget *parent)
    : QWidget(parent), m_r(r), m_roomy(roomy)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::space::Px4);
    outer->addWidget(new CyclePanel(body));
    rebuild(data);
}

void CycleRoundStrip::setData(const CycleHomeData &data)
{
    rebuild(data);
}

void CycleRoundStrip::rebuild(const CycleHomeData &data)
{
    // Deleting the old row also takes it out of m_column. On the first call the pointer is null
    // and the delete does nothing.
    delete m_top;
    m_top = new QWidget;
    auto *top = new QHBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(ui::space::Px10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    texts->addWidget(cycleText(m_r, caption(cycleRoundNumber(data)), 10.5, ui::FontWeight::ExtraBold, cyclehome::GreyDim, 1, 1.2));
    texts->addWidget(cycleText(m_r, headline(data), m_roomy ? 20 : 17, ui::FontWeight::ExtraBold,
                               data.roundComplete() ? cyclehome::Gold : cyclehome::White, 2));
    // Up to three lines: in a narrow column the whole sentence still shows.
    texts->addWidget(cycleText(m_r, subLine(data), 12, ui::FontWeight::Regular, cyclehome::Grey, kSubLineLines));
    top->addLayout(texts, 1);
    const QString xp = xpText(data, m_roomy);
    if (!xp.isEmpty()) {
        auto *pill = new CyclePill(m_r, cyclehome::glyph::Zap, xp, cyclehome::Gold);
        ui::Tooltip::attach(pill, QStringLiteral("Blocos feitos com cronômetro viram XP quando a rodada fecha."));
        top->addWidget(pill, 0, Qt::AlignTop);
    }
    // Index 0 keeps the row above the track on later calls. The row has no parent until it is
    // inserted, so showing it earlier would open it as a window of its own.
    m_column->insertWidget(0, m_top);
    m_top->show();

    const std::optional<CycleNow> now = data.now();
    std::optional<QString> nowId = now ? std::optional(now->block.id) : std::nullopt;
    // The gap and the track are added once. Later calls pass new blocks to the same widget, so
    // gaps don't pile up and a pointer got from track() stays valid.
    if (!m_track) {
        m_column->addSpacing(ui::space::Px8);
        m_track = new CycleRoundTrack(data.wheelBlocks(), data.subjectColors(), nowId, m_roomy ? kRoomyTrack : kTrack);
        m_column->addWidget(m_track);
    } else {
        m_track->setBlocks(data.wheelBlocks(), data.subjectColors(), nowId);
    }
}

} // namespace kelvra

#include "moc_cycle_round_strip.cpp"
