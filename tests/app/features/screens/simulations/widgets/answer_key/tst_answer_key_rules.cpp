// The answer key's rules as tables: alternatives under their own keys or "key"/"value"
// (one element that is no object empties the list), the letters of the chosen and the
// correct answers with the single-letter fallback, the preview's clean-up and its length
// rule, the time text, the answer pill, the filters and their counts over a key with edge
// rows, the score colours and the AI attachment.

#include "features/screens/simulations/widgets/answer_key/answer_key_rules.h"
#include "features/screens/simulations/widgets/answer_key/answer_key_views.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"

#include <QtTest>

using namespace kelvra;
using namespace kelvra::answer_key;

namespace {

// A text that does not parse becomes a null Json instead of failing, so a typing slip in a fixture
// shows up later as an empty key or list, not as a parse error here.
Json keyJson(const char *text)
{
    return parseJson(QByteArray(text)).value_or(Json());
}

// Flattens a list into one comparable string, "id|letter|text" for each alternative with a blank
// between them. "∅" marks an absent id or letter, which keeps it apart from an empty one; an empty
// list gives "".
QString describe(const QList<Alternative> &list)
{
    QStringList out;
    for (const Alternative &a : list)
        out << QStringLiteral("%1|%2|%3").arg(a.id.value_or(QStringLiteral("∅")), a.letter.value_or(QStringLiteral("∅")), a.text);
    return out.join(QLatin1Char(' '));
}

SimulationAnswerKeyQuestion questionOf(const char *json)
{
    return SimulationAnswerKeyQuestion::fromJson(keyJson(json));
}

} // namespace

// Qt Test runs each "_data" slot first and then calls the slot of the same name once for each row,
// so column names and types must match the QFETCH lines. filters() has no table and runs once.
class TestAnswerKeyRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void alternatives_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("parsed");
        // Parsing keeps the letter as it was sent, here in lower case, and leaves formulas
        // untouched; capitals come later, from letterOf.
        QTest::newRow("own keys") << R"([{"id":"a1","letter":"a","text":"Dois"},{"id":"a2","letter":"b","text":"$x^2$"}])"
                                  << "a1|a|Dois a2|b|$x^2$";
        // The numeric id 7 comes out as the text "7".
        QTest::newRow("key and value") << R"([{"id":7,"key":"C","value":"Sete"}])" << "7|C|Sete";
        // A missing letter stays absent, while a missing text becomes an empty string.
        QTest::newRow("no letter, no text") << R"([{"id":"z"}])" << "z|∅|";
        QTest::newRow("one element not an object") << R"([{"id":"a","letter":"A","text":"x"},"B"])" << "";
        QTest::newRow("not a list") << R"({"id":"a"})" << "";
        QTest::newRow("absent") << "null" << "";
    }
    void alternatives()
    {
        QFETCH(QString, raw);
        QFETCH(QString, parsed);
        QCOMPARE(describe(parseAlternatives(parseJson(raw).value_or(Json()))), parsed);
    }

    void letters_data()
    {
        QTest::addColumn<QString>("answer");  // "∅": none
        QTest::addColumn<QString>("letter");  // "∅": none
        // The id a2 is found in the list and its letter "b" is returned as a capital.
        QTest::newRow("matching id") << "a2" << "B";
        // The id matches, so the fallback is not tried: the result is an empty string, which is
        // not the same as no letter.
        QTest::newRow("matching id without a letter") << "a3" << "";
        // No alternative has the id "b", so the answer itself is read as a letter and capitalised.
        QTest::newRow("no match, small letter") << "b" << "B";
        QTest::newRow("no match, capital") << "D" << "D";
        QTest::newRow("no match, not a letter A to E") << "f" << "∅";
        QTest::newRow("no match, a word") << "xyz" << "∅";
        QTest::newRow("no answer") << "∅" << "∅";
    }
    void letters()
    {
        QFETCH(QString, answer);
        QFETCH(QString, letter);
        const QList<Alternative> alts = parseAlternatives(keyJson(R"([{"id":"a1","letter":"a"},{"id":"a2","letter":"b"},{"id":"a3"}])"));
        // The table holds plain strings, so "∅" is turned back into an absent answer before the
        // call.
        const std::optional<QString> given = answer == u"∅" ? std::nullopt : std::optional<QString>(answer);
        QCOMPARE(letterOf(alts, given).value_or(QStringLiteral("∅")), letter);
    }

    void preview_data()
    {
        QTest::addColumn<QString>("context");  // "∅": absent
        QTest::addColumn<QString>("preview");
        // 89 + 1 = 90 characters, with a different last one, so losing even the final character
        // would show.
        const QString ninety = QString(89, QLatin1Char('a')) + QLatin1Char('b');
        QTest::newRow("90 characters whole") << ninety << ninety;
        // One character over the limit: 88 are kept and "…" is added, which makes 89.
        QTest::newRow("91 cut to 88 and …") << QString(91, QLatin1Char('c')) << QString(88, QLatin1Char('c')) + QStringLiteral("…");
        // The 88th character is a blank, so the cut leaves 87 letters and the "…" follows the last
        // letter directly.
        QTest::newRow("blank at the cut dropped") << QString(87, QLatin1Char('d')) + QStringLiteral("   tail of the text")
                                                 << QString(87, QLatin1Char('d')) + QStringLiteral("…");
        // A formula holding just a number is replaced by that number, so "$7$h$45$" reads "7h45";
        // "$x$" becomes "…", with a blank before the question mark.
        QTest::newRow("numbers read as numbers") << "Um ônibus saiu às $7$h$45$ e chegou às $11$h$10$; quanto vale $x$?"
                                                 << "Um ônibus saiu às 7h45 e chegou às 11h10; quanto vale … ?";
        // The figure vanishes together with its alternative text, so only the mark for the formula
        // remains.
        QTest::newRow("only a figure and a formula") << "![figura](https://x/y.png)\n$$x^2$$" << "…";
        QTest::newRow("marks, formulas and blanks") << "## Título *forte* `code` > \\ cita\n\n$a+b$ fim"
                                                    << "Título forte code cita … fim";
        // A statement of blanks counts as none and falls back to the question's number, which
        // preview() sets to 7.
        QTest::newRow("empty") << "   " << "Questão 7";
        QTest::newRow("absent") << "∅" << "Questão 7";
    }
    void preview()
    {
        QFETCH(QString, context);
        QFETCH(QString, preview);
        SimulationAnswerKeyQuestion q;
        q.questionNumber = 7;
        if (context != u"∅")
            q.context = context;
        // The namespace is spelled out because the local variable from QFETCH hides the function
        // of the same name.
        QCOMPARE(answer_key::preview(q), preview);
    }

    void time_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Zero is shown as a dash, not as "0s".
        QTest::newRow("0") << qint64(0) << "—";
        QTest::newRow("45") << qint64(45) << "45s";
        QTest::newRow("60") << qint64(60) << "1min 00s";
        // 125 = 2 × 60 + 5; once there are minutes, the seconds take two digits.
        QTest::newRow("125") << qint64(125) << "2min 05s";
    }
    void time()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(timeText(seconds), text);
    }

    void pill_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<bool>("isCorrect");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // A blank answer shows the dash alone, even though the correct letter is known.
        QTest::newRow("blank") << "∅" << "A" << false << true << int(AnswerPillParts::Kind::blank) << "—";
        QTest::newRow("right") << "C" << "C" << true << false << int(AnswerPillParts::Kind::correct) << "C";
        QTest::newRow("wrong") << "B" << "D" << false << false << int(AnswerPillParts::Kind::wrong) << "B→D";
        // Each unknown letter is replaced by "?" on its own side of the arrow.
        QTest::newRow("wrong, letters unknown") << "∅" << "∅" << false << false << int(AnswerPillParts::Kind::wrong) << "?→?";
    }
    void pill()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, correct);
        QFETCH(bool, isCorrect);
        QFETCH(bool, blank);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        const auto opt = [](const QString &s) { return s == u"∅" ? std::nullopt : std::optional<QString>(s); };
        const AnswerPillParts p = AnswerPillParts::of(opt(chosen), opt(correct), isCorrect, blank);
        QCOMPARE(int(p.kind), kind);
        // The correct letter is compared for the wrong kind only; for the others the pill's text
        // is the chosen part.
        QCOMPARE(p.kind == AnswerPillParts::Kind::wrong ? p.chosen + QStringLiteral("→") + p.correct : p.chosen, shown);
    }

    // A key whose own "correct" (5) differs from the questions marked right (2), with a
    // blank question that also says it is wrong.
    void filters()
    {
        const SimulationAnswerKeyModel key = SimulationAnswerKeyModel::fromJson(keyJson(R"({
            "correct": 5, "total": 5, "score_pct": 40, "questions": [
              {"question_number": 1, "question_id": "q1", "selected_answer": "a", "is_correct": true},
              {"question_number": 2, "question_id": "q2", "selected_answer": "b", "is_correct": false},
              {"question_number": 3, "question_id": "q3", "is_correct": false},
              {"question_number": 4, "question_id": "q4", "selected_answer": "c", "is_correct": true},
              {"question_number": 5, "question_id": "q5"}]})"));
        const FilterCounts counts = countsOf(key);
        QCOMPARE(chipLabel(Filter::all, counts.of(Filter::all)), QStringLiteral("Todas (5)"));
        // The label takes the key's own 5, while the same filter below lists just questions 1 and
        // 4.
        QCOMPARE(chipLabel(Filter::correct, counts.of(Filter::correct)), QStringLiteral("Certas (5)"));
        QCOMPARE(chipLabel(Filter::wrong, counts.of(Filter::wrong)), QStringLiteral("Erradas (1)"));
        QCOMPARE(chipLabel(Filter::blank, counts.of(Filter::blank)), QStringLiteral("Em branco (2)"));
        // Reduces the filtered questions to their numbers, so the comparisons check the order as
        // well as the choice.
        const auto numbers = [&key](Filter f) {
            QList<qint64> out;
            for (const SimulationAnswerKeyQuestion &q : filtered(key, f))
                out << q.questionNumber;
            return out;
        };
        QCOMPARE(numbers(Filter::all), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(numbers(Filter::correct), (QList<qint64>{1, 4}));
        QCOMPARE(numbers(Filter::wrong), (QList<qint64>{2}));
        // Question 3 has no answer but is marked wrong, and question 5 has neither field; both are
        // blank, and question 3 is not listed among the wrong ones.
        QCOMPARE(numbers(Filter::blank), (QList<qint64>{3, 5}));
        QVERIFY(filtered(SimulationAnswerKeyModel{}, Filter::wrong).isEmpty());
        // Positions count from 0: at(2) is question 3 and at(1) is question 2, which has an answer
        // and is wrong.
        QCOMPARE(verdictOf(key.questions.at(2)), Verdict::blank);
        QCOMPARE(verdictOf(key.questions.at(1)), Verdict::wrong);
    }

    void scoreColours_data()
    {
        QTest::addColumn<qint64>("pct");
        QTest::addColumn<QColor>("colour");
        // The rows sit on both sides of each limit: 70 is the lowest score with the success
        // colour, and 40 the lowest with the warning colour.
        QTest::newRow("70") << qint64(70) << ui::color::Success.color();
        QTest::newRow("69") << qint64(69) << ui::color::Warning.color();
        QTest::newRow("40") << qint64(40) << ui::color::Warning.color();
        QTest::newRow("39") << qint64(39) << ui::color::Danger.color();
    }
    void scoreColours()
    {
        QFETCH(qint64, pct);
        QFETCH(QColor, colour);
        QCOMPARE(scoreColor(pct), colour);
    }

    void attachment_data()
    {
        QTest::addColumn<bool>("enem");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("fields");
        // The statement is trimmed but keeps its formula, unlike the row preview, where "$x$"
        // turns into "…".
        QTest::newRow("olympiad") << false << R"({"question_number": 12, "question_id": "q-12", "context": "  Quanto vale $x$?  "})"
                                  << QStringList{"olympiad", "q-12", "Q12 • Simulado", "Quanto vale $x$?"};
        // Without a statement the preview text is built from the question's number.
        QTest::newRow("enem without a statement") << true << R"({"question_number": 3, "question_id": "e3"})"
                                                  << QStringList{"enem", "e3", "Q3 • Simulado", "Questão 3 do simulado"};
    }
    void attachment()
    {
        QFETCH(bool, enem);
        QFETCH(QString, question);
        QFETCH(QStringList, fields);
        // The temporary UTF-8 buffer lives until the end of this full expression, so the pointer
        // stays valid while questionOf reads it.
        const AiQuestionAttachment a = attachmentOf(questionOf(question.toUtf8().constData()), enem);
        // The order here, source, id, label and preview, must match the lists in the table.
        QCOMPARE((QStringList{a.source, a.id, a.label, a.preview}), fields);
    }
};

KELVRA_TEST_CLASS(TestAnswerKeyRules)
#include "tst_answer_key_rules.moc"
