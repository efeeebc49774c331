#include "core/services/pdf/models/pdf_question.h"
#include "core/services/pdf/services/sanitize_pdf_svg.h"
#include "features/screens/questions/models/question_model.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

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
    q.questionAssets = {{QStringLiteral("a2"), QStringLiteral("q1"), QStringLiteral("https://cdn/2.png"), 2},
                        {QStringLiteral("a1"), QStringLiteral("q1"), QStringLiteral("https://cdn/1.png"), 1}};
    return q;
}

} // namespace

Q_DECLARE_METATYPE(kelvra::QuestionModel)
Q_DECLARE_METATYPE(kelvra::PdfQuestion)

class TestPdfInputs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void olympiadQuestionsConvert_data()
    {
        QTest::addColumn<QuestionModel>("question");
        QTest::addColumn<PdfQuestion>("expected");

        QuestionModel lettered = olympiadQuestion();
        for (qint64 i : {0, 1, 2, 3, 4})
            lettered.alternatives << alternative(i, QStringLiteral("op%1").arg(i));
        lettered.alternatives << alternative(9, QStringLiteral("nove")) << alternative(-1, QStringLiteral("menos um"));
        PdfQuestion letteredOut{7, QStringLiteral("Quanto vale $x$?"), {QStringLiteral("https://cdn/2.png"), QStringLiteral("https://cdn/1.png")},
                                {{"A", "op0"}, {"B", "op1"}, {"C", "op2"}, {"D", "op3"}, {"E", "op4"}, {"B", "nove"}, {"H", "menos um"}},
                                QStringLiteral("Olimpíada · 2019"), std::nullopt, std::nullopt};
        QTest::newRow("letters by order index") << lettered << letteredOut;

        QuestionModel named = olympiadQuestion();
        named.olympiadName = QStringLiteral("Olimpíada Regional de Matemática");
        named.olympiadShortName = QStringLiteral("ORM");
        named.statement.reset();
        named.questionAssets.clear();
        named.alternatives = {alternative(0, QStringLiteral("")), alternative(1, std::nullopt, QStringLiteral("https://cdn/f.png")),
                              alternative(2, QStringLiteral("$4{,}8$"), QStringLiteral("https://cdn/g.png"))};
        QTest::newRow("short name, image-only alternatives left out")
            << named << PdfQuestion{7, QString(), {}, {{"C", "$4{,}8$"}}, QStringLiteral("ORM · 2019"), std::nullopt, std::nullopt};

        QuestionModel longName = olympiadQuestion();
        longName.olympiadName = QStringLiteral("Olimpíada Estudantil de Física");
        longName.olympiadShortName = QStringLiteral("  ");
        longName.questionAssets.clear();
        QTest::newRow("name without a short name")
            << longName
            << PdfQuestion{7, QStringLiteral("Quanto vale $x$?"), {}, {}, QStringLiteral("Olimpíada Estudantil de Física · 2019"),
                           std::nullopt, std::nullopt};
    }
    void olympiadQuestionsConvert()
    {
        QFETCH(QuestionModel, question);
        QFETCH(PdfQuestion, expected);
        const PdfQuestion out = PdfQuestion::fromQuestionModel(question, 7);
        QCOMPARE(out.statement, expected.statement);
        QCOMPARE(out.imageUrls, expected.imageUrls);
        QCOMPARE(out.sourceLabel, expected.sourceLabel);
        QCOMPARE(out.alternatives.size(), expected.alternatives.size());
        for (qsizetype i = 0; i < out.alternatives.size(); ++i) {
            QCOMPARE(out.alternatives[i].letter, expected.alternatives[i].letter);
            QCOMPARE(out.alternatives[i].text, expected.alternatives[i].text);
        }
        QVERIFY(out == expected);
    }

    void svgRootLosesItsSizeOnly_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("root size, inner sizes kept")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\" viewBox=\"0 0 120 120\"><rect width=\"10\" height=\"10\"/></svg>")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 120\"><rect width=\"10\" height=\"10\"/></svg>");
        QTest::newRow("stroke-width on the root stays")
            << QByteArray("<svg stroke-width=\"2\" width=\"5\"  height = \"6\"\n  viewBox=\"0 0 5 6\"/>")
            << QByteArray("<svg stroke-width=\"2\"\n  viewBox=\"0 0 5 6\"/>");
        QTest::newRow("declaration and comment before the root")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- width=\"1\" -->\n<svg width=\"321\" height=\"89\">x</svg>")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- width=\"1\" -->\n<svg>x</svg>");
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

KELVRA_TEST_CLASS(TestPdfInputs)
#include "tst_pdf_inputs.moc"
