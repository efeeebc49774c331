// The facts of "Sobre a questão" by the question's data, and the community chart's
// numbers: its top value, its rounded percentages and the texts carrying them.

#include "core/models/question_model.h"
#include "core/widgets/questions/stats/community_stats_math.h"
#include "core/widgets/questions/stats/question_stat_items.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Checks the facts, labels, colours and numbers shown about a question, calling the functions
// directly without building a widget. Each data function fills a table of inputs and expected
// results, and the test function of the same name runs once per row. The first half fills a
// QuestionModel and reads back its facts, level and difficulty. The second half passes community
// counts to the chart functions and compares the top value and the finished texts.
class TestQuestionStats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void items_data();
    void items();
    void levelsAndDifficulty_data();
    void levelsAndDifficulty();
    void chartTop_data();
    void chartTop();
    void percentages_data();
    void percentages();
};

void TestQuestionStats::items_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QStringList>("texts");
    // The list fixes the order of the facts as well as their wording. Alternativas is the number
    // of alternatives, and Objetiva comes from a question whose type is left at its default.
    QTest::newRow("everything known") << true
                                      << QStringList{QStringLiteral("Olimpíada=Olimpíada Regional"), QStringLiteral("Ano=2021"),
                                                     QStringLiteral("Matéria=Geometria"), QStringLiteral("Nível=Nível 2"),
                                                     QStringLiteral("Dificuldade=Difícil"), QStringLiteral("Tipo=Objetiva"),
                                                     QStringLiteral("Alternativas=2"), QStringLiteral("Número=7")};
    // Fields that are not set give no entry at all, rather than one with an empty value. Year,
    // difficulty and type remain.
    QTest::newRow("the least") << false
                               << QStringList{QStringLiteral("Ano=2021"), QStringLiteral("Dificuldade=Difícil"),
                                              QStringLiteral("Tipo=Discursiva")};
}

void TestQuestionStats::items()
{
    QFETCH(bool, full);
    QuestionModel q;
    q.year = 2021;
    q.difficulty = 7;
    if (full) {
        q.olympiadName = QStringLiteral("Olimpíada Regional");
        q.subjectName = QStringLiteral("Geometria");
        q.level = QStringLiteral("2");
        q.questionNumber = 7;
        q.alternatives.resize(2);
    } else {
        q.questionType = QStringLiteral("discursive");
    }
    QStringList texts;
    // Joins label and value into one string, so a single list comparison covers both and their
    // order. The fallback theme stands in for a scope, as there is no widget to take one from.
    for (const QuestionStatItem &i : questionStatItems(q, QuestionsThemeScope::fallback()))
        texts.append(i.label + QLatin1Char('=') + i.value);
    QTEST(texts, "texts");
}

void TestQuestionStats::levelsAndDifficulty_data()
{
    QTest::addColumn<std::optional<QString>>("term");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRgb>("color");
    using O = std::optional<QString>;
    QTest::newRow("level 0") << O() << QStringLiteral("0") << QStringLiteral("Nível Único") << QRgb(0xFF8B45A3);
    // A level that cannot be read as a number is treated like level 0, in both label and colour.
    QTest::newRow("not a number") << O() << QStringLiteral("x") << QStringLiteral("Nível Único") << QRgb(0xFF8B45A3);
    QTest::newRow("level 3") << O() << QStringLiteral("3") << QStringLiteral("Nível 3") << QRgb(0xFFEF5350);
    QTest::newRow("level 4 is gold") << O() << QStringLiteral("4") << QStringLiteral("Nível 4") << QRgb(0xFFECC855);
    // The term replaces the label after its outer spaces are trimmed, while the colour still
    // follows level 1.
    QTest::newRow("custom term, colour by number")
        << O(QStringLiteral("  Júnior ")) << QStringLiteral("1") << QStringLiteral("Júnior") << QRgb(0xFF4CAF50);
    // A term of spaces alone counts as absent, so the label falls back to the one made from the
    // number.
    QTest::newRow("blank term") << O(QStringLiteral("  ")) << QStringLiteral("2") << QStringLiteral("Nível 2")
                                << QRgb(0xFFFFA726);
}

void TestQuestionStats::levelsAndDifficulty()
{
    QFETCH(std::optional<QString>, term);
    QFETCH(QString, level);
    QuestionModel q;
    q.customTerm = term;
    q.level = level;
    QTEST(questionLevelLabel(q), "label");
    QTEST(questionLevelColor(q.levelNumber()).rgba(), "color");

    // Difficulty bands at their edges.
    const QList<std::pair<int, QString>> bands{{0, QStringLiteral("Muito Fácil")}, {2, QStringLiteral("Muito Fácil")},
                                               {3, QStringLiteral("Fácil")},       {4, QStringLiteral("Fácil")},
                                               {5, QStringLiteral("Médio")},       {6, QStringLiteral("Médio")},
                                               {7, QStringLiteral("Difícil")},     {8, QStringLiteral("Difícil")},
                                               {9, QStringLiteral("Muito Difícil")}, {10, QStringLiteral("Muito Difícil")}};
    // Both ends of each band are checked, so moving a limit by one breaks a case. These checks do
    // not use the row's data and repeat with every row.
    for (const auto &[d, label] : bands)
        QCOMPARE(questionDifficultyLabel(d), label);
    // Colours do not follow the label bands: 3 and 4 are both labelled Fácil, yet they differ in
    // colour.
    QCOMPARE(questionDifficultyColor(3).rgba(), QRgb(0xFF5FD39A));
    QCOMPARE(questionDifficultyColor(4).rgba(), QRgb(0xFFECC855));
    QCOMPARE(questionDifficultyColor(7).rgba(), QRgb(0xFFD66BFF));
}

void TestQuestionStats::chartTop_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<double>("top");
    // The headroom is a fifth of the largest count: 10 * 1.2 = 12.
    QTest::newRow("largest of the keys, with headroom") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 12.0;
    // With a largest count of 0 the top would be 0, so 5 is used instead. It is not a general
    // minimum, as the next row expects 3.6.
    QTest::newRow("a key missing from the map counts 0") << QStringList{QStringLiteral("zz")} << 5.0;
    QTest::newRow("keys outside the map are not counted") << QStringList{QStringLiteral("a")} << 3.6;
}

void TestQuestionStats::chartTop()
{
    QFETCH(QStringList, keys);
    // The count 40 under c is larger than the others and in none of the key lists, so a top of 48
    // would show that it was wrongly included.
    CommunityStats s{20, 10, {{QStringLiteral("a"), 3}, {QStringLiteral("b"), 10}, {QStringLiteral("c"), 40}}};
    // QTest compares doubles with a tolerance, which matters here because 3 * 1.2 is not exactly
    // 3.6 in binary.
    QTEST(communityChartTop(s, keys), "top");
}

void TestQuestionStats::percentages_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("tooltip");
    // 1 of 8 is 12.5 percent, exactly on the half, and goes up to 13. The next row, 33.3 percent,
    // goes down.
    QTest::newRow("half rounds up") << qint64(1) << qint64(8) << QStringLiteral("B: 1 (13%)");
    QTest::newRow("below half rounds down") << qint64(1) << qint64(3) << QStringLiteral("B: 1 (33%)");
    // A total of 0 must give 0 percent and not reach the division.
    QTest::newRow("no attempts") << qint64(0) << qint64(0) << QStringLiteral("B: 0 (0%)");
    QTest::newRow("all") << qint64(7) << qint64(7) << QStringLiteral("B: 7 (100%)");
}

// The captions and pie titles do not depend on the row and are checked again with each one. In the
// pie case the second share is the remainder, 8 - 1 = 7, or 87.5 percent; both shares round up, so
// together they read 101.
void TestQuestionStats::percentages()
{
    QFETCH(qint64, count);
    QFETCH(qint64, total);
    QTEST(communityBarTooltip(QStringLiteral("B"), count, total), "tooltip");
    // The singular form is used for exactly one answer.
    QCOMPARE(communityCaption(1), QStringLiteral("1 resposta da comunidade"));
    QCOMPARE(communityCaption(40), QStringLiteral("40 respostas da comunidade"));
    // Each share is rounded on its own: 1 of 8 right reads 13 % and 88 %.
    QCOMPARE(communityPieTitles(CommunityStats{8, 1, {}}), (QStringList{QStringLiteral("13%"), QStringLiteral("88%")}));
}

KELVRA_TEST_CLASS(TestQuestionStats)
#include "tst_question_stats.moc"
