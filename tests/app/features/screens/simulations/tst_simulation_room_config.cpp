// The configuration of a new simulation: what create_room receives for each kind of
// configuration (key order included), the titles and summaries the screen shows, its
// validity, copyWith's clear flags, and the official exam and mode values.

#include "features/screens/simulations/models/official_exam.h"
#include "core/app/bank_claims.h"
#include "core/models/simulation_parse_error.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "simulation_test_support.h"
#include "support/multi_test.h"

#include <QTest>
#include <vector>

using namespace kelvra;
using test::simJson;
using test::simJsonText;

namespace {

using Changes = SimulationRoomConfig::Changes;

// Derives configurations with copyWith() from two small factories and compares what they produce
// with literal text. The main table, configCases(), is shared by its data slot and its test, which
// pass an index between them; the other tables carry plain values that the test slot turns into a
// configuration or an exam. Official exams enter through exam() and are also checked on their own
// for reading, sending and equality. The tests share no configuration that changes, and the bank's
// claim is switched inside one test only, by a scoped object.
const QString kHumanas = QStringLiteral("ciencias-humanas");
const QString kNatureza = QStringLiteral("ciencias-natureza");
const QString kLinguagens = QStringLiteral("linguagens");
const QString kMatematica = QStringLiteral("matematica");

// An olympiad configuration with id and name set. The id goes to create_room, while the name only
// shows in titles and summaries. Rows that change nothing else rely on the defaults: 10 questions,
// 1800 s, level 0, stage 0 and, for a room, 10 members. The designated names given to copyWith()
// must follow the order in which Changes declares its fields, or the code does not compile.
SimulationRoomConfig obmep(bool solo)
{
    return SimulationRoomConfig(SimulationType::olympiad, solo)
        .copyWith({.olympiadId = QStringLiteral("obmep"), .olympiadName = QStringLiteral("OBMEP")});
}

// An ENEM configuration with no areas chosen. It starts at 19800 s (5h 30min) rather than the 1800
// s of an olympiad, so rows that leave the duration out expect that length.
SimulationRoomConfig enem(bool solo)
{
    return SimulationRoomConfig(SimulationType::enem, solo);
}

// An exam with a fixed length of 19800 s and official time. ENEM exams pass level 0, stage 0 and a
// day; olympiad exams pass a level and a stage and no day. Putting an exam into a configuration
// does not copy its size: the room for two below holds an exam of 90 questions and 19800 s, yet
// sends 10 questions and 1800 s.
OfficialExam exam(qint64 year, qint64 level, qint64 stage, std::optional<qint64> day, qint64 count = 90)
{
    return OfficialExam{year, level, stage, day, count, 19800, true};
}

// One configuration and its three expected forms. The JSON may break over several lines because it
// goes through simJsonText() before the comparison. The title is the automatic one even where the
// configuration has a typed title: the room named "Treino da turma" sends that name but still
// expects "OBMEP · 10 questões · 30min" here.
struct ConfigCase {
    const char *name;
    SimulationRoomConfig config;
    const char *rpc;
    const char *title;
    const char *summary;
};

// Builds the table on the first call and returns the same one afterwards, so an index taken in
// configurations_data() means the same case in configurations(). The texts are UTF-8 and have to
// be read as such, because the titles hold accents and middle dots.
const std::vector<ConfigCase> &configCases()
{
    // Rules the rows pin down: a solo run sends max_members 1 and leaves out progress, shuffling,
    // colour, icon and message, even when they are set. Lightning and official send no order, and
    // official rooms no shuffling either. An olympiad sends level and stage even at 0, but a year
    // only when set. A language goes out only if Linguagens is among the chosen areas, so both the
    // duel on Matemática and the weekly run with no area drop it. Titles and messages are trimmed,
    // and a blank message is left out.
    static const std::vector<ConfigCase> cases{
        {"solo olympiad, classic, every filter",
         obmep(true).copyWith({.level = 3, .stage = 4, .questionCount = 15, .durationSeconds = 2700, .year = 2019}),
         R"({"simulation_type":"olympiad","title":"OBMEP · 15 questões · 45min","question_count":15,
             "duration_seconds":2700,"max_members":1,"mode":"classic","order":"random","olympiad_id":"obmep",
             "level":3,"stage":4,"year":2019})",
         "OBMEP · 15 questões · 45min", "OBMEP · 15 questões · 45min · N3 · 4ª Fase · 2019"},
        {"olympiad room with a typed title and the room's look",
         obmep(false).copyWith({.title = QStringLiteral("  Treino da turma "), .showProgress = false,
                                .shuffleAlternatives = false, .progressive = true, .color = QStringLiteral("ocean"),
                                .icon = QStringLiteral("rocket"), .message = QStringLiteral("  Boa sorte!  ")}),
         R"({"simulation_type":"olympiad","title":"Treino da turma","question_count":10,"duration_seconds":1800,
             "max_members":10,"mode":"classic","show_progress":false,"shuffle_alternatives":false,
             "order":"progressive","color":"ocean","icon":"rocket","message":"Boa sorte!","olympiad_id":"obmep",
             "level":0,"stage":0})",
         "OBMEP · 10 questões · 30min", "OBMEP · 10 questões · 30min · até 10 pessoas"},
        {"solo lightning sends no order and nothing of a room",
         obmep(true).copyWith({.questionCount = 5, .durationSeconds = 600, .mode = SimulationMode::lightning,
                               .progressive = true, .color = QStringLiteral("ocean"), .message = QStringLiteral("oi")}),
         R"({"simulation_type":"olympiad","title":"Relâmpago · OBMEP · 10min","question_count":5,
             "duration_seconds":600,"max_members":1,"mode":"lightning","olympiad_id":"obmep","level":0,"stage":0})",
         "Relâmpago · OBMEP · 10min", "Relâmpago · OBMEP · 5 questões · 10min"},
        {"official ENEM room with a first-day exam and a language",
         enem(false).copyWith({.disciplines = QStringList{kHumanas, kLinguagens}, .language = QStringLiteral("ingles"),
                               .questionCount = 90, .maxMembers = 4, .mode = SimulationMode::official,
                               .exam = exam(2023, 0, 0, 1)}),
         R"({"simulation_type":"enem","title":"ENEM 2023 · Dia 1","question_count":90,"duration_seconds":19800,
             "max_members":4,"mode":"official","show_progress":true,
             "exam":{"year":2023,"day":1,"language":"ingles"},
             "disciplines":["ciencias-humanas","linguagens"],"language":"ingles"})",
         "ENEM 2023 · Dia 1", "Prova oficial · ENEM · 2023 · Dia 1 · 90 questões · 5h 30min · até 4 pessoas"},
        {"solo official olympiad before an exam is chosen",
         obmep(true).copyWith({.mode = SimulationMode::official}),
         R"({"simulation_type":"olympiad","title":"OBMEP · Prova oficial","question_count":10,
             "duration_seconds":1800,"max_members":1,"mode":"official","olympiad_id":"obmep","level":0,"stage":0})",
         "OBMEP · Prova oficial", "Prova oficial · OBMEP · 10 questões · 30min"},
        {"official olympiad room for two with its exam",
         obmep(false).copyWith({.level = 2, .stage = 1, .year = 2019, .maxMembers = 2,
                                .mode = SimulationMode::official, .exam = exam(2019, 2, 1, std::nullopt)}),
         R"({"simulation_type":"olympiad","title":"OBMEP 2019 · N2 · 1ª fase","question_count":10,
             "duration_seconds":1800,"max_members":2,"mode":"official","show_progress":true,
             "exam":{"year":2019,"level":2,"stage":1},"olympiad_id":"obmep","level":2,"stage":1,"year":2019})",
         "OBMEP 2019 · N2 · 1ª fase", "Prova oficial · OBMEP · 2019 · N2 · 1ª fase · 10 questões · 30min · até 2 pessoas"},
        {"ENEM duel: a language without Linguagens stays home",
         enem(false).copyWith({.disciplines = QStringList{kMatematica}, .language = QStringLiteral("espanhol"),
                               .durationSeconds = 1200, .year = 2022, .maxMembers = 2, .mode = SimulationMode::duel}),
         R"({"simulation_type":"enem","title":"Duelo · ENEM · 20min","question_count":10,"duration_seconds":1200,
             "max_members":2,"mode":"duel","show_progress":true,"shuffle_alternatives":true,"order":"random",
             "disciplines":["matematica"],"year":2022})",
         "Duelo · ENEM · 20min", "Duelo · ENEM · 10 questões · 20min · Matemática · 2022 · até 2 pessoas"},
        {"solo weekly ENEM of one question over every area",
         enem(true).copyWith({.language = QStringLiteral("ingles"), .questionCount = 1, .mode = SimulationMode::weekly}),
         R"({"simulation_type":"enem","title":"ENEM · 1 questão · 5h 30min","question_count":1,
             "duration_seconds":19800,"max_members":1,"mode":"weekly","order":"random","disciplines":[]})",
         "ENEM · 1 questão · 5h 30min", "Desafio da semana · ENEM · 1 questão · 5h 30min"},
        {"ENEM practice room: three areas, a blank note",
         enem(false).copyWith({.disciplines = QStringList{kHumanas, kNatureza, kLinguagens},
                               .language = QStringLiteral("espanhol"), .maxMembers = 6,
                               .mode = SimulationMode::practice, .icon = QStringLiteral("atom"),
                               .message = QStringLiteral("   ")}),
         R"({"simulation_type":"enem","title":"ENEM · 10 questões · 5h 30min","question_count":10,
             "duration_seconds":19800,"max_members":6,"mode":"practice","show_progress":true,
             "shuffle_alternatives":true,"order":"random","icon":"atom",
             "disciplines":["ciencias-humanas","ciencias-natureza","linguagens"],"language":"espanhol"})",
         "ENEM · 10 questões · 5h 30min", "Treino · ENEM · 10 questões · 5h 30min · 3 áreas · até 6 pessoas"},
        {"olympiad without an olympiad chosen",
         SimulationRoomConfig(SimulationType::olympiad, true).copyWith({.questionCount = 1, .durationSeconds = 600}),
         R"({"simulation_type":"olympiad","title":"Simulado · 1 questão · 10min","question_count":1,
             "duration_seconds":600,"max_members":1,"mode":"classic","order":"random","olympiad_id":null,
             "level":0,"stage":0})",
         "Simulado · 1 questão · 10min", "1 questão · 10min"},
    };
    return cases;
}

} // namespace

// Qt Test runs each _data slot before the slot it feeds, and calls that slot once per row. The
// slots build their own configurations, so they can run alone or in another order.
class TestSimulationRoomConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void configurations_data();
    void configurations();
    void modelExamOfTheWrittenBankSaysSo();
    void durationLabel_data();
    void durationLabel();
    void areaSelections_data();
    void areaSelections();
    void validity_data();
    void validity();
    void copyWithKeepsOmittedValuesAndClearFlagsWin();
    void equalityLeavesOutTheOlympiadName();
    void officialExamReading_data();
    void officialExamReading();
    void officialExamRpcForm_data();
    void officialExamRpcForm();
    void officialExamIsTheSameExamWhateverItsSize();
    void modeParse_data();
    void modeParse();
};

void TestSimulationRoomConfig::configurations_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(configCases().size()); ++i)
        QTest::newRow(configCases()[size_t(i)].name) << i;
}

void TestSimulationRoomConfig::configurations()
{
    QFETCH(int, index);
    const ConfigCase &c = configCases()[size_t(index)];
    // Comparing text makes an omitted key differ from a null one: with no olympiad chosen,
    // "olympiad_id":null has to be there, while an unset year must not appear at all.
    QCOMPARE(toJsonText(c.config.toRpcJson()), simJsonText(c.rpc));
    // Lightning and duel titles carry the mode and drop the question count, as in "Duelo · ENEM ·
    // 20min". Practice and weekly titles do not name the mode; only their summaries do. Without an
    // olympiad name the title starts with "Simulado".
    QCOMPARE(c.config.autoTitle(), QString::fromUtf8(c.title));
    // The summary puts any mode other than classic first and ends a room with its member limit.
    // Level, stage and year follow the duration, but with an official exam chosen its label comes
    // right after the name instead, and the areas are left out.
    QCOMPARE(c.config.summaryLine(), QString::fromUtf8(c.summary));
}

// The embedded backend's exams are models written in a phase's format: the room's title
// (which the lobby, the exam, the results, the history and the PDF show) and its summary
// say "Prova modelo", never "Prova oficial".
void TestSimulationRoomConfig::modelExamOfTheWrittenBankSaysSo()
{
    // The other tests expect "Prova oficial", so the claim must hold only for this test; it lasts
    // as long as this object does.
    const ScopedBankClaims written(true);
    // The 9000 s (2h 30min) and 20 questions are set on the configuration itself, because the
    // summary takes both from there and not from the exam, whose length is 19800 s.
    const SimulationRoomConfig chosen = obmep(true).copyWith(
        {.level = 3, .stage = 1, .questionCount = 20, .durationSeconds = 9000, .year = 2026, .mode = SimulationMode::official,
         .exam = exam(2026, 3, 1, std::nullopt, 20)});
    QCOMPARE(chosen.autoTitle(), QStringLiteral("Prova modelo · OBMEP 2026 · N3 · 1ª fase"));
    QCOMPARE(chosen.summaryLine(), QStringLiteral("Prova modelo · OBMEP · 2026 · N3 · 1ª fase · 20 questões · 2h 30min"));
    const SimulationRoomConfig unchosen = obmep(true).copyWith({.mode = SimulationMode::official});
    // With an exam the words open the title; before one is chosen they follow the olympiad's name.
    QCOMPARE(unchosen.autoTitle(), QStringLiteral("OBMEP · Prova modelo"));
    QVERIFY(!chosen.summaryLine().contains(QStringLiteral("oficial")));
}

// The label counts whole minutes and drops the rest: 7259 s is 2 h and 59 s, so it reads "2h".
// Minutes are left out after a full hour, but a length under one minute still reads "0min" and
// never an empty text.
void TestSimulationRoomConfig::durationLabel_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("label");
    QTest::newRow("nothing") << qint64(0) << "0min";
    QTest::newRow("under a minute") << qint64(59) << "0min";
    QTest::newRow("ten minutes") << qint64(600) << "10min";
    QTest::newRow("three quarters") << qint64(2700) << "45min";
    QTest::newRow("one hour") << qint64(3600) << "1h";
    QTest::newRow("hour and a minute") << qint64(3660) << "1h 1min";
    QTest::newRow("hour and a half") << qint64(5400) << "1h 30min";
    QTest::newRow("two hours and seconds") << qint64(7259) << "2h";
    QTest::newRow("an ENEM day") << qint64(19800) << "5h 30min";
}

void TestSimulationRoomConfig::durationLabel()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, label);
    QCOMPARE(SimulationRoomConfig(SimulationType::olympiad).copyWith({.durationSeconds = seconds}).durationLabel(), label);
}

// The preset looks at which areas are present, in whatever order and however often, while the
// plain label counts the entries of the list. The two disagree only over repeats.
void TestSimulationRoomConfig::areaSelections_data()
{
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("languagens");
    // An empty list stands for every area in the preset and the label, yet hasLanguagens() is
    // false for it. That is why a language chosen without any area is not sent.
    QTest::newRow("none chosen") << QStringList{} << "all" << "Todas as áreas" << false;
    QTest::newRow("first day, either order") << QStringList{kLinguagens, kHumanas} << "day1" << "Dia 1 (Hum. + Ling.)" << true;
    QTest::newRow("second day") << QStringList{kMatematica, kNatureza} << "day2" << "Dia 2 (Nat. + Mat.)" << false;
    // Three entries but two distinct areas, so the first day is still recognised and its label
    // wins over "3 áreas".
    QTest::newRow("first day with a repeat") << QStringList{kHumanas, kLinguagens, kLinguagens} << "day1"
                                             << "Dia 1 (Hum. + Ling.)" << true;
    QTest::newRow("one area") << QStringList{kLinguagens} << "none" << "Linguagens" << true;
    // One distinct area matches no day, so the label falls back to the number of entries, 2, and
    // not to the area's name.
    QTest::newRow("one area repeated") << QStringList{kLinguagens, kLinguagens} << "none" << "2 áreas" << true;
    QTest::newRow("three areas") << QStringList{kHumanas, kNatureza, kMatematica} << "none" << "3 áreas" << false;
    // A single key without a known name is shown as it is.
    QTest::newRow("unknown key") << QStringList{QStringLiteral("redacao")} << "none" << "redacao" << false;
}

void TestSimulationRoomConfig::areaSelections()
{
    QFETCH(QStringList, areas);
    QFETCH(QString, preset);
    QFETCH(QString, label);
    QFETCH(bool, languagens);
    const auto config = enem(true).copyWith({.disciplines = areas});
    QCOMPARE(EnemDayPresetExt::name(config.enemDayPreset()), preset);
    QCOMPARE(config.disciplineLabel(), label);
    QCOMPARE(config.hasLanguagens(), languagens);
}

// Titles must have 3 to 100 characters after trimming, or be blank for the automatic one; notes
// may have up to 140 after trimming. An official configuration also needs an exam, and an olympiad
// one a non-empty id. Each rejecting row breaks one of these rules only.
void TestSimulationRoomConfig::validity_data()
{
    QTest::addColumn<bool>("isEnem");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("official");
    QTest::addColumn<bool>("withExam");
    QTest::addColumn<QString>("olympiadId");
    QTest::addColumn<bool>("valid");
    const QString id = QStringLiteral("obmep");
    QTest::newRow("automatic title") << false << "" << "" << false << false << id << true;
    QTest::newRow("blank title means automatic") << false << "    " << "" << false << false << id << true;
    // Six characters as typed but two once trimmed, which is below the minimum of 3.
    QTest::newRow("two characters after trimming") << false << "  ab  " << "" << false << false << id << false;
    QTest::newRow("three characters") << false << "abc" << "" << false << false << id << true;
    QTest::newRow("one hundred characters") << false << QString(100, u'a') << "" << false << false << id << true;
    QTest::newRow("one hundred and one") << false << QString(101, u'a') << "" << false << false << id << false;
    QTest::newRow("three emoji are three characters") << false << QStringLiteral("🚀🚀🚀") << "" << false << false << id << true;
    // Each rocket takes two UTF-16 units, so QString::size() is 200 here. The row passes only if
    // code points are counted.
    QTest::newRow("a hundred emoji are a hundred") << false << QStringLiteral("🚀").repeated(100) << "" << false << false
                                                   << id << true;
    // The two letters take four bytes in UTF-8, so counting bytes would wrongly reach the minimum
    // of 3.
    QTest::newRow("two accented letters are two") << false << QStringLiteral("Áé") << "" << false << false << id << false;
    QTest::newRow("note of 140") << false << "" << QStringLiteral("ç").repeated(140) << false << false << id << true;
    QTest::newRow("note of 141") << false << "" << QStringLiteral("ç").repeated(141) << false << false << id << false;
    // 144 characters with the blanks, 140 without them: the limit applies to the trimmed note.
    QTest::newRow("note of 140 with blanks around") << false << "" << "  " + QString(140, u'x') + "  " << false << false
                                                    << id << true;
    QTest::newRow("note of 140 emoji") << false << "" << QStringLiteral("🎯").repeated(140) << false << false << id << true;
    QTest::newRow("official without an exam") << false << "" << "" << true << false << id << false;
    QTest::newRow("official with its exam") << false << "" << "" << true << true << id << true;
    // A null QString leaves the id unset, while the "" of the next row becomes an empty but
    // non-null string and is set as the id. The two rows reach isValid() by different ways and
    // both must fail.
    QTest::newRow("no olympiad chosen") << false << "" << "" << false << false << QString() << false;
    QTest::newRow("empty olympiad id") << false << "" << "" << false << false << "" << false;
    QTest::newRow("ENEM needs no olympiad nor area") << true << "" << "" << false << false << QString() << true;
    QTest::newRow("ENEM title too short") << true << "ab" << "" << false << false << QString() << false;
    QTest::newRow("official ENEM without an exam") << true << "" << "" << true << false << QString() << false;
}

void TestSimulationRoomConfig::validity()
{
    QFETCH(bool, isEnem);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, official);
    QFETCH(bool, withExam);
    QFETCH(QString, olympiadId);
    QFETCH(bool, valid);
    // The title and message are set in every row, even when empty, so an empty title has to mean
    // the automatic one and not a title that is too short.
    Changes c{.title = title, .message = message};
    // isNull() and not isEmpty(): an empty id must get through to the configuration for the row
    // that tests it.
    if (!olympiadId.isNull())
        c.olympiadId = olympiadId;
    if (official)
        c.mode = SimulationMode::official;
    if (withExam)
        c.exam = exam(2019, 1, 1, std::nullopt);
    const auto config = SimulationRoomConfig(isEnem ? SimulationType::enem : SimulationType::olympiad).copyWith(c);
    QCOMPARE(config.isValid(), valid);
}

// In a Changes value an omitted field means "keep", so it cannot also mean "remove"; the clear
// flags exist for that. The test goes through both: an empty change keeps everything, and a flag
// beats a new value given in the same call.
void TestSimulationRoomConfig::copyWithKeepsOmittedValuesAndClearFlagsWin()
{
    const auto full = enem(false).copyWith({.olympiadName = QStringLiteral("x"),
                                            .disciplines = QStringList{kLinguagens},
                                            .language = QStringLiteral("ingles"),
                                            .title = QStringLiteral("Revisão"),
                                            .year = 2021,
                                            .mode = SimulationMode::official,
                                            .exam = exam(2021, 0, 0, 2),
                                            .color = QStringLiteral("sun"),
                                            .icon = QStringLiteral("star"),
                                            .message = QStringLiteral("Vamos")});
    const auto same = full.copyWith({});
    QCOMPARE(toJsonText(same.toRpcJson()), toJsonText(full.toRpcJson()));
    // Checked apart because the JSON would not show a lost name: it has no key for it, and the
    // typed title hides the automatic one that would contain it.
    QCOMPARE(same.olympiadName(), QStringLiteral("x"));
    QVERIFY(same.hasStyle());

    // Each cleared field also gets a new value here. The result must be neither the old value nor
    // the new one: the year was 2021, 2020 is passed, and none remains.
    const auto cleared = full.copyWith({.disciplines = QStringList{kHumanas},
                                        .language = QStringLiteral("espanhol"),
                                        .year = 2020,
                                        .exam = exam(2020, 0, 0, 1),
                                        .color = QStringLiteral("moon"),
                                        .icon = QStringLiteral("zap"),
                                        .clearYear = true,
                                        .clearLanguage = true,
                                        .clearExam = true,
                                        .clearColor = true,
                                        .clearIcon = true,
                                        .clearDisciplines = true});
    QVERIFY(cleared.disciplines().isEmpty());
    QVERIFY(!cleared.language() && !cleared.year() && !cleared.exam() && !cleared.color() && !cleared.icon());
    QCOMPARE(cleared.type(), SimulationType::enem);
    // Title and message were neither passed nor cleared, so they come through from the full
    // configuration.
    QCOMPARE(cleared.title(), QStringLiteral("Revisão"));
    QCOMPARE(cleared.message(), QStringLiteral("Vamos"));
    QVERIFY(cleared.hasStyle()); // the note alone still styles the room
    // A message of blanks replaces the note but counts as no style, just as it is left out of the
    // JSON.
    QVERIFY(!cleared.copyWith({.message = QStringLiteral("  ")}).hasStyle());
    QVERIFY(!cleared.isValid()); // official, and its exam is gone
}

void TestSimulationRoomConfig::equalityLeavesOutTheOlympiadName()
{
    const auto a = obmep(false).copyWith({.disciplines = QStringList{kHumanas, kLinguagens}, .exam = exam(2019, 1, 1, {})});
    const auto renamed = a.copyWith({.olympiadName = QStringLiteral("Olimpíada Brasileira")});
    QCOMPARE(renamed, a);
    // Equal values must hash alike, or a QSet or QHash would keep both; so whatever == ignores,
    // qHash() has to ignore too.
    QCOMPARE(qHash(renamed), qHash(a));
    // The exam compares as the same exam, whatever its question count.
    QCOMPARE(a.copyWith({.exam = exam(2019, 1, 1, {}, 20)}), a);

    // Each entry must differ from the base through a compared field. The order of the areas counts
    // here, although the day presets accept either order.
    const QList<SimulationRoomConfig> others{
        a.copyWith({.disciplines = QStringList{kLinguagens, kHumanas}}),
        a.copyWith({.exam = exam(2019, 1, 2, {})}),
        a.copyWith({.clearExam = true}),
        a.copyWith({.title = QStringLiteral("Outro")}),
        a.copyWith({.year = 2020}),
        a.copyWith({.showProgress = false}),
        a.copyWith({.mode = SimulationMode::duel}),
        a.copyWith({.olympiadId = QStringLiteral("obf")}),
        SimulationRoomConfig(SimulationType::enem, false).copyWith(
            {.olympiadId = QStringLiteral("obmep"), .disciplines = a.disciplines(), .durationSeconds = 1800,
             .exam = a.exam()}),
    };
    for (const auto &other : others)
        QVERIFY(!(other == a));
}

// Missing and null numbers read as 0, and a missing or null day as none. A number of the wrong
// JSON type rejects the whole exam, while the official flag merely reads as false.
void TestSimulationRoomConfig::officialExamReading_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("expected"); // year level stage day count duration official, or "fails"
    QTest::newRow("ENEM day") << R"({"year":2023,"level":null,"stage":null,"day":1,"question_count":90,
                                     "duration_seconds":19800,"official_time":true})"
                              << "2023 0 0 1 90 19800 true";
    QTest::newRow("olympiad, day null") << R"({"year":2019,"level":2,"stage":1,"day":null,"question_count":20,
                                               "duration_seconds":9000,"official_time":false})"
                                        << "2019 2 1 - 20 9000 false";
    // Truncation goes toward zero: 2019.9 gives 2019 and -1.5 gives -1, where rounding down would
    // give -2. The absent day prints as "-", not as 0.
    QTest::newRow("reals truncate, missing keys read 0") << R"({"year":2019.9,"level":-1.5})" << "2019 -1 0 - 0 0 false";
    QTest::newRow("official time only when exactly true") << R"({"year":2019,"official_time":"true"})"
                                                          << "2019 0 0 - 0 0 false";
    QTest::newRow("a year as text fails") << R"({"year":"2019"})" << "fails";
    QTest::newRow("a day as text fails") << R"({"year":2023,"day":"1"})" << "fails";
    QTest::newRow("a count as a boolean fails") << R"({"year":2023,"question_count":true})" << "fails";
    QTest::newRow("not an object") << R"([2019])" << "fails";
}

void TestSimulationRoomConfig::officialExamReading()
{
    QFETCH(QString, entry);
    QFETCH(QString, expected);
    try {
        const OfficialExam e = OfficialExam::fromJson(parseJson(entry).value());
        const QString got = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                .arg(e.year)
                                .arg(e.level)
                                .arg(e.stage)
                                .arg(e.day ? QString::number(*e.day) : QStringLiteral("-"))
                                .arg(e.questionCount)
                                .arg(e.durationSeconds)
                                .arg(e.officialTime ? "true" : "false");
        // If a row expects "fails" and nothing is thrown, the formatted exam differs from that
        // word and the row fails here; the handler below covers the opposite case. Both directions
        // are therefore checked without a separate column.
        QCOMPARE(got, expected);
    } catch (const SimulationParseError &) {
        QCOMPARE(QStringLiteral("fails"), expected);
    }
}

// An exam with a day sends the day and neither level nor stage; one without a day sends both, even
// at 0. The label leaves zeros out, so level 0 with stage 3 reads "2023 · 3ª fase" but still sends
// "level":0.
void TestSimulationRoomConfig::officialExamRpcForm_data()
{
    QTest::addColumn<qint64>("level");
    QTest::addColumn<qint64>("stage");
    QTest::addColumn<qint64>("day"); // 0: none
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("rpc");
    QTest::newRow("first day with a language") << qint64(0) << qint64(0) << qint64(1) << "ingles" << "2023 · Dia 1"
                                               << R"({"year":2023,"day":1,"language":"ingles"})";
    QTest::newRow("first day, no language") << qint64(0) << qint64(0) << qint64(1) << QString() << "2023 · Dia 1"
                                            << R"({"year":2023,"day":1})";
    // A language is sent with day 1 only. Here one is passed with day 2, and in the next row with
    // no day, and both must leave it out.
    QTest::newRow("second day drops the language") << qint64(0) << qint64(0) << qint64(2) << "espanhol"
                                                   << "2023 · Dia 2" << R"({"year":2023,"day":2})";
    QTest::newRow("olympiad level and stage") << qint64(2) << qint64(1) << qint64(0) << "ingles" << "2023 · N2 · 1ª fase"
                                              << R"({"year":2023,"level":2,"stage":1})";
    QTest::newRow("olympiad without level") << qint64(0) << qint64(3) << qint64(0) << QString() << "2023 · 3ª fase"
                                            << R"({"year":2023,"level":0,"stage":3})";
    QTest::newRow("olympiad year only") << qint64(0) << qint64(0) << qint64(0) << QString() << "2023"
                                        << R"({"year":2023,"level":0,"stage":0})";
}

void TestSimulationRoomConfig::officialExamRpcForm()
{
    QFETCH(qint64, level);
    QFETCH(qint64, stage);
    QFETCH(qint64, day);
    QFETCH(QString, language);
    QFETCH(QString, label);
    QFETCH(QString, rpc);
    // Day 0 in the table stands for no day and must become an empty optional, since a day that is
    // set chooses the ENEM form.
    const OfficialExam e = exam(2023, level, stage, day ? std::optional<qint64>(day) : std::nullopt);
    QCOMPARE(e.label(), label);
    // A null text means that no language is passed, which the row "first day, no language" relies
    // on.
    const auto lang = language.isNull() ? std::nullopt : std::optional<QString>(language);
    QCOMPARE(toJsonText(e.toRpcJson(lang)), toJsonText(parseJson(rpc).value()));
}

// Year, level, stage and day identify an exam; question count, length and official time do not.
// The two values below share 2023, 0, 0 and day 1 and differ in the other three.
void TestSimulationRoomConfig::officialExamIsTheSameExamWhateverItsSize()
{
    const OfficialExam a{2023, 0, 0, 1, 90, 19800, true};
    const OfficialExam b{2023, 0, 0, 1, 45, 100, false};
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    QSet<OfficialExam> exams{a, b, OfficialExam{2023, 0, 0, 2, 90, 19800, true}, OfficialExam{2023, 0, 0, {}, 90, 0, true}};
    // Four values go in and the first two are one exam, which leaves day 1, day 2 and no day.
    QCOMPARE(exams.size(), 3);
}

// The first column is JSON text, so a mode name carries its own quotes and null is a JSON null.
// Names match exactly, with no trimming or change of case, and whatever does not match, of any
// JSON type, falls back to classic without an error.
void TestSimulationRoomConfig::modeParse_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("mode");
    QTest::newRow("lightning") << R"("lightning")" << "lightning";
    QTest::newRow("duel") << R"("duel")" << "duel";
    QTest::newRow("official") << R"("official")" << "official";
    QTest::newRow("weekly") << R"("weekly")" << "weekly";
    QTest::newRow("practice") << R"("practice")" << "practice";
    QTest::newRow("classic") << R"("classic")" << "classic";
    QTest::newRow("another case") << R"("Duel")" << "classic";
    QTest::newRow("blank around") << R"(" duel")" << "classic";
    QTest::newRow("nothing") << "null" << "classic";
    QTest::newRow("a number") << "2" << "classic";
    // A list is not searched for a name: even one holding just "duel" gives classic.
    QTest::newRow("a list") << R"(["duel"])" << "classic";
}

void TestSimulationRoomConfig::modeParse()
{
    QFETCH(QString, raw);
    QFETCH(QString, mode);
    // value() needs text that parses, so the rows vary the JSON value and never its syntax.
    const SimulationMode parsed = SimulationModeExt::parse(parseJson(raw).value());
    QCOMPARE(SimulationModeExt::name(parsed), mode);
    QCOMPARE(SimulationModeExt::debugText(parsed), "SimulationMode." + mode);
    // The wire name reads back as the same member, at the same table index.
    QCOMPARE(SimulationModeExt::index(SimulationModeExt::parse(SimulationModeExt::name(parsed))),
             SimulationModeExt::index(parsed));
}

KELVRA_TEST_CLASS(TestSimulationRoomConfig)
#include "tst_simulation_room_config.moc"
