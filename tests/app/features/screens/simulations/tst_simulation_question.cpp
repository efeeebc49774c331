// Simulation questions as the room-questions reply and the question cache carry them:
// the reading rules (defaults, numbers sent as reals, ids of any type, the source keys,
// a key of the wrong kind failing the record), the cache form's round trip, the figure
// addresses to prefetch, the printed letters, and the bank record the exam shows.

#include "features/screens/simulations/adapters/simulation_question_adapter.h"
#include "core/models/simulation_parse_error.h"
#include "core/models/simulation_question.h"
#include "platform/async/clock.h"
#include "simulation_test_support.h"
#include "support/multi_test.h"

#include <QSet>
#include <QTest>

using namespace kelvra;
using test::simJson;

namespace {

// Fixed instant the adapter tests expect as creation time. It is given in UTC, so the expected
// value does not depend on the machine's time zone.
const QDateTime kQuestionNow(QDate(2026, 5, 4), QTime(14, 0), Qt::UTC);

// An ENEM item with something in every field.
const char *enemItem()
{
    // One raw literal per line: moc misreads "//" inside a raw literal that spans lines.
    return R"({)"
           R"(  "id": 9001, "order": 3, "statement": "Leia o texto. ![Mapa](https://cdn.kelvra.com.br/enem/mapa.png) Responda.",)"
           R"(  "year": 2023, "level": 0, "stage": 0, "question_type": "Objetiva", "difficulty": 7,)"
           R"(  "olympiad_id": "", "simulation_type": "enem", "question_source": "olympiad",)"
           R"(  "discipline": "ciencias-humanas", "language": null,)"
           R"(  "files": ["https://cdn.kelvra.com.br/enem/9001-a.png", "", "figuras/local.png"],)"
           R"(  "alternatives": [)"
           R"(    {"id": "9001-A", "text": "Primeira", "image_url": null, "order_index": 0},)"
           R"(    {"id": "9001-B", "text": "Com figura ![](https://cdn.kelvra.com.br/enem/alt-b.png) ao lado",)"
           R"(     "image_url": "https://cdn.kelvra.com.br/enem/b.png", "order_index": 1})"
           R"(  ],)"
           R"(  "assets": [)"
           R"(    {"url": "https://cdn.kelvra.com.br/enem/extra.png", "type": "image", "order_index": 0},)"
           R"(    {"url": "https://cdn.kelvra.com.br/enem/aula.mp4", "type": "video", "order_index": 1})"
           R"(  ])"
           R"(})";
}

// Flattens a question to one line, so a table row can state the whole expected reading as text.
// Absent optionals print as "-", while an empty text prints as nothing, as in "olympiad= ". Lists
// appear only as counts and the statement is left out, so a test that cares about their content
// has to compare them itself.
QString describeQuestion(const SimulationQuestion &q)
{
    // Each single arg() fills the lowest marker still open, so the calls must follow the marker
    // numbers. The four-text call fills %8 to %11 in one pass, and the three sizes then take %12
    // to %14.
    return QStringLiteral("id=%1 order=%2 year=%3 level=%4 stage=%5 type=%6 difficulty=%7 olympiad=%8 source=%9 "
                          "discipline=%10 language=%11 files=%12 alternatives=%13 assets=%14")
        .arg(q.id)
        .arg(q.order)
        .arg(q.year)
        .arg(q.level)
        .arg(q.stage)
        .arg(q.questionType)
        .arg(q.difficulty)
        .arg(q.olympiadId, q.source, q.discipline.value_or(QStringLiteral("-")), q.language.value_or(QStringLiteral("-")))
        .arg(q.files.size())
        .arg(q.alternatives.size())
        .arg(q.assets.size());
}

} // namespace

// Qt Test calls each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. A row's column names and types must match the QFETCH lines of its partner. init and
// cleanup run around each row, not just around each slot.
class TestSimulationQuestion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new clock per row starts at kQuestionNow again, so time advanced by one test does not
    // reach the next.
    void init() { m_clock = std::make_unique<ScopedFixedClock>(kQuestionNow); }
    void cleanup() { m_clock.reset(); }
    void reading_data();
    void reading();
    void alternativeAndAssetReading_data();
    void alternativeAndAssetReading();
    void cacheFormRoundTripsEveryField();
    void imageUrls_data();
    void imageUrls();
    void letter_data();
    void letter();
    void equalityIsByIdOnly();
    void adapterFillsTheBankRecord();
    void adapterNamesTheEnemArea_data();
    void adapterNamesTheEnemArea();
    void adapterOfAMinimalItemAndTypes_data();
    void adapterOfAMinimalItemAndTypes();
    void adapterIsPureApartFromTheCreationTime();

private:
    // Held by pointer so that cleanup can end the clock's life between rows while a test can still
    // advance it.
    std::unique_ptr<ScopedFixedClock> m_clock;
};

void TestSimulationQuestion::reading_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected"); // describeQuestion, or "fails"
    // Reading of a record that gives only its id: difficulty falls back to 5, the type to
    // "objetiva" and the source to "olympiad". Rows below copy this text before calling replace,
    // because replace changes the string in place.
    const QString defaults = QStringLiteral("id=q1 order=0 year=0 level=0 stage=0 type=objetiva difficulty=5 olympiad= "
                                            "source=olympiad discipline=- language=- files=0 alternatives=0 assets=0");
    QTest::newRow("only id and statement") << R"({"id":"q1","statement":"Enunciado"})" << defaults;
    // Null is treated like a missing key for numbers, texts and lists alike. The statement is
    // missing here too, and that does not fail the record.
    QTest::newRow("nulls are absent") << R"({"id":"q1","order":null,"difficulty":null,"files":null,"alternatives":null,
                                            "question_type":null,"discipline":null})" << defaults;
    // Reals are cut toward zero, not rounded or floored: 3.9 gives 3, 8.5 gives 8, and -2.7 gives
    // -2 where flooring would give -3.
    QTest::newRow("numbers sent as reals") << R"({"id":"q1","order":3.9,"year":2019.0,"level":-2.7,"difficulty":8.5})"
                                           << "id=q1 order=3 year=2019 level=-2 stage=0 type=objetiva difficulty=8 "
                                              "olympiad= source=olympiad discipline=- language=- files=0 "
                                              "alternatives=0 assets=0";
    // The id is the one text that may arrive as a number; 42 becomes the text "42". Other texts
    // sent as numbers fail, as the rows further down show.
    QTest::newRow("id sent as a number") << R"({"id":42})" << QString(defaults).replace("id=q1", "id=42");
    // A missing id reads as an empty text and does not fail the record.
    QTest::newRow("no id at all") << R"({})" << QString(defaults).replace("id=q1", "id=");
    QTest::newRow("simulation_type before question_source")
        << R"({"id":"q1","simulation_type":"enem","question_source":"olympiad"})"
        << QString(defaults).replace("source=olympiad", "source=enem");
    // Null does not count as a given source, so reading moves on to the next key instead of
    // stopping at the default.
    QTest::newRow("question_source when simulation_type is null")
        << R"({"id":"q1","simulation_type":null,"question_source":"enem"})"
        << QString(defaults).replace("source=olympiad", "source=enem");
    // The 7 would be a wrong kind if it were read. Once simulation_type has given a value the
    // second key is not looked at, so the record still passes.
    QTest::newRow("question_source is not read past simulation_type")
        << R"({"id":"q1","simulation_type":"enem","question_source":7})"
        << QString(defaults).replace("source=olympiad", "source=enem");
    // The counts take the lists as sent: files=3 includes the empty entry and the relative path,
    // and assets=2 includes the video. The type also keeps its capital letter at this stage; the
    // adapter is what normalizes it.
    QTest::newRow("ENEM item") << enemItem()
                               << "id=9001 order=3 year=2023 level=0 stage=0 type=Objetiva difficulty=7 olympiad= "
                                  "source=enem discipline=ciencias-humanas language=- files=3 alternatives=2 assets=2";
    // The failing rows from here on are well-formed JSON, so what they exercise is the kind check
    // in fromJson and not a syntax error.
    QTest::newRow("not an object") << R"(["q1"])" << "fails";
    QTest::newRow("statement as a number") << R"({"id":"q1","statement":5})" << "fails";
    // A number inside quotes is not converted, although the opposite case, a numeric id, is
    // accepted.
    QTest::newRow("order as text") << R"({"id":"q1","order":"3"})" << "fails";
    QTest::newRow("year as a boolean") << R"({"id":"q1","year":true})" << "fails";
    QTest::newRow("difficulty as text") << R"({"id":"q1","difficulty":"5"})" << "fails";
    QTest::newRow("question_type as a number") << R"({"id":"q1","question_type":1})" << "fails";
    QTest::newRow("olympiad_id as a number") << R"({"id":"q1","olympiad_id":3})" << "fails";
    QTest::newRow("simulation_type as a number") << R"({"id":"q1","simulation_type":1})" << "fails";
    QTest::newRow("question_source as a list") << R"({"id":"q1","question_source":["enem"]})" << "fails";
    QTest::newRow("discipline as a number") << R"({"id":"q1","discipline":3})" << "fails";
    QTest::newRow("language as a boolean") << R"({"id":"q1","language":false})" << "fails";
    QTest::newRow("files as text") << R"({"id":"q1","files":"a.png"})" << "fails";
    // One bad entry fails the whole record; it is not skipped to keep "a.png".
    QTest::newRow("a file that is no text") << R"({"id":"q1","files":["a.png",1]})" << "fails";
    QTest::newRow("alternatives as an object") << R"({"id":"q1","alternatives":{"id":"A"}})" << "fails";
    QTest::newRow("an alternative that is no object") << R"({"id":"q1","alternatives":["A"]})" << "fails";
    // The failure of a nested alternative or asset passes up through the question's fromJson, so a
    // question is read whole or not at all.
    QTest::newRow("an alternative's text as a number") << R"({"id":"q1","alternatives":[{"id":"A","text":3}]})" << "fails";
    QTest::newRow("an asset's position as text") << R"({"id":"q1","assets":[{"url":"u","order_index":"0"}]})" << "fails";
}

void TestSimulationQuestion::reading()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    try {
        // A row marked "fails" that reads without an exception is caught here, since its
        // description can never equal "fails".
        QCOMPARE(describeQuestion(SimulationQuestion::fromJson(parseJson(item).value())), expected);
    } catch (const SimulationParseError &e) {
        if (expected != QLatin1String("fails"))
            QFAIL(qPrintable(e.message()));
    }
}

void TestSimulationQuestion::alternativeAndAssetReading_data()
{
    QTest::addColumn<QString>("alternative");
    QTest::addColumn<QString>("expected"); // id|text|image|index, or "fails"
    // An alternative without an id is accepted and gets an empty one, and its position falls back
    // to 0.
    QTest::newRow("defaults") << R"({})" << "|-|-|0";
    QTest::newRow("numeric id") << R"({"id":7,"order_index":2})" << "7|-|-|2";
    // 3.99 gives 3, the same cut toward zero as for the question's own numbers.
    QTest::newRow("real position truncates") << R"({"id":"x","order_index":3.99,"text":"t","image_url":"i"})"
                                             << "x|t|i|3";
    QTest::newRow("image as a number fails") << R"({"id":"x","image_url":1})" << "fails";
    QTest::newRow("position as a boolean fails") << R"({"id":"x","order_index":false})" << "fails";
}

void TestSimulationQuestion::alternativeAndAssetReading()
{
    QFETCH(QString, alternative);
    QFETCH(QString, expected);
    try {
        const auto a = SimulationAlternative::fromJson(parseJson(alternative).value());
        // The three texts fill %1 to %3 in one pass, and the position then takes %4.
        QCOMPARE(QStringLiteral("%1|%2|%3|%4")
                     .arg(a.id, a.text.value_or(QStringLiteral("-")), a.imageUrl.value_or(QStringLiteral("-")))
                     .arg(a.orderIndex),
                 expected);
    } catch (const SimulationParseError &) {
        // An exception passes only in a row that expects one; in any other row this comparison
        // reports the expected text.
        QCOMPARE(QStringLiteral("fails"), expected);
    }
    // An asset's defaults, and its kind checks.
    const auto asset = SimulationAsset::fromJson(simJson(R"({"order_index": 1.5})"));
    // These asset checks use no column, so they simply repeat for each row. A missing address
    // reads as an empty text, and a missing type as "image", which is why such an asset is later
    // prefetched.
    QCOMPARE(asset.url, QString());
    QCOMPARE(asset.type, QStringLiteral("image"));
    // 1.5 is cut to 1.
    QCOMPARE(asset.orderIndex, 1);
    QVERIFY_THROWS_EXCEPTION(SimulationParseError, SimulationAsset::fromJson(simJson(R"({"type": 2})")));
}

// Reads the full item, writes it, reads that back and writes it again. Checking the stored form
// first pins the key names, which a round trip alone would not notice if reader and writer changed
// together.
void TestSimulationQuestion::cacheFormRoundTripsEveryField()
{
    const SimulationQuestion original = SimulationQuestion::fromJson(simJson(enemItem()));
    const Json stored = original.toJson();
    // The source goes under question_source alone; absent texts are written as null.
    QVERIFY(!stored.contains("simulation_type"));
    // The item was read from simulation_type "enem" although its question_source said "olympiad".
    // The stored key must therefore carry the value that was read, or the question would come back
    // from the cache with another source.
    QCOMPARE(stored.at("question_source").get<QString>(), QStringLiteral("enem"));
    QVERIFY(stored.at("language").is_null());
    QCOMPARE(toJsonText(stored.at("alternatives").at(0)),
             test::simJsonText(R"({"id":"9001-A","text":"Primeira","image_url":null,"order_index":0})"));
    const QString video =
        test::simJsonText(R"({"url":"https://cdn.kelvra.com.br/enem/aula.mp4","type":"video","order_index":1})");
    // The asset's type has to survive storage, because imageUrls uses it to leave videos out.
    QCOMPARE(toJsonText(stored.at("assets").at(1)), video);

    const SimulationQuestion back = SimulationQuestion::fromJson(stored);
    // Question equality looks at the id alone, so comparing back with original directly would
    // prove very little. The description covers the single values and the list sizes, and the
    // lines after it cover the statement and the list contents.
    QCOMPARE(describeQuestion(back), describeQuestion(original));
    QCOMPARE(back.statement, original.statement);
    QCOMPARE(back.files, original.files);
    QCOMPARE(back.alternatives, original.alternatives);
    QCOMPARE(back.assets, original.assets);
    // The second writing must equal the first, so a question can pass through the cache repeatedly
    // without drifting.
    QCOMPARE(toJsonText(back.toJson()), toJsonText(stored));
}

void TestSimulationQuestion::imageUrls_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("urls");
    // The angle brackets are stripped from the address, and the relative target is dropped because
    // it has no web address to fetch.
    QTest::newRow("angle-bracketed absolute and a relative target")
        << R"({"statement":"Veja ![a](<https://x.com/a.png>) e ![b](figuras/b.png)."})"
        << QStringList{QStringLiteral("https://x.com/a.png")};
    // Only the address is kept, without the leading blanks or the quoted title. Plain http is
    // accepted as well as https.
    QTest::newRow("blanks before the target, a title after it")
        << R"({"statement":"![fig](   http://x.com/b.png \"Título\") fim"})" << QStringList{QStringLiteral("http://x.com/b.png")};
    QTest::newRow("a link without the image mark is no image")
        << R"({"statement":"[texto](https://x.com/c.png) e (https://x.com/d.png) fim"})" << QStringList{};
    // Inside the raw literal \n is a JSON escape, so the statement that gets searched holds real
    // line breaks.
    QTest::newRow("images across lines")
        << R"({"statement":"![um](https://x.com/1.png)\n\n![dois](https://x.com/2.png) fim"})"
        << QStringList{QStringLiteral("https://x.com/1.png"), QStringLiteral("https://x.com/2.png")};
    // Five mentions shrink to three addresses. The statement gives same.png, the files add f.png
    // and repeat same.png, and the assets repeat f.png and add asset.png. Each address stays where
    // it was first met.
    QTest::newRow("repeats keep their first place")
        << R"({"statement":"![a](https://x.com/same.png) fim","files":["https://x.com/f.png","https://x.com/same.png"],)"
           R"("assets":[{"url":"https://x.com/f.png","type":"image"},{"url":"https://x.com/asset.png","type":"image"}]})"
        << QStringList{QStringLiteral("https://x.com/same.png"), QStringLiteral("https://x.com/f.png"),
                       QStringLiteral("https://x.com/asset.png")};
    // The type is compared exactly, so "Image" with a capital is left out along with the video.
    // The last asset names no type and counts as an image by default.
    QTest::newRow("assets of another kind are not prefetched")
        << R"({"assets":[{"url":"https://x.com/v.mp4","type":"video"},{"url":"https://x.com/i.png","type":"Image"},)"
           R"({"url":"https://x.com/d.png"}]})"
        << QStringList{QStringLiteral("https://x.com/d.png")};
    // Shows the full order: statement, files, assets, then alternatives. Within an alternative its
    // image_url (b.png) comes before figures in its text (alt-b.png). The empty file, the local
    // path and the video drop out.
    QTest::newRow("the ENEM item in order")
        << enemItem()
        << QStringList{QStringLiteral("https://cdn.kelvra.com.br/enem/mapa.png"),
                       QStringLiteral("https://cdn.kelvra.com.br/enem/9001-a.png"),
                       QStringLiteral("https://cdn.kelvra.com.br/enem/extra.png"),
                       QStringLiteral("https://cdn.kelvra.com.br/enem/b.png"),
                       QStringLiteral("https://cdn.kelvra.com.br/enem/alt-b.png")};
    // An empty address and an ftp one are skipped like a relative path.
    QTest::newRow("nothing but local files")
        << R"({"files":["figuras/1.png"],"alternatives":[{"image_url":""},{"image_url":"ftp://x/a.png"}]})"
        << QStringList{};
}

void TestSimulationQuestion::imageUrls()
{
    QFETCH(QString, item);
    QFETCH(QStringList, urls);
    // Lists are compared element by element, so the order of the addresses is checked too, not
    // only which ones are present.
    QCOMPARE(SimulationQuestion::fromJson(parseJson(item).value()).imageUrls(), urls);
}

void TestSimulationQuestion::letter_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("orderIndex");
    QTest::addColumn<QString>("letter");
    // Position 0 alone would print A; the id "C" overrides it.
    QTest::newRow("letter id wins over the position") << "C" << qint64(0) << "C";
    QTest::newRow("E is a letter id") << "E" << qint64(4) << "E";
    // Positions count from zero, so 2 is the third letter.
    QTest::newRow("lower case goes by the position") << "c" << qint64(2) << "C";
    // Only A to E count as letter ids. "F" is treated as opaque, and position 1 gives B.
    QTest::newRow("F is no letter id") << "F" << qint64(1) << "B";
    QTest::newRow("opaque id, first") << "9001-A" << qint64(0) << "A";
    QTest::newRow("opaque id, fifth") << "uuid" << qint64(4) << "E";
    // Letters cover positions 0 to 4. Outside them the position plus one is printed, so 7 gives
    // "8".
    QTest::newRow("past E prints the number") << "uuid" << qint64(7) << "8";
    QTest::newRow("sixth") << "uuid" << qint64(5) << "6";
    // The same sum applies below the range: -1 + 1 prints "0", with no error.
    QTest::newRow("below the first") << "uuid" << qint64(-1) << "0";
    // The id must be a single letter; "AB" falls back to position 3, which is D.
    QTest::newRow("two letters") << "AB" << qint64(3) << "D";
}

void TestSimulationQuestion::letter()
{
    QFETCH(QString, id);
    QFETCH(qint64, orderIndex);
    QFETCH(QString, letter);
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. The two empty optionals are the text and the image, which these rows leave unset.
    QCOMPARE((SimulationAlternative{id, std::nullopt, std::nullopt, orderIndex}.letter()), letter);
}

void TestSimulationQuestion::equalityIsByIdOnly()
{
    const auto a = SimulationQuestion::fromJson(simJson(R"({"id":"q1","order":1,"statement":"um"})"));
    const auto b = SimulationQuestion::fromJson(simJson(R"({"id":"q1","order":9,"statement":"outro","year":2020})"));
    const auto c = SimulationQuestion::fromJson(simJson(R"({"id":"q2","order":1,"statement":"um"})"));
    // Equal in spite of a different order, statement and year.
    QCOMPARE(a, b);
    QVERIFY(!(a == c));
    // The set needs the hash to agree with equality: a and b must hash alike to fall together,
    // leaving one entry for q1 and one for q2. A hash that took in other fields could let both
    // stay.
    QCOMPARE(QSet<SimulationQuestion>({a, b, c}).size(), 2);
}

void TestSimulationQuestion::adapterFillsTheBankRecord()
{
    const QuestionModel m = SimulationQuestionAdapter::toQuestionModel(SimulationQuestion::fromJson(simJson(enemItem())));
    QCOMPARE(m.id, QStringLiteral("9001"));
    QCOMPARE(m.year, 2023);
    // The bank record holds the level as text, and a level of 0 is still written as "0", not
    // treated as absent.
    QCOMPARE(m.level, QStringLiteral("0"));
    // The item's "Objetiva" becomes the bank's own word for the type.
    QCOMPARE(m.questionType, QStringLiteral("objective"));
    QCOMPARE(m.difficulty, 7);
    QCOMPARE(m.questionNumber, std::optional<qint64>(3));
    QCOMPARE(m.createdAt, kQuestionNow);
    // The area's display name goes where an olympiad's name would go, and "ENEM" takes the place
    // of the short name.
    QCOMPARE(m.olympiadName, std::optional<QString>(QStringLiteral("Ciências Humanas")));
    QCOMPARE(m.olympiadShortName, std::optional<QString>(QStringLiteral("ENEM")));
    QVERIFY(m.markdownContent);
    QVERIFY(!m.isReview && m.tags.isEmpty() && m.myAttemptCount == 0);
    // Fields the simulation item has no value for stay unset instead of getting made-up defaults.
    QVERIFY(!m.subjectId && !m.examName && !m.modality && !m.customTerm && !m.subjectName && !m.priorityRank
            && !m.myLastIsCorrect && !m.myLastAnsweredAt);

    QCOMPARE(m.alternatives.size(), 2);
    const AlternativeModel &b = m.alternatives.at(1);
    QCOMPARE(b.id, QStringLiteral("9001-B"));
    QCOMPARE(b.imageUrl, std::optional<QString>(QStringLiteral("https://cdn.kelvra.com.br/enem/b.png")));
    QCOMPARE(b.orderIndex, 1);
    // An alternative leaves its question id unset, whereas the assets below carry theirs.
    QVERIFY(!b.questionId);

    // Every asset (the video too), then every file unfiltered, numbered after the assets.
    QStringList assets;
    // The three texts are filled in one call and the position after them, giving one comparable
    // line per asset.
    for (const QuestionAssetModel &a : m.questionAssets)
        assets << QStringLiteral("%1 %2 %3 %4").arg(a.id, a.questionId, a.assetUrl).arg(a.orderIndex);
    // File ids count from 0 by themselves, but their positions go on after the assets: with 2
    // assets, file 2 gets 2 + 2 = 4. The empty file keeps its place, so its line has two blanks
    // where the address would be.
    QCOMPARE(assets, (QStringList{
                         "9001_0 9001 https://cdn.kelvra.com.br/enem/extra.png 0",
                         "9001_1 9001 https://cdn.kelvra.com.br/enem/aula.mp4 1",
                         "9001_file_0 9001 https://cdn.kelvra.com.br/enem/9001-a.png 2",
                         "9001_file_1 9001  3",
                         "9001_file_2 9001 figuras/local.png 4",
                     }));
}

void TestSimulationQuestion::adapterNamesTheEnemArea_data()
{
    QTest::addColumn<QString>("discipline");
    QTest::addColumn<QString>("name");
    QTest::newRow("humanas") << "ciencias-humanas" << "Ciências Humanas";
    QTest::newRow("natureza") << "ciencias-natureza" << "Ciências da Natureza";
    QTest::newRow("linguagens") << "linguagens" << "Linguagens";
    QTest::newRow("matematica") << "matematica" << "Matemática";
    QTest::newRow("any other text as it is") << "redacao" << "redacao";
    // A null text stands for a missing key here, which differs from an empty text.
    QTest::newRow("absent stays absent") << QString() << QString();
}

void TestSimulationQuestion::adapterNamesTheEnemArea()
{
    QFETCH(QString, discipline);
    QFETCH(QString, name);
    Json item = simJson(R"({"id":"e1","simulation_type":"enem"})");
    // The key is added only for a non-null text, so the last row reads an item that has no
    // discipline at all.
    if (!discipline.isNull())
        item["discipline"] = discipline;
    const QuestionModel m = SimulationQuestionAdapter::toQuestionModel(SimulationQuestion::fromJson(item));
    QCOMPARE(m.olympiadName, name.isNull() ? std::nullopt : std::optional<QString>(name));
    // The short name comes from the source alone, so it is set even when no discipline was given.
    QCOMPARE(m.olympiadShortName, std::optional<QString>(QStringLiteral("ENEM")));
}

void TestSimulationQuestion::adapterOfAMinimalItemAndTypes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("number"); // 0: none
    QTest::newRow("only id and statement") << R"({"id":"q1","statement":"s"})" << "objective" << qint64(0);
    // Only a positive order becomes a question number. Both -2 and the default 0 leave it unset.
    QTest::newRow("negative order has no number") << R"({"id":"q1","order":-2})" << "objective" << qint64(0);
    QTest::newRow("first question") << R"({"id":"q1","order":1})" << "objective" << qint64(1);
    // Blanks around the type and its letter case are ignored before it is matched.
    QTest::newRow("Dissertativa with blanks") << R"({"id":"q1","question_type":"  Dissertativa "})" << "discursive"
                                              << qint64(0);
    QTest::newRow("discursive") << R"({"id":"q1","question_type":"discursive"})" << "discursive" << qint64(0);
    QTest::newRow("objective") << R"({"id":"q1","question_type":"objective"})" << "objective" << qint64(0);
    // A type that is not recognized, or is empty, becomes "objective" and raises no error.
    QTest::newRow("unknown type") << R"({"id":"q1","question_type":"aberta"})" << "objective" << qint64(0);
    QTest::newRow("empty type") << R"({"id":"q1","question_type":""})" << "objective" << qint64(0);
}

void TestSimulationQuestion::adapterOfAMinimalItemAndTypes()
{
    QFETCH(QString, item);
    QFETCH(QString, type);
    QFETCH(qint64, number);
    const QuestionModel m = SimulationQuestionAdapter::toQuestionModel(SimulationQuestion::fromJson(parseJson(item).value()));
    QCOMPARE(m.questionType, type);
    // The column cannot hold an optional, so 0 stands for an unset number; that is unambiguous
    // because 0 is never a valid one.
    QCOMPARE(m.questionNumber, number ? std::optional<qint64>(number) : std::nullopt);
    // None of these items gives a level, so the default 0 reaches the record as "0".
    QCOMPARE(m.level, std::optional<QString>(QStringLiteral("0")));
    // An olympiad question carries no area names and is not Markdown.
    QVERIFY(!m.olympiadName && !m.olympiadShortName && !m.markdownContent);
    // Missing lists give empty ones in the record.
    QVERIFY(m.alternatives.isEmpty() && m.questionAssets.isEmpty());
}

void TestSimulationQuestion::adapterIsPureApartFromTheCreationTime()
{
    const SimulationQuestion q = SimulationQuestion::fromJson(simJson(enemItem()));
    const QuestionModel first = SimulationQuestionAdapter::toQuestionModel(q);
    // Moves the fixed clock between two conversions of the same question, so any difference
    // between the records can come only from the time.
    m_clock->advance(std::chrono::seconds(90));
    QuestionModel second = SimulationQuestionAdapter::toQuestionModel(q);
    QCOMPARE(second.createdAt, kQuestionNow.addSecs(90));
    // Record equality includes the creation time, unlike question equality, which stops at the id.
    QVERIFY(!(second == first));
    second.createdAt = first.createdAt;
    // With the time copied over, the records must match in full, which shows that nothing else
    // varies from call to call.
    QCOMPARE(second, first);
}

// The class is declared in a source file, so the moc output included after this line is needed to
// supply the meta-object through which Qt Test finds the slots.
KELVRA_TEST_CLASS(TestSimulationQuestion)
#include "tst_simulation_question.moc"
