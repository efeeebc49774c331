/*
 * Builds the pace chart and the question map, each a panel with a header, a kit widget and a short
 * takeaway. The static functions derive the texts from the MySimView, and the constructors lay out
 * the result. The pace block is finished once built, whereas the map keeps a copy of the
 * questions, because a tap on a cell comes long after the view is gone and leads through
 * openDetail to the question's detail.
 */
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_pace.h"

#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_question_detail.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_bar_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_grid.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
// Chart heights before scaling: 220 normally, 170 on a phone.
constexpr double kPaceChartWide = 220;
constexpr double kPaceChartNarrow = 170;
constexpr ui::Rgba kPaceShadow{0xFF2B2432};

// Installs the column on the panel's body and returns it, so both blocks share the same margins
// and spacing.
QVBoxLayout *paceColumn(QWidget *body, const Responsive &rs)
{
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapLarge)));
    return col;
}
} // namespace

// Also the chart's value formatter. 12.4 gives "12s" and 12.5 gives "13s".
QString MySimPace::secondsText(double seconds)
{
    return QString::number(stats::roundHalfAway(seconds)) + QLatin1Char('s');
}

// Finds the slowest wrong answer first and tests it against the average afterwards. That is
// enough: if the slowest is not above the limit, no other wrong answer is.
std::optional<MySimQuestion> MySimPace::slowestWrong(const MySimView &view)
{
    std::optional<MySimQuestion> slowest;
    // Blank questions and those under one second are passed over. The strict comparison keeps the
    // earlier question on a tie.
    for (const MySimQuestion &q : view.questions())
        if (q.answered && !q.correct && q.seconds >= 1 && (!slowest || q.seconds > slowest->seconds))
            slowest = q;
    // With an average of 40 the limit is 60.0, so 61 seconds is called out and 60 is not.
    // Comparing as real numbers matters for odd averages: 41 gives 61.5, which 61 does not pass.
    if (slowest && double(slowest->seconds) > kSlowFactor * double(view.avgSeconds()))
        return slowest;
    return std::nullopt;
}

// A slow wrong answer takes precedence; without one the text falls back to the average and its
// distance from the usual pace.
MySimTakeaway MySimPace::takeaway(const MySimView &view)
{
    MySimTakeaway t;
    if (const std::optional<MySimQuestion> q = slowestWrong(view)) {
        t.tone = MySimTakeaway::Tone::attention;
        t.text = QStringLiteral("A questão %1 comeu %2s e você errou.").arg(q->number).arg(q->seconds);
        // Names the question's subject when it has one, else gives a general hint.
        t.detail = q->group ? QStringLiteral("Assunto: ") + tagLabel(*q->group) + QLatin1Char('.')
                            : QStringLiteral("Tempo alto em questão errada costuma ser assunto que ainda não fechou.");
        return t;
    }
    t.tone = MySimTakeaway::Tone::neutral;
    t.text = QStringLiteral("Seu ritmo de leitura foi de %1s por questão.").arg(view.avgSeconds());
    // The sign chooses the wording and is dropped from the number: -5 reads "5s mais rápido", 5
    // reads "5s mais lento".
    const std::optional<int> delta = view.paceDelta();
    if (!delta)
        t.detail = QStringLiteral("Com mais simulados dá para comparar com o seu ritmo normal.");
    else if (*delta <= 0)
        t.detail = QStringLiteral("Isso é %1s mais rápido que o seu ritmo de costume.").arg(-*delta);
    else
        t.detail = QStringLiteral("Isso é %1s mais lento que o seu ritmo de costume.").arg(*delta);
    return t;
}

// Holds the same texts and conditions as the legend the constructor builds, but the constructor
// does not call it, so a change to one must be made in the other.
QStringList MySimPace::legendFor(const MySimView &view)
{
    QStringList out{QStringLiteral("acertou"), QStringLiteral("errou")};
    if (view.blank() > 0)
        out << QStringLiteral("em branco");
    if (view.isMultiplayer())
        out << QStringLiteral("sombra = tempo da sala");
    return out;
}

MySimPace::MySimPace(const MySimView &view, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = paceColumn(body, rs);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Ritmo de leitura, questão a questão"),
                                        QStringLiteral("Verde acertou · vermelho errou · cinza em branco"), kHeaderGlyph,
                                        stats::Neutral.color()));
    // One average feeds both the chart's reference value and its label, so they cannot disagree:
    // 45 gives 45.0 and "sua média 45s".
    const int avg = view.avgSeconds();
    m_chart = new StatsQuestionBarChart(view.timePoints(), &MySimPace::secondsText, std::nullopt, double(avg),
                                        QStringLiteral("sua média %1s").arg(avg), rs.space(rs.isPhone() ? kPaceChartNarrow : kPaceChartWide));
    col->addWidget(m_chart);
    QList<QWidget *> legend{new StatsLegendDot(stats::Good.color(), QStringLiteral("acertou")),
                            new StatsLegendDot(stats::Bad.color(), QStringLiteral("errou"))};
    if (view.blank() > 0)
        legend << new StatsLegendDot(stats::Grey.color(), QStringLiteral("em branco"));
    if (view.isMultiplayer())
        legend << new StatsLegendDot(kPaceShadow.color(), QStringLiteral("sombra = tempo da sala"));
    col->addWidget(new StatsLegendRow(legend));
    col->addWidget(mySimTakeawayView(takeaway(view)));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new StatsPanel(body));
    setAccessibleName(QStringLiteral("Ritmo de leitura, questão a questão"));
}

// A question without a global percent counts as 0 and so never reaches 70. A wrong answer at 70
// counts; one at 69, or a blank at 90, does not.
int MySimQuestionMap::goldCount(const MySimView &view)
{
    int gold = 0;
    for (const MySimQuestion &q : view.questions())
        gold += q.answered && !q.correct && q.globalPct.value_or(0) >= kGoldFrom ? 1 : 0;
    return gold;
}

// None when no question qualifies, and the constructor then adds no takeaway. The text speaks of
// gold frames, so goldCount has to agree with the cells that questionCells() frames.
std::optional<MySimTakeaway> MySimQuestionMap::takeaway(const MySimView &view)
{
    const int gold = goldCount(view);
    if (gold == 0)
        return std::nullopt;
    MySimTakeaway t;
    t.tone = MySimTakeaway::Tone::attention;
    t.text = gold == 1 ? QStringLiteral("1 questão com moldura dourada: errada, mas a maioria acerta.")
                       : QStringLiteral("%1 questões com moldura dourada: erradas, mas a maioria acerta.").arg(gold);
    t.detail = QStringLiteral("São os pontos mais baratos de recuperar.");
    return t;
}

MySimQuestionMap::MySimQuestionMap(const MySimView &view, QWidget *parent) : QWidget(parent), m_questions(view.questions())
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = paceColumn(body, rs);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Mapa da prova"), QStringLiteral("%1 questões · toque para ver o detalhe").arg(view.total()),
                                        kHeaderGlyph, stats::Purple.color()));
    // The grid holds the callback, so it captures a guarded pointer: once the map is destroyed the
    // pointer is null and a late tap does nothing.
    const QPointer<MySimQuestionMap> self = this;
    m_grid = new StatsQuestionGrid(view.questionCells(), [self](const QuestionCell &cell) {
        if (self)
            self->openDetail(self, cell.number);
    });
    col->addWidget(m_grid);
    if (const std::optional<MySimTakeaway> t = takeaway(view))
        col->addWidget(mySimTakeawayView(*t));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new StatsPanel(body));
    setAccessibleName(QStringLiteral("Mapa da prova"));
}

// Looks the number up in the stored copy. The cell callback passes the map itself as the context
// for the dialog or sheet.
void MySimQuestionMap::openDetail(QWidget *context, int number) const
{
    openQuestionDetail(context, m_questions, number);
}

} // namespace kelvra

#include "moc_my_sim_pace.cpp"
