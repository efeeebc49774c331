/*
 * Turns an answer key model into what its views show, through functions that keep no state beyond
 * compiled patterns. The filters rest on matches, which both the counts and the filtered list use,
 * so a chip's wrong or blank number agrees with its list. Alternatives are parsed from raw JSON
 * first, and letterOf then resolves an answer against them.
 */
#include "features/screens/simulations/widgets/answer_key/answer_key_rules.h"

#include "core/models/sim_json.h"
#include "core/utils/rich_content_parser.h"
#include "platform/ui/tokens.h"

#include <QRegularExpression>

namespace kelvra::answer_key {

namespace {
constexpr qsizetype kKeyPreviewWhole = 90;
constexpr qsizetype kKeyPreviewCut = 88;

// Returns none for a key that is not present, so that parseAlternatives can try the other name.
std::optional<QString> keyText(const Json &element, const char *key)
{
    if (!sim_json::present(element, key))
        return std::nullopt;
    return sim_json::asText(element, key);
}
} // namespace

qint64 FilterCounts::of(Filter f) const
{
    switch (f) {
    case Filter::all: return all;
    case Filter::correct: return correct;
    case Filter::wrong: return wrong;
    case Filter::blank: return blank;
    }
    return 0;
}

bool matches(const SimulationAnswerKeyQuestion &q, Filter filter)
{
    switch (filter) {
    case Filter::all: return true;
    case Filter::correct: return q.isCorrect;
    // An unanswered question is not correct either, so the answer is checked too; otherwise it
    // would be listed as wrong and as blank.
    case Filter::wrong: return !q.isCorrect && q.selectedAnswer.has_value();
    case Filter::blank: return !q.selectedAnswer.has_value();
    }
    return false;
}

FilterCounts countsOf(const SimulationAnswerKeyModel &key)
{
    FilterCounts c;
    c.all = key.questions.size();
    // Taken from the model and not counted here, so the three numbers add up to the total only
    // when the model's own figure agrees with its questions.
    c.correct = key.correct;
    for (const SimulationAnswerKeyQuestion &q : key.questions) {
        c.wrong += matches(q, Filter::wrong) ? 1 : 0;
        c.blank += matches(q, Filter::blank) ? 1 : 0;
    }
    return c;
}

QList<SimulationAnswerKeyQuestion> filtered(const SimulationAnswerKeyModel &key, Filter filter)
{
    if (filter == Filter::all)
        return key.questions;
    QList<SimulationAnswerKeyQuestion> out;
    for (const SimulationAnswerKeyQuestion &q : key.questions)
        if (matches(q, filter))
            out.append(q);
    return out;
}

QString chipLabel(Filter filter, qint64 count)
{
    const char *word = "Todas (";
    switch (filter) {
    case Filter::all: word = "Todas ("; break;
    case Filter::correct: word = "Certas ("; break;
    case Filter::wrong: word = "Erradas ("; break;
    case Filter::blank: word = "Em branco ("; break;
    }
    return QString::fromUtf8(word) + QString::number(count) + QLatin1Char(')');
}

QColor chipColor(Filter filter)
{
    switch (filter) {
    case Filter::all: return ui::color::TextBody.color();
    case Filter::correct: return ui::color::Success.color();
    case Filter::wrong: return ui::color::Danger.color();
    case Filter::blank: return ui::color::TextMuted.color();
    }
    return ui::color::TextBody.color();
}

Verdict verdictOf(const SimulationAnswerKeyQuestion &q)
{
    // The missing answer is tested first, so blank wins whatever isCorrect says.
    if (!q.selectedAnswer)
        return Verdict::blank;
    return q.isCorrect ? Verdict::correct : Verdict::wrong;
}

QColor verdictColor(Verdict v)
{
    switch (v) {
    case Verdict::blank: return ui::color::TextMuted.color();
    case Verdict::correct: return ui::color::Success.color();
    case Verdict::wrong: return ui::color::Danger.color();
    }
    return ui::color::TextMuted.color();
}

QColor scoreColor(qint64 scorePct)
{
    // The higher limit must be tested first: 70 is Success, 69 falls to Warning and 39 to Danger.
    if (scorePct >= 70)
        return ui::color::Success.color();
    if (scorePct >= 40)
        return ui::color::Warning.color();
    return ui::color::Danger.color();
}

QList<Alternative> parseAlternatives(const Json &raw)
{
    if (!raw.is_array())
        return {};
    QList<Alternative> out;
    for (const Json &element : raw) {
        // One bad element discards those already read, so callers get the whole list or nothing.
        if (!element.is_object())
            return {};
        Alternative a;
        a.id = keyText(element, "id");
        a.letter = keyText(element, "letter");
        if (!a.letter)
            a.letter = keyText(element, "key");
        std::optional<QString> text = keyText(element, "text");
        if (!text)
            text = keyText(element, "value");
        a.text = text.value_or(QString());
        out.append(std::move(a));
    }
    return out;
}

std::optional<QString> letterOf(const QList<Alternative> &alternatives, const std::optional<QString> &answer)
{
    if (!answer)
        return std::nullopt;
    // Ids go before the single-letter rule, because an id may itself look like a letter: if the
    // answer "b" is the id of the alternative lettered D, the result is "D". A matching
    // alternative without a letter gives an empty text, not none.
    for (const Alternative &a : alternatives)
        if (a.id && *a.id == *answer)
            return a.letter.value_or(QString()).toUpper();
    static const QRegularExpression single(QStringLiteral("^[A-Ea-e]$"));
    if (single.match(*answer).hasMatch())
        return answer->toUpper();
    return std::nullopt;
}

QString preview(const SimulationAnswerKeyQuestion &q)
{
    QString text = q.context.value_or(QString()).trimmed();
    if (!text.isEmpty()) {
        static const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)"));
        static const QRegularExpression formula(QStringLiteral("(\\${1,2})([^$]+)\\${1,2}"));
        static const QRegularExpression marks(QStringLiteral("[#*_`>\\\\]"));
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        // Images go first so that a dollar sign inside their text or address is not taken for a
        // formula.
        text.remove(image);
        // A number between dollars reads as the number; any other formula as " … ".
        QString plain;
        // End of the last formula copied. The text must stay unchanged during the loop, since the
        // match positions refer to it. In "a $x$ b" the match spans 2 to 5: "a " is copied, the
        // formula replaced, and " b" added after the loop.
        qsizetype at = 0;
        for (auto it = formula.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            plain += QStringView(text).mid(at, m.capturedStart() - at);
            // Only single dollars can read as a number; "$$12$$" always becomes the ellipsis.
            const auto number = m.captured(1).size() == 1 ? RichContentParser::plainNumber(m.capturedView(2)) : std::nullopt;
            plain += number ? *number : QStringLiteral(" … ");
            at = m.capturedEnd();
        }
        text = plain + QStringView(text).mid(at);
        // Marks are stripped after the formulas, whose backslashes and underscores must reach
        // plainNumber intact. Blanks are collapsed last, which also joins the gaps left by the
        // removals.
        text.remove(marks);
        text.replace(blanks, QStringLiteral(" "));
        text = text.trimmed();
    }
    if (text.isEmpty())
        return QStringLiteral("Questão ") + QString::number(q.questionNumber);
    if (text.size() <= kKeyPreviewWhole)
        return text;
    // A text of 90 characters is kept whole and one of 91 is cut to 88. Trailing blanks are then
    // dropped so the ellipsis follows a visible character.
    QString cut = text.left(kKeyPreviewCut);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + QStringLiteral("…");
}

QString timeText(qint64 seconds)
{
    if (seconds < 1)
        return QStringLiteral("—");
    if (seconds < 60)
        return QString::number(seconds) + QLatin1Char('s');
    // Seconds are padded to two digits and minutes never turn into hours: 125 gives "2min 05s" and
    // 3600 gives "60min 00s".
    return QStringLiteral("%1min %2s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

AiQuestionAttachment attachmentOf(const SimulationAnswerKeyQuestion &q, bool enem)
{
    AiQuestionAttachment a;
    a.source = enem ? QStringLiteral("enem") : QStringLiteral("olympiad");
    a.id = q.questionId;
    a.label = QStringLiteral("Q%1 • Simulado").arg(q.questionNumber);
    // The tutor gets the full trimmed statement, with its formulas and marks, not the shortened
    // line from preview().
    const QString statement = q.context.value_or(QString()).trimmed();
    a.preview = statement.isEmpty() ? QStringLiteral("Questão %1 do simulado").arg(q.questionNumber) : statement;
    return a;
}

} // namespace kelvra::answer_key
