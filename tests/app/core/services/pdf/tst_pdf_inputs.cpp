/*
 * Checks how three kinds of question model become a PdfQuestion, and how sanitizePdfSvg strips the
 * size from an SVG root. The builders in the anonymous namespace return questions with
 * deliberately awkward entries, such as blank alternatives and assets out of order, which some
 * rows then adjust. Each _data slot fills a table, and QTest runs the slot of the same name
 * without that suffix once per row. The conversions run while the table is being built, so the
 * test slot for questions only compares finished values.
 */
#include "core/services/pdf/models/pdf_question.h"
#include "pdf_metatypes.h"
#include "core/services/pdf/services/sanitize_pdf_svg.h"
#include "core/models/enem_question_model.h"
#include "core/models/question_model.h"
#include "core/models/simulation_question.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

// Text and image are both optional, so rows can build text-only, image-only, mixed or blank
// alternatives. An empty string and nullopt are distinct inputs here, and the rows use both.
AlternativeModel alternative(qint64 orderIndex, std::optional<QString> text, std::optional<QString> image = {})
{
    AlternativeModel a;
    a.id = QStringLiteral("alt-%1").arg(orderIndex);
    a.text = std::move(text);
    a.imageUrl = std::move(image);
    a.orderIndex = orderIndex;
    return a;
}

QuestionModel olympiadQuestion()
{
    QuestionModel q;
    q.id = QStringLiteral("q1");
    q.year = 2019;
    q.statement = QStringLiteral("Quanto vale $x$?");
    // Listed as 2 then 1 on purpose: the first row expects the URLs in this listed order, so
    // sorting by the trailing number would fail it.
    q.questionAssets = {{QStringLiteral("a2"), QStringLiteral("q1"), QStringLiteral("https://cdn/2.png"), 2},
                        {QStringLiteral("a1"), QStringLiteral("q1"), QStringLiteral("https://cdn/1.png"), 1}};
    return q;
}

EnemQuestionModel enemQuestion(qint64 year, const QString &discipline, std::optional<QString> context,
                               std::optional<QString> introduction)
{
    EnemQuestionModel q;
    q.id = 9001;
    q.year = year;
    q.discipline = discipline;
    q.context = std::move(context);
    q.alternativesIntroduction = std::move(introduction);
    q.files = {QStringLiteral("https://cdn/climograma.png")};
    // B has no text, so the rows expect it to be dropped while C keeps its own letter instead of
    // moving up to B.
    q.alternatives = {{QStringLiteral("A"), QStringLiteral("R$ 48,00.")}, {QStringLiteral("B"), QString()},
                      {QStringLiteral("C"), QStringLiteral("R$ 57,00.")}};
    return q;
}

SimulationQuestion simulationQuestion(const QString &source)
{
    SimulationQuestion q;
    q.id = QStringLiteral("s1");
    // The outer spaces are part of the check: this conversion is expected to keep them, while the
    // ENEM one trims its parts.
    q.statement = QStringLiteral("  Enunciado $x$  ");
    q.year = 2021;
    q.source = source;
    q.files = {QStringLiteral("https://cdn/file.png")};
    q.assets = {{QStringLiteral("https://cdn/asset2.png"), QStringLiteral("image"), 2},
                {QStringLiteral("https://cdn/asset1.png"), QStringLiteral("image"), 1}};
    // An id that is already a letter wins over the position: "C" at index 0 stays C, not A. The
    // other ids fall back to the index, so 1 gives B and 3 gives D. Index 6 lies past E and gives
    // "7", the index plus one. The entry at index 2 has empty text and no image, so it disappears
    // without shifting the ones after it.
    q.alternatives = {{QStringLiteral("C"), QStringLiteral("letra do id"), std::nullopt, 0},
                      {QStringLiteral("uuid-1"), QStringLiteral("pela posição"), std::nullopt, 1},
                      {QStringLiteral("uuid-2"), QStringLiteral(""), std::nullopt, 2},
                      {QStringLiteral("uuid-3"), std::nullopt, QStringLiteral("https://cdn/alt.png"), 3},
                      {QStringLiteral("uuid-9"), QStringLiteral("além do E"), std::nullopt, 6}};
    return q;
}

} // namespace


class TestPdfInputs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionsConvert_data()
    {
        QTest::addColumn<PdfQuestion>("made");
        QTest::addColumn<PdfQuestion>("expected");

        QuestionModel lettered = olympiadQuestion();
        for (qint64 i : {0, 1, 2, 3, 4})
            lettered.alternatives << alternative(i, QStringLiteral("op%1").arg(i));
        // Out-of-range indexes still get a letter, as a wrap over the eight letters A to H would
        // give: 9 - 8 = 1 is B, and -1 + 8 = 7 is H. B therefore appears twice in the result, and
        // both entries are kept in list order.
        lettered.alternatives << alternative(9, QStringLiteral("nove")) << alternative(-1, QStringLiteral("menos um"));
        // With no olympiad name set, the label falls back to the generic word followed by the
        // year.
        PdfQuestion letteredOut{7, QStringLiteral("Quanto vale $x$?"), {QStringLiteral("https://cdn/2.png"), QStringLiteral("https://cdn/1.png")},
                                {{"A", "op0"}, {"B", "op1"}, {"C", "op2"}, {"D", "op3"}, {"E", "op4"}, {"B", "nove"}, {"H", "menos um"}},
                                QStringLiteral("Olimpíada · 2019"), std::nullopt, std::nullopt};
        QTest::newRow("letters by order index") << PdfQuestion::fromQuestionModel(lettered, 7) << letteredOut;

        QuestionModel named = olympiadQuestion();
        named.olympiadName = QStringLiteral("Olimpíada Regional de Matemática");
        named.olympiadShortName = QStringLiteral("ORM");
        // A missing statement must come out as an empty string rather than stop the conversion.
        named.statement.reset();
        named.questionAssets.clear();
        // Covers the three outcomes for an alternative: blank text without an image is dropped, an
        // image alone becomes a Markdown image, and text with an image is joined to it by a blank
        // line. The survivors keep B and C, since letters come from the order index and not from
        // the place in the output.
        named.alternatives = {alternative(0, QStringLiteral("")), alternative(1, std::nullopt, QStringLiteral("https://cdn/f.png")),
                              alternative(2, QStringLiteral("$4{,}8$"), QStringLiteral("https://cdn/g.png"))};
        QTest::newRow("short name, figures of alternatives kept")
            << PdfQuestion::fromQuestionModel(named, 7)
            << PdfQuestion{7, QString(), {}, {{"B", "![](https://cdn/f.png)"}, {"C", "$4{,}8$\n\n![](https://cdn/g.png)"}},
                           QStringLiteral("ORM · 2019"), std::nullopt, std::nullopt};

        QuestionModel longName = olympiadQuestion();
        longName.olympiadName = QStringLiteral("Olimpíada Estudantil de Física");
        // A short name of spaces counts as absent, so the label uses the full name.
        longName.olympiadShortName = QStringLiteral("  ");
        longName.questionAssets.clear();
        QTest::newRow("name without a short name")
            << PdfQuestion::fromQuestionModel(longName, 7)
            << PdfQuestion{7, QStringLiteral("Quanto vale $x$?"), {}, {}, QStringLiteral("Olimpíada Estudantil de Física · 2019"),
                           std::nullopt, std::nullopt};

        const QList<PdfAlternative> enemAlternatives{{"A", "R$ 48,00."}, {"C", "R$ 57,00."}};
        const QStringList enemFiles{QStringLiteral("https://cdn/climograma.png")};
        // Context and introduction are each trimmed and then joined by one blank line; the blank
        // line inside the context survives. The discipline code is turned into its display name
        // for the label.
        QTest::newRow("enem, context and introduction")
            << PdfQuestion::fromEnemQuestion(enemQuestion(2022, QStringLiteral("matematica"), QStringLiteral("\n**Texto I**\n\nUm caderno custa R$ 12,00. "),
                                                          QStringLiteral(" Cinco cadernos custam")), 3)
            << PdfQuestion{3, QStringLiteral("**Texto I**\n\nUm caderno custa R$ 12,00.\n\nCinco cadernos custam"), enemFiles,
                           enemAlternatives, QStringLiteral("ENEM · 2022 · Matemática"), std::nullopt, std::nullopt};
        // A context of nothing but whitespace adds neither text nor separator, so the statement
        // starts directly with the introduction.
        QTest::newRow("enem, blank context")
            << PdfQuestion::fromEnemQuestion(enemQuestion(2023, QStringLiteral("ciencias-natureza"), QStringLiteral("  \n "),
                                                          QStringLiteral("Esse regime é")), 4)
            << PdfQuestion{4, QStringLiteral("Esse regime é"), enemFiles, enemAlternatives,
                           QStringLiteral("ENEM · 2023 · C. Natureza"), std::nullopt, std::nullopt};
        QTest::newRow("enem, other areas unchanged")
            << PdfQuestion::fromEnemQuestion(enemQuestion(2021, QStringLiteral("ciencias-humanas"), std::nullopt, std::nullopt), 5)
            << PdfQuestion{5, QString(), enemFiles, enemAlternatives, QStringLiteral("ENEM · 2021 · C. Humanas"), std::nullopt,
                           std::nullopt};
        // A discipline code without a display name goes into the label as it is, so the area is
        // not lost.
        QTest::newRow("enem, unknown area")
            << PdfQuestion::fromEnemQuestion(enemQuestion(2021, QStringLiteral("redacao"), std::nullopt, std::nullopt), 5)
            << PdfQuestion{5, QString(), enemFiles, enemAlternatives, QStringLiteral("ENEM · 2021 · redacao"), std::nullopt,
                           std::nullopt};

        // Assets come before files, and each list keeps its own order, so asset2 leads although
        // its trailing number is higher.
        const QStringList simulationFigures{QStringLiteral("https://cdn/asset2.png"), QStringLiteral("https://cdn/asset1.png"),
                                            QStringLiteral("https://cdn/file.png")};
        const QList<PdfAlternative> simulationAlternatives{
            {"C", "letra do id"}, {"B", "pela posição"}, {"D", "![](https://cdn/alt.png)"}, {"7", "além do E"}};
        QTest::newRow("simulation from enem")
            << PdfQuestion::fromSimulationQuestion(simulationQuestion(QStringLiteral("enem")), 1)
            << PdfQuestion{1, QStringLiteral("  Enunciado $x$  "), simulationFigures, simulationAlternatives,
                           QStringLiteral("ENEM · 2021"), std::nullopt, std::nullopt};
        // Same question with another source: only the label's first word changes, from ENEM to the
        // generic one.
        QTest::newRow("simulation from an olympiad")
            << PdfQuestion::fromSimulationQuestion(simulationQuestion(QStringLiteral("olympiad")), 2)
            << PdfQuestion{2, QStringLiteral("  Enunciado $x$  "), simulationFigures, simulationAlternatives,
                           QStringLiteral("Questão · 2021"), std::nullopt, std::nullopt};
    }
    void questionsConvert()
    {
        QFETCH(PdfQuestion, made);
        QFETCH(PdfQuestion, expected);
        QCOMPARE(made.number, expected.number);
        QCOMPARE(made.statement, expected.statement);
        QCOMPARE(made.imageUrls, expected.imageUrls);
        QCOMPARE(made.sourceLabel, expected.sourceLabel);
        // Must stay ahead of the loop: QCOMPARE returns from the slot on failure, so the indexing
        // below cannot run past the end of the expected list.
        QCOMPARE(made.alternatives.size(), expected.alternatives.size());
        for (qsizetype i = 0; i < made.alternatives.size(); ++i) {
            QCOMPARE(made.alternatives[i].letter, expected.alternatives[i].letter);
            QCOMPARE(made.alternatives[i].text, expected.alternatives[i].text);
        }
        // The two optional letters of the expected value are never read; this line checks instead
        // that a conversion leaves both unset.
        QVERIFY(!made.correctLetter && !made.chosenLetter);
    }

    void svgRootLosesItsSizeOnly_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArray>("expected");
        // Each removed attribute takes the whitespace before it along, so one space is left ahead
        // of viewBox. The rect's own width and height show that the edit stops at the root tag.
        QTest::newRow("root size, inner sizes kept")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\" viewBox=\"0 0 120 120\"><rect width=\"10\" height=\"10\"/></svg>")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 120\"><rect width=\"10\" height=\"10\"/></svg>");
        // stroke-width ends in "width", so a plain search for that word would damage it. The row
        // also covers spaces around the equals sign and a double space before height; the line
        // break belongs to viewBox and stays.
        QTest::newRow("stroke-width on the root stays")
            << QByteArray("<svg stroke-width=\"2\" width=\"5\"  height = \"6\"\n  viewBox=\"0 0 5 6\"/>")
            << QByteArray("<svg stroke-width=\"2\"\n  viewBox=\"0 0 5 6\"/>");
        // The width inside the comment comes first in the text but is not the root's, so it must
        // survive.
        QTest::newRow("declaration and comment before the root")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- width=\"1\" -->\n<svg width=\"321\" height=\"89\">x</svg>")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- width=\"1\" -->\n<svg>x</svg>");
        // Without an svg element, or with a root tag that has no closing bracket, the input comes
        // back unchanged.
        QTest::newRow("no root") << QByteArray("<rect width=\"1\"/>") << QByteArray("<rect width=\"1\"/>");
        QTest::newRow("root never closed") << QByteArray("<svg width=\"1\"") << QByteArray("<svg width=\"1\"");
    }
    void svgRootLosesItsSizeOnly()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArray, expected);
        QCOMPARE(sanitizePdfSvg(svg), expected);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file, and
// moc's output has to be compiled together with it.
KELVRA_TEST_CLASS(TestPdfInputs)
#include "tst_pdf_inputs.moc"
