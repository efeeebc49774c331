#include "features/screens/simulations/widgets/history/dashboard/dash_content_panels.h"

#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"
#include "features/screens/simulations/widgets/history/ui/stats_difficulty_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_labeled_bar.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_tier.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra::dash {

namespace {
constexpr char32_t kCpLayers = 0xE529;        // layers
constexpr char32_t kCpGauge = 0xE1BF;         // gauge
constexpr char32_t kCpTimer = 0xE1E0;         // timer
constexpr char32_t kCpCalendarRange = 0xE2BD; // calendar-range
constexpr ui::Rgba kCpBlue = stats::Neutral; // light blue
constexpr double kCpChartTall = 220;
constexpr double kCpChartShort = 170;
constexpr double kCpRatioFrom = 1.3;
constexpr qint64 kCpTimedFrom = 5;

QVBoxLayout *cpColumn(QWidget *body, const Responsive &rs)
{
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Gap)));
    return col;
}

void cpWrap(QWidget *self, QWidget *body)
{
    auto *box = new QVBoxLayout(self);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new StatsPanel(body));
}

} // namespace

QColor enemAreaColor(const QString &name)
{
    if (name == QLatin1String("ciencias-humanas"))
        return QColor::fromRgba(0xFFE9A14C);
    if (name == QLatin1String("ciencias-natureza"))
        return QColor::fromRgba(0xFF4CAF50);
    if (name == QLatin1String("linguagens"))
        return QColor::fromRgba(0xFF29B6F6);
    if (name == QLatin1String("matematica"))
        return QColor::fromRgba(0xFFAB68C4);
    return stats::Purple.color();
}

Takeaway difficultyTakeaway(const QList<DifficultyPerformance> &levels)
{
    QList<DifficultyPerformance> eligible;
    for (const DifficultyPerformance &l : levels)
        if (l.delta && l.total >= 3)
            eligible << l;
    if (eligible.isEmpty())
        return {Takeaway::Kind::neutral, QStringLiteral("Ainda faltam questões para comparar por nível."),
                QStringLiteral("Cada faixa de dificuldade precisa de pelo menos três.")};
    std::stable_sort(eligible.begin(), eligible.end(),
                     [](const DifficultyPerformance &a, const DifficultyPerformance &b) { return a.difficulty < b.difficulty; });
    // Strict comparisons over the ascending levels: a tie keeps the lower level.
    const DifficultyPerformance *best = &eligible.first();
    const DifficultyPerformance *worst = &eligible.first();
    for (const DifficultyPerformance &l : eligible) {
        if (*l.delta > *best->delta)
            best = &l;
        if (*l.delta < *worst->delta)
            worst = &l;
    }
    if (*best->delta > 0) {
        std::optional<QString> detail;
        if (*worst->delta < -5)
            detail = QStringLiteral("Já no nível %1 você fica %2 pontos abaixo.").arg(worst->difficulty).arg(-*worst->delta);
        return {Takeaway::Kind::good,
                QStringLiteral("No nível %1 você acerta %2 pontos acima do esperado.").arg(best->difficulty).arg(*best->delta), detail};
    }
    return {Takeaway::Kind::attention, QStringLiteral("Você fica abaixo do esperado em todas as faixas deste recorte."),
            QStringLiteral("A maior distância está no nível %1, com %2 pontos.").arg(worst->difficulty).arg(std::llabs(*worst->delta))};
}

Takeaway timeTakeaway(const TimeAnalytics &time)
{
    // A hair below the threshold from the wire's rounding still reads as reaching it.
    if (time.ratioWrongOverCorrect && *time.ratioWrongOverCorrect >= kCpRatioFrom - 1e-9 && time.trackedQuestions >= kCpTimedFrom)
        return {Takeaway::Kind::attention,
                QStringLiteral("Você gasta %1× mais tempo nas questões que erra.").arg(*time.ratioWrongOverCorrect, 0, 'f', 1),
                QStringLiteral("Reconhecer cedo que uma questão não vai sair economiza a prova inteira.")};
    return {Takeaway::Kind::neutral, QStringLiteral("Seu tempo é parecido nas que acerta e nas que erra."),
            QStringLiteral("Sem sinal de questão que trava você.")};
}

QString slowTileText(const SlowWrongQuestion &q)
{
    if (q.tags.isEmpty())
        return q.source == QLatin1String("enem") ? QStringLiteral("Questão do ENEM") : QStringLiteral("Questão de olimpíada");
    QStringList labels;
    for (qsizetype i = 0; i < q.tags.size() && i < 2; ++i)
        labels << statsHumanizeTag(q.tags.at(i));
    return labels.join(QStringLiteral(" · "));
}

DisciplinePanel::DisciplinePanel(const SimAnalytics &a, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = cpColumn(body, rs);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Áreas do ENEM"), QStringLiteral("Aqui as partes somam o total, área é divisão de verdade"),
                                        kCpLayers, kCpBlue.color()));
    QList<AxisPerformance> areas = a.disciplines();
    std::stable_sort(areas.begin(), areas.end(), [](const AxisPerformance &x, const AxisPerformance &y) { return x.total > y.total; });
    for (int i = 0; i < areas.size(); ++i) {
        const AxisPerformance &ax = areas.at(i);
        col->addWidget(new StatsLabeledBar(tagLabel(ax.name), double(ax.accuracyPct), 100, enemAreaColor(ax.name),
                                           QStringLiteral("%1%").arg(ax.accuracyPct),
                                           QStringLiteral("%1 de %2 · %3s por questão").arg(ax.correct).arg(ax.total).arg(ax.avgSeconds), false,
                                           i));
    }
    cpWrap(this, body);
}

DifficultyPanel::DifficultyPanel(const SimAnalytics &a, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = cpColumn(body, rs);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Você contra o esperado"), QStringLiteral("Por nível de dificuldade da questão"), kCpGauge,
                                        stats::Gold.color()));
    QList<DifficultyPerformance> levels = a.byDifficulty;
    std::stable_sort(levels.begin(), levels.end(),
                     [](const DifficultyPerformance &x, const DifficultyPerformance &y) { return x.difficulty < y.difficulty; });
    QList<DifficultyBucket> buckets;
    for (const DifficultyPerformance &l : levels) {
        std::optional<int> expected;
        if (l.expectedPct)
            expected = int(*l.expectedPct);
        buckets << DifficultyBucket{int(l.difficulty), int(l.total), int(l.correct), int(l.accuracyPct), expected};
    }
    col->addWidget(new StatsDifficultyChart(buckets, rs.space(rs.isPhone() ? kCpChartShort : kCpChartTall)));
    col->addWidget(new StatsLegendRow(
        {new StatsLegendDot(stats::Gold.color(), QStringLiteral("você")), new StatsLegendDot(stats::Grey.color(), QStringLiteral("esperado"), true)}));
    col->addWidget(takeawayView(difficultyTakeaway(levels)));
    cpWrap(this, body);
}

TimePanel::TimePanel(const TimeAnalytics &t, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = cpColumn(body, rs);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Onde seu tempo vai"), QStringLiteral("%1 questões cronometradas").arg(t.trackedQuestions),
                                        kCpTimer, kCpBlue.color()));
    const double max = double(std::max(t.avgSecondsCorrect, t.avgSecondsWrong));
    col->addWidget(new StatsLabeledBar(QStringLiteral("Nas que você acerta"), double(t.avgSecondsCorrect), max, stats::Good.color(),
                                       QStringLiteral("%1s").arg(t.avgSecondsCorrect), std::nullopt, false, 0));
    col->addWidget(new StatsLabeledBar(QStringLiteral("Nas que você erra"), double(t.avgSecondsWrong), max, stats::Bad.color(),
                                       QStringLiteral("%1s").arg(t.avgSecondsWrong), std::nullopt, false, 1));
    col->addWidget(takeawayView(timeTakeaway(t)));
    if (!t.slowestWrong.isEmpty()) {
        col->addWidget(new ui::TextBlockView(QStringLiteral("AS MAIS CARAS"), ui::TextStyle{rs.text(11), ui::FontWeight::Bold, 0.8},
                                             stats::TextSecondary.color(), 1));
        for (int i = 0; i < t.slowestWrong.size(); ++i)
            col->addWidget(new SimEntrance(new SlowTile(t.slowestWrong.at(i)), i));
    }
    cpWrap(this, body);
}

SlowTile::SlowTile(const SlowWrongQuestion &q, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *row = new QHBoxLayout(this);
    const int pad = int(rs.space(ui::space::GapSmall));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(int(rs.space(ui::space::Gap)));
    row->addWidget(new StatsChip(QStringLiteral("%1s").arg(q.seconds), stats::Bad.color()), 0, Qt::AlignVCenter);
    auto *text = new ui::TextBlockView(slowTileText(q), ui::TextStyle{rs.text(13), ui::FontWeight::Medium}, ui::color::TextPrimary.color(), 1);
    text->setObjectName(QStringLiteral("slowText"));
    row->addWidget(text, 1, Qt::AlignVCenter);
    if (q.difficulty) {
        const stats::DifficultyBand band = stats::difficultyBand(double(*q.difficulty));
        row->addWidget(new StatsChip(stats::difficultyWord(band), stats::difficultyColor(band)), 0, Qt::AlignVCenter);
    }
}

void SlowTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal rad = stats::rs(this).space(10);
    path.addRoundedRect(QRectF(rect()), rad, rad);
    p.fillPath(path, stats::statsTint(ui::color::TextPrimary, 0.03));
}

YearPanel::YearPanel(const QList<YearPerformance> &years, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = cpColumn(body, rs);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Por ano da prova"), QStringLiteral("Ano da questão original, não do seu simulado"),
                                        kCpCalendarRange, stats::Gold.color()));
    QList<YearPerformance> sorted = years;
    std::stable_sort(sorted.begin(), sorted.end(), [](const YearPerformance &x, const YearPerformance &y) { return x.year > y.year; });
    for (int i = 0; i < sorted.size(); ++i) {
        const YearPerformance &y = sorted.at(i);
        col->addWidget(new StatsLabeledBar(QString::number(y.year), double(y.accuracyPct), 100, stats::accuracyColor(double(y.accuracyPct)),
                                           QStringLiteral("%1%").arg(y.accuracyPct), QStringLiteral("%1 de %2 questões").arg(y.correct).arg(y.total),
                                           y.total < 4, i));
    }
    cpWrap(this, body);
}

} // namespace kelvra::dash

#include "moc_dash_content_panels.cpp"
