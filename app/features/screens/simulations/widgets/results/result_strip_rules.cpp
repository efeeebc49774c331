/*
 * Works out what a question strip shows, without painting anything. reference() and
 * answersByNumber() turn the result models into hashes keyed by question number. A number missing
 * from them becomes a blank outcome, or an absent percent that tooltip() and bar() leave out.
 * layoutFor() works apart from these, from the tile count and width alone.
 */
#include "features/screens/simulations/widgets/results/result_strip_rules.h"

#include "platform/ui/tokens.h"

#include <QLineF>
#include <algorithm>

namespace kelvra::result_strip {

namespace {
constexpr qreal kStripTrackFrom = 0.3;
constexpr qreal kStripTrackTo = 0.7;
constexpr qreal kStripTickFrom = 0.12;
constexpr qreal kStripTickTo = 0.88;
} // namespace

Reference reference(const std::optional<SoloInsights> &insights, const std::optional<RoomStats> &stats)
{
    Reference out;
    if (insights)
        for (const SoloQuestionInsight &q : insights->questions)
            if (q.globalPct)
                out.expected.insert(q.order, *q.globalPct);
    if (stats)
        for (const QuestionStat &q : stats->questionStats)
            out.room.insert(q.questionOrder, q.accuracyPct);
    return out;
}

Layout layoutFor(qint64 count, qreal width)
{
    // The count test also keeps the division below from dividing by zero. Ten tiles need a width
    // of 320, which gives (320 - 54) / 10 = 26.6 each, still above kMinTile.
    if (count < 1 || qreal(count) * kFitTile > width)
        return {true, kWrappedTile, kWrappedBar};
    const qreal w = (width - qreal(count - 1) * kTileGap) / qreal(count);
    return {false, std::clamp(w, kMinTile, kMaxTile), kLineBar};
}

QHash<qint64, bool> answersByNumber(const SimulationResultModel &result)
{
    QHash<qint64, bool> out;
    for (const SimulationAnswerResult &a : result.answers)
        out.insert(a.questionNumber, a.isCorrect);
    return out;
}

Outcome outcome(const QHash<qint64, bool> &answers, qint64 number)
{
    const auto it = answers.constFind(number);
    // A missing number means no answer, which differs from a stored false.
    if (it == answers.constEnd())
        return Outcome::blank;
    return *it ? Outcome::right : Outcome::wrong;
}

QColor outcomeColour(Outcome outcome)
{
    switch (outcome) {
    case Outcome::right: return ui::color::Success;
    case Outcome::wrong: return ui::color::Danger;
    case Outcome::blank: return ui::color::TextMuted;
    }
    return ui::color::TextMuted;
}

QString tooltip(qint64 number, Outcome outcome, std::optional<qint64> roomPct, std::optional<qint64> expectedPct)
{
    // Indexed by the enum's value, so the order must match Outcome: right, wrong, blank.
    static const QString words[] = {QStringLiteral("certa"), QStringLiteral("errada"), QStringLiteral("em branco")};
    QString text = QStringLiteral("Questão %1: ").arg(number) + words[int(outcome)];
    if (roomPct)
        text += QStringLiteral(" · %1% da sala acertou").arg(*roomPct);
    if (expectedPct)
        text += QStringLiteral(" · esperado %1%").arg(*expectedPct);
    return text;
}

Bar bar(QSizeF size, std::optional<qint64> roomPct, std::optional<qint64> expectedPct)
{
    const qreal w = size.width();
    const qreal h = size.height();
    Bar out;
    out.track = QRectF(kStripTrackFrom * w, 0, (kStripTrackTo - kStripTrackFrom) * w, h);
    // Zero percent leaves the fill unset. At height 72, 40 percent fills 28.8 from the bottom, so
    // the rectangle starts at y 43.2.
    if (roomPct && *roomPct > 0) {
        const qreal filled = qreal(std::min<qint64>(*roomPct, 100)) / 100 * h;
        out.fill = QRectF(out.track.left(), h - filled, out.track.width(), filled);
    }
    // Unlike the fill, a tick at zero is still drawn, on the bottom edge.
    if (expectedPct) {
        const qreal y = h - qreal(std::clamp<qint64>(*expectedPct, 0, 100)) / 100 * h;
        out.tick = QLineF(kStripTickFrom * w, y, kStripTickTo * w, y);
    }
    return out;
}

} // namespace kelvra::result_strip
