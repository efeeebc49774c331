/*
 * Maps one MySimView onto the kit's result hero and its strip of metric tiles. The static maps
 * choose texts, colours and conditions, and the constructors pass the outcome on to the kit
 * widgets. The hero sits in a plain layout, while the metrics block places its strip by hand and
 * sets its own height from its width.
 */
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_hero.h"

#include "features/screens/simulations/widgets/history/ui/stats_palette.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelvra {

StatsResultHeroInput MySimHero::inputFor(const MySimView &view)
{
    StatsResultHeroInput in;
    in.scorePct = view.scorePct();
    in.correct = view.correct();
    in.total = view.total();
    in.headline = view.headlineOverride();
    in.subtitle = view.subtitle();
    in.accent = view.heroAccent();
    // Without insights xpEarned stays at the input's default.
    if (view.insights())
        in.xpEarned = int(view.insights()->run.xpEarned);
    in.facts = view.heroFacts();
    // A single entry leaves no room to compare with. The marker and its label use the same
    // average: 62 gives a marker at 62.0 and "média da sala: 62%".
    if (view.stats().leaderboard.size() >= 2) {
        in.benchmarkPct = double(view.roomAvgPct());
        in.benchmarkLabel = QStringLiteral("média da sala: %1%").arg(view.roomAvgPct());
    }
    return in;
}

MySimHero::MySimHero(const MySimView &view, QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_hero = new StatsResultHero(inputFor(view));
    box->addWidget(m_hero);
    setAccessibleName(QStringLiteral("Resultado"));
}

// Gives two to six tiles, since the first two are unconditional and four depend on the data.
QList<StatsMetric> MySimMetrics::metricsFor(const MySimView &view)
{
    QList<StatsMetric> out;
    const QString ofTotal = QStringLiteral("de %1").arg(view.total());
    out << StatsMetric{kCorrectGlyph, QStringLiteral("Acertos"), QString::number(view.correct()), ofTotal, stats::Good.color()};
    // With blanks the wrong answers are no longer simply the rest of the total, so the caption
    // changes and the blanks get a tile of their own.
    out << StatsMetric{kWrongGlyph, QStringLiteral("Erros"), QString::number(view.wrong()),
                       view.blank() == 0 ? ofTotal : QStringLiteral("respondidas errado"), stats::Bad.color()};
    if (view.blank() > 0)
        out << StatsMetric{kBlankGlyph, QStringLiteral("Em branco"), QString::number(view.blank()), QStringLiteral("sem resposta"),
                           stats::Attention.color()};
    if (view.avgSeconds() > 0) {
        StatsMetric pace{kPaceGlyph, QStringLiteral("Ritmo de leitura"), QStringLiteral("%1s").arg(view.avgSeconds()),
                         QStringLiteral("tempo em cima de cada questão"), stats::Neutral.color()};
        // May be empty when there is no usual pace to compare with. A negative delta means faster,
        // hence invertDelta here and not on the room tile, where more points are better.
        pace.delta = view.paceDelta();
        pace.deltaSuffix = QStringLiteral("s");
        pace.invertDelta = true;
        out << pace;
    }
    const qsizetype entries = view.stats().leaderboard.size();
    if (entries >= 2) {
        StatsMetric room{kRoomGlyph, QStringLiteral("vs. sala"), QStringLiteral("%1%").arg(view.roomAvgPct()),
                         QStringLiteral("média dos %1").arg(entries), stats::Purple.color()};
        room.delta = view.deltaVsRoom();
        room.deltaSuffix = QStringLiteral(" pontos");
        room.invertDelta = false;
        out << room;
    }
    // Tests that a value is present, not that it is above zero, so 0% to spare still gets its
    // tile.
    if (const std::optional<int> spare = view.sparePct())
        out << StatsMetric{kSpareGlyph, QStringLiteral("Tempo de sobra"), QStringLiteral("%1%").arg(*spare),
                           QStringLiteral("do limite da prova"), stats::Gold.color()};
    return out;
}

// The strip is a plain child outside any layout; resizeEvent gives it its geometry.
MySimMetrics::MySimMetrics(const MySimView &view, QWidget *parent) : QWidget(parent)
{
    m_strip = new StatsMetricStrip(metricsFor(view), kMinTileWidth, this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Métricas"));
}

int MySimMetrics::heightForWidth(int width) const
{
    return m_strip ? m_strip->heightForWidth(width) : 0;
}

// Before the first resize there is no stored height, so it is worked out for the current width,
// taken as at least one tile of 148.
QSize MySimMetrics::sizeHint() const
{
    return {0, m_height > 0 ? m_height : heightForWidth(std::max(width(), int(kMinTileWidth)))};
}

void MySimMetrics::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = heightForWidth(width());
    if (m_strip)
        m_strip->setGeometry(0, 0, width(), h);
    // setFixedHeight causes another resize. At the same width the height then equals m_height,
    // which ends the loop.
    if (h != m_height) {
        m_height = h;
        setFixedHeight(h);
    }
}

} // namespace kelvra

#include "moc_my_sim_hero.cpp"
