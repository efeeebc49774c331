/*
 * Builds the tile for one skill's result and the small three-dot difficulty gauge inside it. The
 * constructor does the work: it settles the tone first, then fills a row with ring, texts and an
 * optional trailing view, and wraps that row in a tinted card and an entrance animation. The tone
 * colours the ring, the card face, its border and its lip, so it is the one value that recolours
 * the tile. Only the dots paint themselves; the rest is composed from other views.
 */
#include "features/screens/simulations/widgets/history/ui/stats_skill_tile.h"

#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"
#include "features/screens/simulations/widgets/history/ui/stats_labeled_bar.h"
#include "features/screens/simulations/widgets/history/ui/stats_lip_card.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "features/screens/simulations/widgets/shared/sim_score_ring.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kSkillDot = 6;
constexpr int kSkillDotGap = 3;
constexpr int kSkillRing = 46;
constexpr qreal kSkillRingStroke = 4.5;
constexpr double kSkillFaintBorder = 0.3;
constexpr double kSkillBorder = 0.55;
constexpr double kSkillFace = 0.05;
const QColor kSkillDotOff = ui::withAlpha(ui::color::TextPrimary, 0.14);
} // namespace

// The band's integer value plus one is the lit count, so a band of value 0 lights one dot and a
// band of value 2 lights all three. Reordering the band enum would change what the dots show.
StatsDifficultyDots::StatsDifficultyDots(double d, QWidget *parent)
    : QWidget(parent), m_lit(int(stats::difficultyBand(d)) + 1), m_color(stats::difficultyColor(stats::difficultyBand(d)))
{
    // Three dots of 6 and two gaps of 3 make 24 by 6, the exact extent that paintEvent fills.
    setFixedSize(3 * kSkillDot + 2 * kSkillDotGap, kSkillDot);
    setToolTip(tooltipFor(d));
    setAccessibleName(tooltipFor(d));
}

QString StatsDifficultyDots::tooltipFor(double d)
{
    return stats::difficultyWord(stats::difficultyBand(d)) + QStringLiteral(" · dificuldade média ") + stats::statsDecimal(d) +
           QStringLiteral(" de 10");
}

void StatsDifficultyDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Dots start at x 0, 9 and 18, and those below the lit count take the band's colour.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i < m_lit ? m_color : kSkillDotOff);
        p.drawEllipse(QRectF(i * (kSkillDot + kSkillDotGap), 0, kSkillDot, kSkillDot));
    }
}

// A small sample wins over the percent, so even 100 comes out grey and not in an accuracy colour.
QColor StatsSkillTile::toneOf(int pct, bool lowSample)
{
    return lowSample ? QColor(stats::Grey) : stats::accuracyColor(pct);
}

StatsSkillTile::StatsSkillTile(StatsSkillTileInput in, QWidget *parent) : QWidget(parent), m_tone(toneOf(in.pct, in.lowSample))
{
    // Sizes are read once, here, so a tile built inside a ScaleScope keeps the sizes of that
    // scope's width.
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(rs.space(ui::space::Gap)));
    auto *centre = new ui::TextBlockView(QString::number(in.pct), {rs.text(13), ui::FontWeight::Bold}, ui::color::TextPrimary, 1);
    centre->setAlignment(Qt::AlignCenter);
    row->addWidget(new SimScoreRing(in.pct, m_tone, int(rs.space(kSkillRing)), kSkillRingStroke, centre), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(new ui::TextBlockView(tagLabel(in.tag), {rs.text(14), ui::FontWeight::SemiBold}, ui::color::TextPrimary, 1));
    auto *facts = new QHBoxLayout;
    facts->setSpacing(ui::space::GapSmall);
    facts->addWidget(new ui::TextBlockView(QStringLiteral("%1 de %2").arg(in.correct).arg(in.total), {rs.text(12), ui::FontWeight::Regular},
                                           stats::TextSecondary, 1));
    // Without an average difficulty no dots are made and dots() returns null.
    if (in.avgDifficulty) {
        m_dots = new StatsDifficultyDots(*in.avgDifficulty);
        facts->addWidget(m_dots, 0, Qt::AlignVCenter);
    }
    facts->addStretch(1);
    texts->addLayout(facts);
    row->addLayout(texts, 1);
    // The help mark takes precedence: a difference passed together with a small sample is not
    // shown.
    if (in.lowSample)
        m_trailing = statsHelpMark(kFewQuestions, rs.icon(15));
    else if (in.delta)
        m_trailing = new StatsDeltaChip(*in.delta, QStringLiteral(" pontos"), false, true);
    if (m_trailing)
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);

    StatsLipCard::Look look;
    look.color = stats::statsTint(m_tone, kSkillFace);
    // A small sample's border is fainter still, 0.3 × 0.6 = 0.18 opacity against the usual 0.55.
    look.borderColor = ui::withAlpha(m_tone, in.lowSample ? kSkillFaintBorder * 0.6 : kSkillBorder);
    look.lipColor = m_tone.darker(320);
    look.inset = QMargins(int(rs.space(14)), int(rs.space(12)), int(rs.space(14)), int(rs.space(12)));
    look.radius = rs.space(14);
    look.lipDepth = rs.space(3);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new SimEntrance(new StatsLipCard(body, look), in.entranceIndex));
    setAccessibleName(tagLabel(in.tag));
}

} // namespace kelvra

#include "moc_stats_skill_tile.cpp"
