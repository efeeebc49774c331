#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_skills.h"

#include "core/utils/counted_word.h"

#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"
#include "features/screens/simulations/widgets/history/ui/stats_difficulty_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_skill_tile.h"
#include "features/screens/simulations/widgets/history/ui/stats_takeaway.h"
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr double kSkillTileGap = 8;
constexpr double kDifficultyChartWide = 200;
constexpr double kDifficultyChartNarrow = 160;
constexpr int kBarThick = 10;
constexpr int kBarThin = 6;

QVBoxLayout *skillsColumn(QWidget *body, const Responsive &rs)
{
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapLarge)));
    return col;
}
} // namespace

QString MySimSkills::titleFor(const MySimView &view)
{
    return QStringLiteral("Como você foi por ") + view.skillAxisLabel();
}

QString MySimSkills::subtitleFor(const MySimView &view)
{
    return QStringLiteral("%1 %2s desta prova").arg(view.skills().size()).arg(view.skillAxisLabel());
}

MySimTakeaway MySimSkills::skillTakeaway(const MySimView &view)
{
    const std::optional<MySimSkill> weakest = view.weakestSkill();
    const std::optional<MySimSkill> strongest = view.strongestSkill();
    MySimTakeaway t;
    if (weakest && weakest->pct <= kWeakAtMost) {
        t.tone = MySimTakeaway::Tone::attention;
        t.text = weakest->correct > 0 ? QStringLiteral("Seu ponto mais fraco foi %1: %2 de %3.")
                                            .arg(tagLabel(weakest->name))
                                            .arg(weakest->correct)
                                            .arg(weakest->total)
                                      : QStringLiteral("Você errou todas as %1 de %2.").arg(weakest->total).arg(tagLabel(weakest->name));
        t.detail = QStringLiteral("É por aí que vale começar a revisão.");
        return t;
    }
    if (strongest) {
        t.tone = MySimTakeaway::Tone::good;
        t.text = QStringLiteral("%1 foi seu forte: %2 de %3.").arg(tagLabel(strongest->name)).arg(strongest->correct).arg(strongest->total);
        if (weakest && weakest->name != strongest->name)
            t.detail = QStringLiteral("O oposto de %1, com %2%.").arg(tagLabel(weakest->name)).arg(weakest->pct);
        return t;
    }
    t.tone = MySimTakeaway::Tone::neutral;
    t.text = QStringLiteral("Poucas questões por %1 nesta prova.").arg(view.skillAxisLabel());
    t.detail = QStringLiteral("Com %1 ou mais de um mesmo %2 dá para afirmar alguma coisa.").arg(kLowSampleBelow).arg(view.skillAxisLabel());
    return t;
}

MySimSkills::MySimSkills(const MySimView &view, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = skillsColumn(body, rs);
    col->addWidget(new StatsPanelHeader(titleFor(view), subtitleFor(view), kHeaderGlyph, stats::Purple.color()));
    const QList<MySimSkill> measured = view.skillsMeasured();
    if (!measured.isEmpty()) {
        auto *tiles = new QWidget;
        auto *tileCol = new QVBoxLayout(tiles);
        tileCol->setContentsMargins(0, 0, 0, 0);
        tileCol->setSpacing(int(rs.space(kSkillTileGap)));
        for (int i = 0; i < measured.size(); ++i) {
            const MySimSkill &s = measured.at(i);
            StatsSkillTileInput in;
            in.tag = s.name;
            in.pct = s.pct;
            in.correct = s.correct;
            in.total = s.total;
            if (s.historyPct)
                in.delta = s.pct - *s.historyPct;
            in.lowSample = s.total < kLowSampleBelow;
            in.entranceIndex = i;
            auto *tile = new StatsSkillTile(in);
            tileCol->addWidget(tile);
            m_tiles << tile;
        }
        col->addWidget(tiles);
    }
    const QList<MySimSkill> single = view.skillsSingleTouch();
    if (!single.isEmpty()) {
        auto *group = new QWidget;
        auto *groupCol = new QVBoxLayout(group);
        groupCol->setContentsMargins(0, 0, 0, 0);
        groupCol->setSpacing(int(rs.space(ui::space::GapSmall)));
        groupCol->addWidget(new ui::TextBlockView(kSingleCaption, {rs.text(12), ui::FontWeight::SemiBold}, stats::Grey.color(), 1));
        auto *chips = new QWidget;
        auto *flow = new ui::FlowLayout(int(rs.space(ui::space::GapSmall)), chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const MySimSkill &s : single) {
            const bool missed = s.correct == 0;
            const QString label = tagLabel(s.name);
            flow->addWidget(new StatsChip(label, missed ? stats::Bad.color() : stats::Good.color(), missed ? kMissGlyph : kHitGlyph));
            m_chipLabels << label;
        }
        groupCol->addWidget(chips);
        group->setAccessibleName(kSingleCaption);
        col->addWidget(group);
    }
    col->addWidget(mySimTakeawayView(skillTakeaway(view)));
    if (view.insights() && view.insights()->tagsOverlap) {
        col->addWidget(new StatsSampleNote);
        m_sampleNote = true;
    }
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new StatsPanel(body));
    setAccessibleName(titleFor(view));
}

MySimComparisonRow::MySimComparisonRow(const QString &label, int pct, QColor color, bool emphasis, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Px6)));
    auto *row = new QHBoxLayout;
    row->setSpacing(int(rs.space(ui::space::GapSmall)));
    row->addWidget(new ui::TextBlockView(label, {rs.text(13), emphasis ? ui::FontWeight::Bold : ui::FontWeight::Medium},
                                         emphasis ? ui::color::TextPrimary.color() : stats::Grey.color(), 1),
                   1);
    row->addWidget(new ui::TextBlockView(QStringLiteral("%1%").arg(pct), {rs.text(emphasis ? 16 : 13), ui::FontWeight::Bold}, color, 1), 0,
                   Qt::AlignRight | Qt::AlignVCenter);
    col->addLayout(row);
    col->addWidget(new SimStatBar(double(pct) / 100.0, color, int(rs.space(emphasis ? kBarThick : kBarThin))));
    setAccessibleName(QStringLiteral("%1: %2%").arg(label).arg(pct));
}

int MySimExpectation::deltaOf(const MySimView &view)
{
    const SoloDifficulty &d = view.insights()->difficulty;
    if (d.delta)
        return int(*d.delta);
    return view.scorePct() - int(d.expectedPct.value_or(0));
}

QString MySimExpectation::subtitleFor(const MySimView &view)
{
    if (const std::optional<double> avg = view.avgDifficulty())
        return QStringLiteral("Dificuldade média %1 de 10").arg(stats::statsDecimal(*avg));
    return QStringLiteral("Quanto a prova costuma render");
}

QList<MySimComparison> MySimExpectation::rowsFor(const MySimView &view)
{
    QList<MySimComparison> out;
    out << MySimComparison{QStringLiteral("Você"), view.scorePct(), stats::accuracyColor(view.scorePct()), true};
    out << MySimComparison{QStringLiteral("Esperado nesta prova"), int(view.insights()->difficulty.expectedPct.value_or(0)),
                           stats::Grey.color(), false};
    if (view.stats().leaderboard.size() >= 2)
        out << MySimComparison{QStringLiteral("Média da sala"), view.roomAvgPct(), stats::Purple.color(), false};
    return out;
}

QString MySimExpectation::sourceNote(const MySimView &view)
{
    int rated = 0;
    int community = 0;
    for (const MySimQuestion &q : view.questions()) {
        rated += q.globalPct ? 1 : 0;
        community += q.globalPct && q.communityRated ? 1 : 0;
    }
    if (rated == 0)
        return QString();
    if (community < rated)
        return QStringLiteral("Estimado pela dificuldade catalogada, a base de respostas ainda está crescendo.");
    return QStringLiteral("Baseado em quem já respondeu estas questões.");
}

MySimTakeaway MySimExpectation::takeaway(const MySimView &view)
{
    const int delta = deltaOf(view);
    MySimTakeaway t;
    if (delta >= 0) {
        t.tone = MySimTakeaway::Tone::good;
        t.text = delta != 0 ? QStringLiteral("Você ficou %1 acima do esperado para uma prova deste nível.")
                                  .arg(counted(delta, QStringLiteral("ponto"), QStringLiteral("pontos")))
                            : QStringLiteral("Você ficou exatamente no esperado para esta prova.");
    } else {
        t.tone = MySimTakeaway::Tone::attention;
        t.text = QStringLiteral("Você ficou %1 abaixo do esperado para uma prova deste nível.")
                     .arg(counted(-delta, QStringLiteral("ponto"), QStringLiteral("pontos")));
    }
    t.detail = sourceNote(view);
    return t;
}

MySimExpectation::MySimExpectation(const MySimView &view, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    const int delta = deltaOf(view);
    m_onTarget = delta >= 0;
    const QColor tone = m_onTarget ? stats::Good.color() : stats::Attention.color();
    auto *body = new QWidget;
    QVBoxLayout *col = skillsColumn(body, rs);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Contra o esperado"), subtitleFor(view), kHeaderGlyph, tone,
                                        new StatsDeltaChip(delta, QStringLiteral(" pontos"), false, false)));
    for (const MySimComparison &c : rowsFor(view))
        col->addWidget(new MySimComparisonRow(c.label, c.pct, c.color, c.emphasis));
    if (showsChart(view)) {
        m_chart = new StatsDifficultyChart(view.difficultyBuckets(), rs.space(rs.isPhone() ? kDifficultyChartNarrow : kDifficultyChartWide));
        col->addWidget(m_chart);
        col->addWidget(new StatsLegendRow({new StatsLegendDot(stats::Gold.color(), QStringLiteral("você")),
                                           new StatsLegendDot(stats::Grey.color(), QStringLiteral("esperado"), true)}));
    }
    col->addWidget(mySimTakeawayView(takeaway(view)));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new StatsPanel(body, std::nullopt, m_onTarget ? std::optional<QColor>(stats::Good.color()) : std::nullopt));
    setAccessibleName(QStringLiteral("Contra o esperado"));
}

} // namespace kelvra

#include "moc_my_sim_skills.cpp"
