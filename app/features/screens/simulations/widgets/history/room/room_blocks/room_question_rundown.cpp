/*
 * Builds two panels that compare the student with the room, question by question.
 * RoomQuestionRundown charts the accuracy of each question and names the hardest ones;
 * RoomHeadToHead lists the questions where the student's result went against the others, as sorted
 * by buildRoomDuels. Both join answers and statistics by question number, not by list position, so
 * the two lists may differ in order and length. The texts come from static functions that take
 * plain data, and rundownTakeawayView turns their result into a widget.
 */
#include "features/screens/simulations/widgets/history/room/room_blocks/room_question_rundown.h"

#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_bar_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_takeaway.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr double kRundownChartWide = 220;
constexpr double kRundownChartNarrow = 170;
constexpr double kDuelChipTint = 0.16;
constexpr double kDuelChipBorder = 0.4;

// The map points into the given list and copies nothing, so it must not outlive that list or be
// kept across a change to it. If a question number occurs twice, the later answer replaces the
// earlier one.
QHash<qint64, const MyAnswer *> rundownAnswersByNumber(const QList<MyAnswer> &answers)
{
    QHash<qint64, const MyAnswer *> out;
    for (const MyAnswer &a : answers)
        out.insert(a.questionOrder, &a);
    return out;
}

QWidget *rundownTakeawayView(const RoomTakeawayText &t)
{
    switch (t.tone) {
    case RoomTakeawayText::Tone::good: return StatsTakeaway::good(t.text, t.detail);
    case RoomTakeawayText::Tone::attention: return StatsTakeaway::attention(t.text, t.detail);
    // Neutral leaves the switch and is handled by the final return, so the function returns a
    // widget on every path.
    case RoomTakeawayText::Tone::neutral: break;
    }
    return StatsTakeaway::neutral(t.text, t.detail);
}

// One duel: "Q4" in the group's colour and "67%" in light grey, on a tinted box.
class RoomDuelChip : public QWidget {
public:
    // The colour is moved into the member first, so the body has to use m_color and not the
    // parameter.
    RoomDuelChip(const RoomDuel &duel, QColor color) : m_color(std::move(color))
    {
        const Responsive rs = stats::rs(this);
        auto *row = new QHBoxLayout(this);
        const int padH = int(rs.space(ui::space::Px8));
        const int padV = int(rs.space(ui::space::Px5));
        row->setContentsMargins(padH, padV, padH, padV);
        row->setSpacing(int(rs.space(ui::space::Px6)));
        row->addWidget(new ui::TextBlockView(QStringLiteral("Q%1").arg(duel.stat.questionOrder), {rs.text(12.5), ui::FontWeight::Bold},
                                             m_color, 1));
        row->addWidget(new ui::TextBlockView(QStringLiteral("%1%").arg(duel.othersPct), {rs.text(11.5), ui::FontWeight::Medium},
                                             stats::TextTertiary.color(), 1));
        // The chip shows only number and percentage; the same full sentence serves as tooltip and
        // as accessible name.
        const QString tip = RoomHeadToHead::chipTooltip(duel);
        setAccessibleName(tip);
        ui::Tooltip::attach(this, tip);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The outline is centred on its path, so the half-pixel inset keeps a thin line from being
        // cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, ui::radius::Control, ui::radius::Control);
        p.fillPath(path, stats::statsTint(m_color, kDuelChipTint));
        p.setPen(QPen(ui::withAlpha(m_color, kDuelChipBorder), ui::space::Hairline));
        p.drawPath(path);
    }

private:
    QColor m_color;
};

// Adds the chips in the order of the list, which buildRoomDuels has already sorted. An empty list
// would leave a bare title, so the caller skips empty groups.
QWidget *duelGroup(const QString &title, QColor color, char32_t icon, const QList<RoomDuel> &duels)
{
    auto *group = new QWidget;
    const Responsive rs = stats::rs(group);
    auto *col = new QVBoxLayout(group);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapSmall)));
    auto *head = new QHBoxLayout;
    head->setSpacing(int(rs.space(ui::space::GapSmall)));
    head->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, rs.icon(15), color}), 0, Qt::AlignVCenter);
    head->addWidget(new ui::TextBlockView(title, {rs.text(13), ui::FontWeight::Bold}, color, 2), 1);
    col->addLayout(head);
    auto *chips = new QWidget;
    auto *flow = new ui::FlowLayout(int(rs.space(ui::space::GapSmall)), chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const RoomDuel &d : duels)
        flow->addWidget(new RoomDuelChip(d, color));
    col->addWidget(chips);
    group->setAccessibleName(title);
    return group;
}

} // namespace

// Returns every question that shares the lowest accuracy, not just one: accuracies of 60, 35 and
// 35 give the last two. They come back ordered by question number.
QList<QuestionStat> hardestQuestions(const QList<QuestionStat> &stats)
{
    if (stats.isEmpty())
        return {};
    // min_element returns the end iterator for an empty list, which must not be dereferenced; the
    // early return above rules that out.
    const qint64 low = std::min_element(stats.begin(), stats.end(), [](const QuestionStat &a, const QuestionStat &b) {
                           return a.accuracyPct < b.accuracyPct;
                       })->accuracyPct;
    QList<QuestionStat> out;
    for (const QuestionStat &s : stats)
        if (s.accuracyPct == low)
            out.append(s);
    std::stable_sort(out.begin(), out.end(), [](const QuestionStat &a, const QuestionStat &b) { return a.questionOrder < b.questionOrder; });
    return out;
}

// Joins in the Portuguese manner, with "e" before the last number: 3, 7 and 12 give "3, 7 e 12",
// while 3 and 7 give "3 e 7".
QString joinQuestionNumbers(const QList<qint64> &numbers)
{
    if (numbers.isEmpty())
        return QString();
    if (numbers.size() == 1)
        return QString::number(numbers.first());
    QStringList head;
    // Written as i + 1 < size so that the last number is left for the final "e".
    for (qsizetype i = 0; i + 1 < numbers.size(); ++i)
        head << QString::number(numbers.at(i));
    return head.join(QStringLiteral(", ")) + QStringLiteral(" e ") + QString::number(numbers.last());
}

// The lower bound belongs to each band: 39 is bad, 40 and 79 are gold, 80 is good. The legend in
// the constructor spells out the same limits, so both have to change together.
QColor RoomQuestionRundown::bandColor(qint64 accuracyPct)
{
    if (accuracyPct < 40)
        return stats::Bad.color();
    if (accuracyPct < 80)
        return stats::Gold.color();
    return stats::Good.color();
}

// Makes one point per statistic, in the order of the statistics. An answer whose question has no
// statistic does not appear.
QList<QuestionPoint> RoomQuestionRundown::points(const QList<QuestionStat> &stats, const QList<MyAnswer> &answers)
{
    const auto mine = rundownAnswersByNumber(answers);
    QList<QuestionPoint> out;
    out.reserve(stats.size());
    for (const QuestionStat &s : stats) {
        // Null when the student has no answer for this question. That counts as not correct, but
        // the text below keeps it apart from a wrong answer.
        const MyAnswer *a = mine.value(s.questionOrder);
        QuestionPoint p;
        p.number = int(s.questionOrder);
        p.value = double(s.accuracyPct);
        p.color = bandColor(s.accuracyPct);
        p.correct = a && a->isCorrect;
        p.lines << QStringLiteral("%1 de %2 acertaram").arg(s.correctCount).arg(s.totalAnswers);
        p.lines << (!a ? QStringLiteral("você não respondeu") : a->isCorrect ? QStringLiteral("você acertou") : QStringLiteral("você errou"));
        if (s.correctLabel)
            p.lines << QStringLiteral("gabarito ") + *s.correctLabel;
        out.append(std::move(p));
    }
    return out;
}

// Averages the questions' percentages with equal weight, however many people answered each one.
// Questions without answers are left out: 80, 40 and an unanswered one give 60, not 40.
double RoomQuestionRundown::classMean(const QList<QuestionStat> &stats)
{
    double sum = 0;
    int count = 0;
    for (const QuestionStat &s : stats)
        if (s.totalAnswers > 0) {
            sum += double(s.accuracyPct);
            ++count;
        }
    return count == 0 ? 0 : sum / count;
}

// Picks the sentence from the hardest questions. It turns positive only if the student got every
// one of them right; otherwise it states how few did and adds the known correct letters.
RoomTakeawayText RoomQuestionRundown::takeaway(const QList<QuestionStat> &stats, const QList<MyAnswer> &answers)
{
    // Unanswered questions are removed first, so that one nobody tried cannot come out as the
    // hardest.
    QList<QuestionStat> answered;
    for (const QuestionStat &s : stats)
        if (s.totalAnswers > 0)
            answered.append(s);
    RoomTakeawayText t;
    if (answered.isEmpty()) {
        t.text = QStringLiteral("Ninguém respondeu esta prova ainda.");
        return t;
    }
    const QList<QuestionStat> hardest = hardestQuestions(answered);
    const auto mine = rundownAnswersByNumber(answers);
    QList<qint64> numbers;
    bool allRight = true;
    for (const QuestionStat &s : hardest) {
        numbers << s.questionOrder;
        const MyAnswer *a = mine.value(s.questionOrder);
        // A single wrong or missing answer among the tied questions is enough to make this false
        // for good.
        allRight = allRight && a && a->isCorrect;
    }
    // All the hardest questions share the same accuracy, so the first one speaks for the whole
    // group.
    const qint64 p = hardest.first().accuracyPct;
    const QString n = joinQuestionNumbers(numbers);
    const bool plural = hardest.size() > 1;
    if (allRight) {
        t.tone = RoomTakeawayText::Tone::good;
        t.text = plural ? QStringLiteral("As questões %1 empataram como as mais difíceis da sala (%2% acertaram) e você acertou todas.").arg(n).arg(p)
                        : QStringLiteral("A questão %1 foi a mais difícil da sala (%2% acertaram) e você acertou.").arg(n).arg(p);
        return t;
    }
    t.text = plural ? QStringLiteral("As questões %1 empataram como as que mais derrubaram a sala: só %2% acertaram.").arg(n).arg(p)
                    : QStringLiteral("A questão %1 derrubou a sala: só %2% acertaram.").arg(n).arg(p);
    // Questions without a known correct label are skipped, and with none left there is no detail
    // line. Two labels read like "Gabarito: Q3 B · Q7 D."
    QStringList labels;
    for (const QuestionStat &s : hardest)
        if (s.correctLabel)
            labels << QStringLiteral("Q%1 %2").arg(s.questionOrder).arg(*s.correctLabel);
    if (!labels.isEmpty())
        t.detail = QStringLiteral("Gabarito: ") + labels.join(QStringLiteral(" · ")) + QLatin1Char('.');
    return t;
}

RoomQuestionRundown::RoomQuestionRundown(const QList<QuestionStat> &stats, const QList<MyAnswer> &answers, QWidget *parent)
    : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Without statistics there is nothing to chart, so the widget hides itself and builds no
    // panel.
    if (stats.isEmpty()) {
        hide();
        return;
    }
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Gap)));
    col->addWidget(new StatsPanelHeader(QStringLiteral("O que derrubou a sala"), QStringLiteral("Acerto da turma em cada questão"), kHeaderGlyph,
                                        stats::Neutral.color()));
    // Computed once for two uses: the chart gets the exact mean, and its label gets the rounded
    // one.
    const double mean = classMean(stats);
    const auto format = [](double v) -> QString { return QString::number(stats::roundHalfAway(v)) + QLatin1Char('%'); };
    col->addWidget(new StatsQuestionBarChart(points(stats, answers), format, 100.0, mean,
                                             QStringLiteral("média %1%").arg(stats::roundHalfAway(mean)),
                                             rs.space(rs.isPhone() ? kRundownChartNarrow : kRundownChartWide)));
    col->addWidget(new StatsLegendRow({new StatsLegendDot(stats::Bad.color(), QStringLiteral("menos de 40%")),
                                       new StatsLegendDot(stats::Gold.color(), QStringLiteral("40 a 79%")),
                                       new StatsLegendDot(stats::Good.color(), QStringLiteral("80% ou mais"))}));
    col->addWidget(rundownTakeawayView(takeaway(stats, answers)));
    box->addWidget(new StatsPanel(body));
    setAccessibleName(QStringLiteral("O que derrubou a sala"));
}

// Finds the questions where the student and the rest of the room went different ways. The
// student's own answer is taken out of the room's figures first. With 5 answers, 3 of them right,
// a student who was wrong faces 3 of 4, or 75%, which is a lost duel. A student who was right
// faces 2 of 4, or 50%, which is no duel.
RoomDuels buildRoomDuels(const QList<MyAnswer> &answers, const QList<QuestionStat> &stats)
{
    QHash<qint64, const QuestionStat *> byNumber;
    for (const QuestionStat &s : stats)
        byNumber.insert(s.questionOrder, &s);
    RoomDuels out;
    for (const MyAnswer &a : answers) {
        const QuestionStat *s = byNumber.value(a.questionOrder);
        // With fewer than two answers there is nobody else to compare with, and the division by
        // totalAnswers - 1 would have a zero or negative divisor.
        if (!s || s->totalAnswers < 2)
            continue;
        // Only a right answer from the student is part of correctCount, so only then is one
        // subtracted. The divisor below drops by one in both cases.
        const double othersRight = double(a.isCorrect ? s->correctCount - 1 : s->correctCount);
        const int others = int(stats::roundHalfAway(othersRight * 100.0 / double(s->totalAnswers - 1)));
        RoomDuel d{a, others, *s};
        // Exactly 50% counts as a loss if the student was wrong but not as a win if right. A
        // student who agrees with the rest lands in neither list.
        if (!a.isCorrect && others >= 50)
            out.lost.append(d);
        else if (a.isCorrect && others < 50)
            out.won.append(d);
    }
    // The strongest contrast comes first in both lists: losses start with the question most others
    // got right, wins with the one fewest did. The stable sort keeps ties in the order of the
    // answers.
    std::stable_sort(out.lost.begin(), out.lost.end(), [](const RoomDuel &x, const RoomDuel &y) { return x.othersPct > y.othersPct; });
    std::stable_sort(out.won.begin(), out.won.end(), [](const RoomDuel &x, const RoomDuel &y) { return x.othersPct < y.othersPct; });
    return out;
}

// Losses take precedence: with both kinds present, the text speaks only of the lost questions and
// the tone asks for attention.
RoomTakeawayText RoomHeadToHead::takeaway(const RoomDuels &duels)
{
    RoomTakeawayText t;
    if (duels.lost.isEmpty() && duels.won.isEmpty()) {
        t.text = QStringLiteral("Você acompanhou a sala questão a questão.");
        t.detail = QStringLiteral("Nenhuma questão em que você destoou claramente do resto da turma.");
        return t;
    }
    if (!duels.lost.isEmpty()) {
        t.tone = RoomTakeawayText::Tone::attention;
        t.text = duels.lost.size() == 1 ? QStringLiteral("Uma questão que o resto da sala acertou escapou de você.")
                                        : QStringLiteral("%1 questões que o resto da sala acertou escaparam de você.").arg(duels.lost.size());
        t.detail = QStringLiteral("Comece a revisão por elas, são as mais baratas.");
        return t;
    }
    // Reached only with wins and no losses, which is what allows the text to say that no easy
    // question slipped by.
    t.tone = RoomTakeawayText::Tone::good;
    t.text = duels.won.size() == 1
                 ? QStringLiteral("Você virou 1 questão que o resto da sala errou e não deixou passar nenhuma fácil.")
                 : QStringLiteral("Você virou %1 questões que o resto da sala errou e não deixou passar nenhuma fácil.").arg(duels.won.size());
    return t;
}

// The last two parts appear only if their labels are known. In full it reads like "Questão 4 · 67%
// do resto da sala acertou · gabarito B · você marcou C".
QString RoomHeadToHead::chipTooltip(const RoomDuel &duel)
{
    QString tip = QStringLiteral("Questão %1 · %2% do resto da sala acertou").arg(duel.stat.questionOrder).arg(duel.othersPct);
    if (duel.stat.correctLabel)
        tip += QStringLiteral(" · gabarito ") + *duel.stat.correctLabel;
    if (duel.mine.selectedLabel)
        tip += QStringLiteral(" · você marcou ") + *duel.mine.selectedLabel;
    return tip;
}

// Unlike the rundown, this panel is shown even when it has no duels; the takeaway then says that
// the student kept pace with the room.
RoomHeadToHead::RoomHeadToHead(const QList<MyAnswer> &answers, const QList<QuestionStat> &stats, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    const RoomDuels duels = buildRoomDuels(answers, stats);
    // Without duels the header drops its subtitle, since that promises places where the student
    // stood out.
    const bool none = duels.lost.isEmpty() && duels.won.isEmpty();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapLarge)));
    col->addWidget(new StatsPanelHeader(QStringLiteral("Você contra a sala"),
                                        none ? std::nullopt : std::optional<QString>(QStringLiteral("Onde você destoou do resto da turma")),
                                        kHeaderGlyph, stats::Purple.color()));
    // Wins are listed above losses, although the closing text puts losses first.
    if (!duels.won.isEmpty())
        col->addWidget(duelGroup(QStringLiteral("Você acertou e a maioria dos outros errou"), stats::Good.color(), stats::glyph::Evolution,
                                 duels.won));
    if (!duels.lost.isEmpty())
        col->addWidget(duelGroup(QStringLiteral("A maioria dos outros acertou e você errou"), stats::Bad.color(), kLostGlyph, duels.lost));
    col->addWidget(rundownTakeawayView(takeaway(duels)));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new StatsPanel(body));
    setAccessibleName(QStringLiteral("Você contra a sala"));
}

} // namespace kelvra

#include "moc_room_question_rundown.cpp"
