// The seeded bank: the same every time, every question fitting the olympiad, level and
// phase it is filed under (the seed check), spread over what the views must show, and
// every figure it names served by the backend and readable as an image.

#include "local_backend/local_backend.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/json/json.h"
#include "support/multi_test.h"

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::backend;

namespace {

QByteArray fingerprint(const QuestionBank &bank)
{
    QByteArray out;
    for (const SeedQuestion &q : bank.questions) {
        out += (q.id + q.statement + q.solution + q.correctAlternativeId + QString::number(q.year) + q.level).toUtf8();
        for (const SeedAlternative &a : q.alternatives)
            out += (a.id + a.text + a.imageFile).toUtf8();
    }
    for (const SeedEnemQuestion &e : bank.enem)
        out += (QString::number(e.id) + e.context + e.introduction + e.correctLetter).toUtf8();
    return out;
}

// A "$" that opens a formula: every "R$" of a price taken out first.
bool hasFormula(QString text)
{
    return text.remove(QStringLiteral("R$")).contains(QLatin1Char('$'));
}

// How each olympiad with a bank is run: its levels, and per phase the number of
// alternatives of its multiple-choice questions (0: none) and whether it has written
// answers.
struct PhaseFormat {
    int alternatives = 0;
    bool discursive = false;
};
struct OlympiadFormat {
    QStringList levels;
    QHash<int, PhaseFormat> phases;
};

const QHash<QString, OlympiadFormat> &olympiadFormats()
{
    static const QHash<QString, OlympiadFormat> formats{
        {"obmep", {{"1", "2", "3"}, {{1, {5, false}}, {2, {0, true}}}}},
        {"obm", {{"1", "2", "3"}, {{1, {5, false}}, {2, {0, true}}, {3, {0, true}}}}},
        {"obf", {{"1", "2", "3"}, {{1, {5, false}}, {2, {0, true}}, {3, {0, true}}}}},
        {"obq", {{"0"}, {{1, {5, false}}, {2, {0, true}}}}},
        {"oba", {{"1", "2", "3", "4"}, {{1, {5, true}}}}},
        {"obb", {{"0"}, {{1, {5, false}}, {2, {5, false}}}}},
        {"onc", {{"1", "2", "3"}, {{1, {5, false}}, {2, {5, false}}}}},
        {"obi", {{"1", "2"}, {{1, {5, true}}, {2, {5, true}}}}},
        {"obr", {{"2", "3", "4"}, {{1, {5, false}}}}},
    };
    return formats;
}

// The difficulties a level admits: the lowest level of an olympiad holds no hard problem,
// the highest no trivial one, so sorting by difficulty never puts a top-level question
// before a first-level one.
bool difficultyFits(const OlympiadFormat &format, const QString &level, int difficulty)
{
    if (difficulty < 0 || difficulty > 10)
        return false;
    if (format.levels.size() < 2)
        return true;
    const qsizetype rank = format.levels.indexOf(level);
    if (rank == 0)
        return difficulty <= 6;
    if (rank == format.levels.size() - 1)
        return difficulty >= 3;
    return difficulty >= 1 && difficulty <= 8;
}

// A statement with its numbers taken out: two problems that differ only in their
// numbers have the same shape.
QString shapeOf(const QString &statement)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    static const QRegularExpression others(QStringLiteral("[^\\p{L}#]+"));
    return statement.toLower().replace(digits, QStringLiteral("#")).remove(others);
}

QString plainNumbers(QString text)
{
    return text.replace(QStringLiteral("{,}"), QStringLiteral(",")).replace(QStringLiteral("\\,"), QString());
}

double valueOf(QString number)
{
    number.remove(QLatin1Char('.')); // thousands
    return number.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The value an alternative states when it is one number, with a unit or not ("$4{,}8$",
// "$25$ m", "R$ 54,00."); none for anything else.
std::optional<double> statedValue(const QString &alternative)
{
    static const QRegularExpression one(QStringLiteral("^-?(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,\\d+)?"));
    QString text = plainNumbers(alternative).remove(QStringLiteral("R$")).remove(QLatin1Char('$')).trimmed();
    const auto m = one.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString rest = text.mid(m.capturedLength());
    if (!rest.isEmpty() && rest.at(0).isLetter()) // "32i", "2x": an expression, not a value
        return std::nullopt;
    rest.remove(QStringLiteral("^2")).remove(QStringLiteral("^3")).remove(QStringLiteral("^{2}")).remove(QStringLiteral("^{3}"));
    if (rest.contains(QRegularExpression(QStringLiteral("[\\d=+*]"))) || rest.contains(QStringLiteral("\\frac")))
        return std::nullopt;
    return valueOf(m.captured(0));
}

QList<double> valuesIn(const QString &solution)
{
    static const QRegularExpression number(QStringLiteral("\\d{1,3}(?:\\.\\d{3})+(?:,\\d+)?|\\d+(?:,\\d+)?"));
    QList<double> out;
    for (auto it = number.globalMatch(plainNumbers(solution)); it.hasNext();)
        out << valueOf(it.next().captured(0));
    return out;
}

bool reaches(const QString &solution, double value)
{
    const QList<double> values = valuesIn(solution);
    return std::any_of(values.begin(), values.end(), [value](double v) { return std::abs(v - std::abs(value)) < 1e-6; });
}

// Every way a question contradicts where it is filed, or its own answer.
QStringList faultsOf(const QuestionBank &bank)
{
    QStringList faults = bank.problems;
    QHash<QString, QString> shapes;
    const auto shapeSeen = [&](const QString &key, const QString &text) {
        const QString shape = shapeOf(text);
        if (const QString other = shapes.value(shape); !other.isEmpty())
            faults << key + QStringLiteral(": same statement as ") + other;
        shapes.insert(shape, key);
    };
    for (const SeedQuestion &q : bank.questions) {
        const QString key = q.seedKey;
        shapeSeen(key, q.statement);
        const auto format = olympiadFormats().constFind(q.olympiadSlug);
        if (format == olympiadFormats().constEnd()) {
            faults << key + QStringLiteral(": olympiad without a known format");
            continue;
        }
        if (!format->levels.contains(q.level))
            faults << key + QStringLiteral(": level %1 does not exist in %2").arg(q.level, q.olympiadSlug);
        else if (!difficultyFits(*format, q.level, q.difficulty))
            faults << key + QStringLiteral(": difficulty %1 out of its level").arg(q.difficulty);
        const PhaseFormat phase = format->phases.value(q.stage, PhaseFormat{-1, false});
        if (phase.alternatives < 0)
            faults << key + QStringLiteral(": phase %1 does not exist").arg(q.stage);
        if (q.solution.trimmed().isEmpty())
            faults << key + QStringLiteral(": no solution");
        if (q.tags.isEmpty() || q.subjectId.isEmpty())
            faults << key + QStringLiteral(": no tags or subject");
        if (!q.examName.startsWith(QStringLiteral("Questão inédita no estilo da ")) && !q.examName.startsWith(QStringLiteral("Prova modelo no formato da ")))
            faults << key + QStringLiteral(": source line does not say it was written for the bank");
        if (q.questionType == QLatin1String("discursive")) {
            if (!phase.discursive)
                faults << key + QStringLiteral(": written answer in a multiple-choice phase");
            if (!q.alternatives.isEmpty())
                faults << key + QStringLiteral(": written answer with alternatives");
            continue;
        }
        if (phase.alternatives >= 0 && q.alternatives.size() != phase.alternatives)
            faults << key + QStringLiteral(": %1 alternatives, the phase has %2").arg(q.alternatives.size()).arg(phase.alternatives);
        int right = 0;
        QSet<QString> texts;
        std::optional<double> answer;
        QList<double> wrongValues;
        for (const SeedAlternative &a : q.alternatives) {
            texts << a.text + a.imageFile;
            const auto v = statedValue(a.text);
            if (a.id == q.correctAlternativeId) {
                ++right;
                answer = v;
            } else if (v) {
                wrongValues << *v;
            }
        }
        if (right != 1 || texts.size() != q.alternatives.size())
            faults << key + QStringLiteral(": not exactly one right alternative among distinct ones");
        if (answer && !reaches(q.solution, *answer))
            faults << key + QStringLiteral(": the solution does not reach the answer");
        if (answer && wrongValues.contains(*answer))
            faults << key + QStringLiteral(": a wrong alternative has the answer's value");
    }
    for (const SeedEnemQuestion &e : bank.enem) {
        shapeSeen(e.seedKey, e.context + e.introduction);
        int right = 0;
        std::optional<double> answer;
        QString all = e.context + e.introduction;
        for (const SeedEnemAlternative &a : e.alternatives) {
            all += a.text;
            if (a.letter == e.correctLetter) {
                ++right;
                answer = statedValue(a.text);
            }
        }
        if (e.alternatives.size() != 5 || right != 1)
            faults << e.seedKey + QStringLiteral(": not five alternatives with one right");
        if (e.solution.trimmed().isEmpty())
            faults << e.seedKey + QStringLiteral(": no solution");
        else if (answer && !reaches(e.solution, *answer))
            faults << e.seedKey + QStringLiteral(": the solution does not reach the answer");
        if (!e.context.endsWith(QStringLiteral("no estilo do ENEM, escrita para o Kelvra.")))
            faults << e.seedKey + QStringLiteral(": no source line");
        if (hasFormula(all))
            faults << e.seedKey + QStringLiteral(": a formula the ENEM card cannot show");
        // One showcase item keeps no difficulty, for the card that shows none.
        if (e.tags.isEmpty() || (!e.difficulty && !e.seedKey.startsWith(QStringLiteral("showcase/"))))
            faults << e.seedKey + QStringLiteral(": no tags or difficulty");
    }
    return faults;
}

QByteArray get(QNetworkAccessManager &net, const QUrl &url, int *status)
{
    QNetworkReply *reply = net.get(QNetworkRequest(url));
    (void)kelvra::test::waitUntil([reply] { return reply->isFinished(); }, 5000);
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

} // namespace

class TestQuestionBankSeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameBankEveryTime();
    void seedCheckPasses();
    void seedCheckCatchesFaults_data();
    void seedCheckCatchesFaults();
    void olympiadSpread();
    void enemSpread();
    void everyFigureIsServedAndDecodes();
    void storedRowsFollowANewPort();
};

void TestQuestionBankSeed::sameBankEveryTime()
{
    const QuestionBank a = QuestionBankSeed::build();
    const QuestionBank b = QuestionBankSeed::build();
    QCOMPARE(fingerprint(a), fingerprint(b));
    QSet<QString> ids;
    for (const SeedQuestion &q : a.questions) {
        QVERIFY2(!ids.contains(q.id), qPrintable(q.id));
        ids.insert(q.id);
    }
    QSet<int> enemIds;
    for (const SeedEnemQuestion &e : a.enem) {
        QVERIFY(e.id >= QuestionBankSeed::kFirstEnemId && !enemIds.contains(e.id));
        enemIds.insert(e.id);
    }
}

void TestQuestionBankSeed::seedCheckPasses()
{
    const QStringList faults = faultsOf(QuestionBankSeed::build());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

namespace {
const QString kObmepHeader = QStringLiteral("olimpiada: obmep\nsigla: OBMEP\nmatéria: matematica\nano: 2026\nfase 1: 1ª fase\nfase 2: 2ª fase\n\n");
// A sound first-phase question; the rows below each break one thing in it.
const QString kSound = QStringLiteral("== dobro\nnível 1 · fase 1 · dificuldade 2 · tags: álgebra\n"
                                      "O dobro de um número mais $3$ dá $17$. Qual é o número?\n"
                                      "( ) $5$\n(x) $7$\n( ) $8$\n( ) $10$\n( ) $14$\n"
                                      "Solução: $2x + 3 = 17$, logo $2x = 14$ e $x = 7$.\n");
} // namespace

void TestQuestionBankSeed::seedCheckCatchesFaults_data()
{
    QTest::addColumn<QString>("olympiad");
    QTest::addColumn<QString>("enem");
    QTest::addColumn<QString>("fault");
    const QString sound = kObmepHeader + kSound;
    QTest::newRow("sound") << sound << QString() << QString();
    QTest::newRow("same problem, other numbers")
        << sound + QString(kSound).replace(QStringLiteral("== dobro"), QStringLiteral("== dobro-2")).replace(QStringLiteral("17"), QStringLiteral("21"))
        << QString() << QStringLiteral("same statement as obmep/dobro");
    QTest::newRow("six alternatives in a five-alternative phase")
        << QString(sound).replace(QStringLiteral("( ) $14$"), QStringLiteral("( ) $14$\n( ) $16$")) << QString()
        << QStringLiteral("6 alternatives, the phase has 5");
    QTest::newRow("a level the olympiad lacks")
        << QString(sound).replace(QStringLiteral("nível 1"), QStringLiteral("nível 4")) << QString() << QStringLiteral("level 4 does not exist");
    QTest::newRow("hard problem at the first level")
        << QString(sound).replace(QStringLiteral("dificuldade 2"), QStringLiteral("dificuldade 9")) << QString()
        << QStringLiteral("difficulty 9 out of its level");
    QTest::newRow("multiple choice in the written phase")
        << QString(sound).replace(QStringLiteral("fase 1 ·"), QStringLiteral("fase 2 ·")) << QString()
        << QStringLiteral("the phase has 0");
    QTest::newRow("no solution")
        << QString(sound).replace(QStringLiteral("Solução: $2x + 3 = 17$, logo $2x = 14$ e $x = 7$."), QString()) << QString()
        << QStringLiteral("no solution");
    QTest::newRow("answer the solution does not reach")
        << QString(sound).replace(QStringLiteral("( ) $8$"), QStringLiteral("(x) $8$")).replace(QStringLiteral("(x) $7$"), QStringLiteral("( ) $7$"))
        << QString() << QStringLiteral("the solution does not reach the answer");
    QTest::newRow("two right alternatives")
        << QString(sound).replace(QStringLiteral("( ) $5$"), QStringLiteral("(x) $5$")) << QString() << QStringLiteral("more than one right");
    const QString enem = QStringLiteral("área: matematica\nano: 2026\n\n== bolo\ndificuldade 2 · tags: proporção\n"
                                        "Uma receita leva 3 ovos para cada 2 xícaras de farinha.\n"
                                        "? Com 6 xícaras de farinha, o número de ovos é\n"
                                        "( ) 6.\n(x) 9.\n( ) 12.\n( ) 4.\n( ) 18.\n"
                                        "Solução: 6 xícaras são 3 vezes 2; os ovos são 3 vezes 3, isto é, 9.\n");
    QTest::newRow("sound ENEM item") << QString() << enem << QString();
    QTest::newRow("ENEM item answered by no solution")
        << QString() << QString(enem).replace(QStringLiteral("isto é, 9."), QStringLiteral("como se pede.")) << QStringLiteral("does not reach the answer");
    QTest::newRow("ENEM item with four alternatives")
        << QString() << QString(enem).replace(QStringLiteral("( ) 18.\n"), QString()) << QStringLiteral("not five alternatives");
}

void TestQuestionBankSeed::seedCheckCatchesFaults()
{
    QFETCH(QString, olympiad);
    QFETCH(QString, enem);
    QFETCH(QString, fault);
    const QuestionBank bank = QuestionBankSeed::fromTexts(olympiad.isEmpty() ? QStringList() : QStringList{olympiad},
                                                          enem.isEmpty() ? QStringList() : QStringList{enem});
    QCOMPARE(bank.questions.size() + bank.enem.size() > 0, true);
    const QStringList faults = faultsOf(bank);
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        return;
    }
    QVERIFY2(std::any_of(faults.begin(), faults.end(), [&](const QString &f) { return f.contains(fault); }),
             qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestQuestionBankSeed::olympiadSpread()
{
    const QuestionBank bank = QuestionBankSeed::build();
    QVERIFY(bank.questions.size() >= 400);
    QHash<QString, QSet<QString>> levelsOf;
    QSet<int> bands;
    bool labelAndSource = false, display = false, inlineMath = false, price = false, figures = false, imageOnly = false;
    bool discursive = false;
    for (const SeedQuestion &q : bank.questions) {
        levelsOf[q.olympiadSlug] << q.level;
        bands << (q.difficulty <= 3 ? 0 : q.difficulty <= 6 ? 1 : 2);
        // No unfilled placeholder such as "{n}" (a formula's subscripts and arguments apart).
        QVERIFY2(!q.statement.contains(QRegularExpression(QStringLiteral("(?<![_^}a-z])\\{[a-z0-9]+\\}"))), qPrintable(q.statement));
        if (q.questionType == QLatin1String("discursive")) {
            discursive = true;
            continue;
        }
        if (q.markdown) {
            QVERIFY2(!hasFormula(q.statement), qPrintable(q.statement));
            labelAndSource = labelAndSource || (q.statement.startsWith(QStringLiteral("**")) && q.statement.contains(QStringLiteral("\n\nFONTE: ")));
        }
        display = display || q.statement.contains(QStringLiteral("$$"));
        inlineMath = inlineMath || q.statement.contains(QRegularExpression(QStringLiteral("[^$]\\$[^$ ]")));
        price = price || q.statement.contains(QStringLiteral("R$ "));
        figures = figures || !q.assetFiles.isEmpty();
        imageOnly = imageOnly || std::all_of(q.alternatives.begin(), q.alternatives.end(), [](const SeedAlternative &a) {
                        return a.text.isEmpty() && !a.imageFile.isEmpty();
                    });
    }
    // Every olympiad with a bank has questions at each of its levels.
    for (auto it = olympiadFormats().cbegin(); it != olympiadFormats().cend(); ++it)
        QCOMPARE(levelsOf.value(it.key()), QSet<QString>(it->levels.begin(), it->levels.end()));
    QCOMPARE(bands, (QSet<int>{0, 1, 2}));
    QVERIFY(labelAndSource && display && inlineMath && price && figures && imageOnly && discursive);
}

void TestQuestionBankSeed::enemSpread()
{
    const QuestionBank bank = QuestionBankSeed::build();
    QVERIFY(bank.enem.size() >= 150);
    QHash<QString, int> perArea;
    QSet<QString> languages;
    bool figureInContext = false, extraFile = false;
    for (const SeedEnemQuestion &e : bank.enem) {
        ++perArea[e.discipline];
        if (!e.language.isEmpty())
            languages << e.language;
        figureInContext = figureInContext || e.context.contains(QLatin1String(QuestionBankSeed::kFigureScheme));
        extraFile = extraFile || !e.files.isEmpty();
    }
    for (const char *area : {"ciencias-humanas", "ciencias-natureza", "linguagens", "matematica"})
        QVERIFY2(perArea.value(QLatin1String(area)) >= 30, area);
    QCOMPARE(languages, (QSet<QString>{"ingles", "espanhol"}));
    QVERIFY(figureInContext && extraFile);
}

void TestQuestionBankSeed::everyFigureIsServedAndDecodes()
{
    LocalBackend backend;
    QVERIFY2(backend.start(), qPrintable(backend.errorString()));
    QNetworkAccessManager net;
    const QStringList names = QuestionBankSeed::figureNames();
    QVERIFY(names.size() >= 10);
    for (const QString &name : names) {
        int status = 0;
        const QByteArray bytes = get(net, QUrl(backend.figuresUrl().toString() + QLatin1Char('/') + name), &status);
        QCOMPARE(status, 200);
        QVERIFY2(!QImage::fromData(bytes).isNull(), qPrintable(name));
    }
}

void TestQuestionBankSeed::storedRowsFollowANewPort()
{
    QTemporaryDir dir;
    LocalBackendOptions options;
    options.dataFile = dir.filePath(QStringLiteral("bank.sqlite3"));
    QNetworkAccessManager net;
    for (int run = 0; run < 2; ++run) {
        LocalBackend backend(options);
        QVERIFY2(backend.start(), qPrintable(backend.errorString()));
        const QString id = QuestionBankSeed::uuidFor(QStringLiteral("showcase/altura-hipotenusa"));
        QNetworkRequest request(QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/rpc/get_question_by_id")));
        request.setRawHeader("apikey", backend.publishableKey().toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = net.post(request, toJsonBytes(Json{{"p_id", id}}));
        QVERIFY(kelvra::test::waitUntil([reply] { return reply->isFinished(); }, 5000));
        const Json row = parseJson(reply->readAll()).value_or(Json());
        reply->deleteLater();
        const QString url = readString(row.at("question_assets").at(0), "asset_url");
        QCOMPARE(url, backend.figuresUrl().toString() + QStringLiteral("/tri-retangulo.png"));
    }
}

KELVRA_TEST_CLASS(TestQuestionBankSeed)
#include "tst_question_bank_seed.moc"
