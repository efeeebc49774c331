// The generated bank: the same every time, spread over what the views must show, and
// every figure it names served by the backend and readable as an image.

#include "local_backend/local_backend.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/json/json.h"
#include "support/multi_test.h"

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

void TestQuestionBankSeed::olympiadSpread()
{
    const QuestionBank bank = QuestionBankSeed::build();
    QVERIFY(bank.questions.size() >= 280);
    QSet<QString> olympiads, levels, alternativeCounts;
    QSet<int> years, stages, bands;
    bool labelAndSource = false, display = false, inlineMath = false, price = false, figures = false, imageOnly = false;
    bool discursiveWithSolution = false, discursiveWithout = false;
    for (const SeedQuestion &q : bank.questions) {
        olympiads << q.olympiadSlug;
        years << q.year;
        levels << q.level;
        stages << q.stage;
        bands << (q.difficulty <= 3 ? 0 : q.difficulty <= 6 ? 1 : 2);
        if (q.questionType == QLatin1String("discursive")) {
            QVERIFY(q.alternatives.isEmpty());
            (q.solution.isEmpty() ? discursiveWithout : discursiveWithSolution) = true;
            continue;
        }
        QVERIFY2(q.alternatives.size() >= 4 && q.alternatives.size() <= 8, qPrintable(q.statement));
        alternativeCounts << QString::number(q.alternatives.size());
        int right = 0;
        QSet<QString> texts;
        for (const SeedAlternative &a : q.alternatives) {
            right += a.id == q.correctAlternativeId;
            texts << a.text + a.imageFile;
        }
        QCOMPARE(right, 1);
        QCOMPARE(texts.size(), q.alternatives.size());
        QVERIFY2(!q.statement.contains(QRegularExpression(QStringLiteral("\\{[a-z0-9]+\\}"))), qPrintable(q.statement));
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
    QVERIFY(olympiads.size() >= 6);
    for (int y = 2015; y <= 2024; ++y)
        QVERIFY2(years.contains(y), qPrintable(QString::number(y)));
    QCOMPARE(levels, (QSet<QString>{"0", "1", "2", "3", "4"}));
    QCOMPARE(stages, (QSet<int>{1, 2, 3}));
    QCOMPARE(bands, (QSet<int>{0, 1, 2}));
    QVERIFY(alternativeCounts.contains("4") && alternativeCounts.contains("8"));
    QVERIFY(labelAndSource && display && inlineMath && price && figures && imageOnly);
    QVERIFY(discursiveWithSolution && discursiveWithout);
}

void TestQuestionBankSeed::enemSpread()
{
    const QuestionBank bank = QuestionBankSeed::build();
    QVERIFY(bank.enem.size() >= 190);
    QSet<QString> areas, languages;
    bool tagged = false, figureInContext = false, extraFile = false;
    for (const SeedEnemQuestion &e : bank.enem) {
        areas << e.discipline;
        if (!e.language.isEmpty())
            languages << e.language;
        tagged = tagged || !e.tags.isEmpty();
        figureInContext = figureInContext || e.context.contains(QLatin1String(QuestionBankSeed::kFigureScheme));
        extraFile = extraFile || !e.files.isEmpty();
        QCOMPARE(e.alternatives.size(), 5);
        QVERIFY(QStringList({"A", "B", "C", "D", "E"}).contains(e.correctLetter));
        QString all = e.context + e.introduction;
        for (const SeedEnemAlternative &a : e.alternatives)
            all += a.text;
        QVERIFY2(!hasFormula(all), qPrintable(all));
    }
    QCOMPARE(areas, (QSet<QString>{"ciencias-humanas", "ciencias-natureza", "linguagens", "matematica"}));
    QCOMPARE(languages, (QSet<QString>{"ingles", "espanhol"}));
    QVERIFY(tagged && figureInContext && extraFile);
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
