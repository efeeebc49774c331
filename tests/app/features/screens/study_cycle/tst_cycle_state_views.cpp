// What the screens read off the cycle state: the set-up step, a topic's status badge, the
// colour parse and the icon table, the derived lists and counts of a rich state, and its
// write form (the disk copy), which reads back equal and keeps its bytes.

#include "cycle_test_support.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTimeZone>
#include <QTest>
#include <limits>

using namespace kelvra;

namespace {

// Checks what is derived from a parsed cycle state and how the state is written. Several slots
// parse a short JSON text per row and compare the set-up step, badge or numbers that come out; the
// rich-state slots share the fixture loaded here. A file that cannot be opened gives a null value,
// so those slots test is_object() before parsing. The write slots carry on from the parsed state:
// they write it, compare it with an expected tree or with reference bytes, and one reads it back.
// Where a result depends on the current time, a ScopedFixedClock is held during the read.
Json richStateJson()
{
    QFile file(test::sourcePath(u"tests/app/features/screens/study_cycle/data/rich_state.json"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return test::cycleJson(file.readAll());
}

// Comparing ids checks both which groups a list holds and their order, and keeps a failure message
// short.
QStringList idsOf(const QList<StudyCycleGroup> &groups)
{
    QStringList ids;
    for (const auto &g : groups)
        ids << g.id;
    return ids;
}

// Values whose text is easy to get wrong: escapes, a lone surrogate, reals whole and not,
// tiny and huge, a negative zero, the int range's ends, dates local and UTC.
StudyCycleState awkwardState(StudyCycleState s)
{
    // The state comes in by value, so the caller's copy is untouched. The edits index and
    // dereference directly: the fixture must have a group whose first subject has two topics, as
    // well as a top priority and a round.
    StudyCycleGroup &g = s.groups[0];
    // JSON requires escapes for the quotes, the backslash and the control characters below 0x20,
    // but not for the slash or 0x7f. The last character lies outside the basic plane: four bytes
    // in UTF-8, a surrogate pair in a QString.
    g.label = QStringLiteral("F\u00edsica \"avan\u00e7ada\" \\ 1/2\t\n\x01" "\x1f\x7f \u2014 ") + QString::fromUtf8("\xf0\x9f\x9a\x80");
    // A high surrogate without its partner has no valid UTF-8 form, so a writer has to put
    // something in its place, and both write paths must choose the same.
    g.iconName = QString(QChar(0xD800)) + QStringLiteral("x");
    g.colorHex = QString();
    // The lowest int has no positive counterpart, so a writer that negates before printing digits
    // would overflow.
    g.targetSecondsWeek = std::numeric_limits<int>::min();
    g.investedSecondsWeek = std::numeric_limits<int>::max();
    // Seven milliseconds must be padded to three digits to keep the fixed width that written dates
    // have.
    g.targetDate = QDateTime(QDate(2026, 8, 22), QTime(23, 59, 59, 7), Qt::LocalTime);
    // A year of three digits puts the width of the year field to the test.
    g.effectiveTargetDate = QDateTime(QDate(999, 1, 2), QTime(1, 2, 3), Qt::UTC);
    g.coverage.planRatio = 1e-7;
    g.coverage.realRatio = std::nullopt;
    // Whole, but beyond the 64-bit integer range of about 9.2e18, so it cannot be written by way
    // of an integer.
    g.coverage.realBlocksWeek = 1e21;
    StudyCycleSubject &subject = g.allSubjects[0];
    // A whole real: whether it is written with a fraction part makes no difference to its value
    // but does to the bytes.
    subject.planExpectedBlocks = 7.0;
    subject.lockedMinutesWeek = std::nullopt;
    // 0.1 has no exact binary form, so the digits depend on how the writer rounds.
    subject.topics[0].sizeFactor = 0.1;
    // The last part is a literal backslash followed by u0041. The backslash itself has to be
    // escaped, or a reader would turn the six characters into the letter A.
    subject.topics[0].note = QStringLiteral("\u00c1rvore </script> \\u0041");
    subject.topics[0].inProgress = true;
    // Negative zero equals 0.0 in a comparison, so a lost sign can be seen only in the bytes.
    subject.topics[1].sizeFactor = -0.0;
    subject.topics[1].inProgress = false;
    // The fixed offset is neither local time nor UTC: 18:20:05.123 at -03:00 is the instant
    // 21:20:05.123 UTC.
    subject.topics[1].lastStudiedAt = QDateTime(QDate(2026, 3, 10), QTime(18, 20, 5, 123), QTimeZone(-3 * 3600));
    // Exact in binary, since .125 is an eighth, but it has ten significant digits and would be cut
    // by a writer limited to six.
    s.topPriority->deficitRatio = 1234567.125;
    // JSON has no notation for NaN, so both write paths need the same replacement.
    s.round->scale = std::numeric_limits<double>::quiet_NaN();
    s.fingerprint = std::nullopt;
    return s;
}

} // namespace

// Each slot parses or loads what it needs, so none relies on another having run first.
class TestCycleStateViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setupStep_data();
    void setupStep();
    void topicStatus_data();
    void topicStatus();
    void topicNumbers_data();
    void topicNumbers();
    void hexColors_data();
    void hexColors();
    void iconTableResolvesExactNames();
    void richStateViews();
    void richStateWritesAndReadsBack();
    void writeFormKeepsItsBytes_data();
    void writeFormKeepsItsBytes();
    void daysSinceLastActivity();
};

// The rows fix the order in which missing things are reported: a group, then a subject, then
// topics or weekly time depending on the kind of group. Groups sent without a mode count as engine
// groups, which need time; list groups need topics.
void TestCycleStateViews::setupStep_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<StudyCycleSetupStep>("step");
    const auto row = [](const char *name, const char *json, StudyCycleSetupStep step) {
        QTest::newRow(name) << QByteArray(json) << step;
    };
    using Step = StudyCycleSetupStep;
    row("empty cycle", "{}", Step::noGroup);
    // The archived group does have a subject, which must not count.
    row("only archived groups", R"({"groups": [{"id": "g", "is_active": false, "subjects": [{"id": "s"}]}]})",
        Step::noGroup);
    // Weekly time is present here and in the next row, so the step can come only from the missing
    // subject.
    row("group without subjects", R"({"pool_minutes_week": 600, "groups": [{"id": "g"}]})", Step::noSubject);
    row("only the exam pseudo-subject",
        R"({"pool_minutes_week": 600, "groups": [{"id": "g", "subjects": [{"id": "x", "is_exam": true}]}]})",
        Step::noSubject);
    row("list group without topics", R"({"groups": [{"id": "g", "mode": "lista", "subjects": [{"id": "s"}]}]})",
        Step::noTopic);
    row("list group with only an archived topic",
        R"({"groups": [{"id": "g", "mode": "lista", "subjects": [{"id": "s", "topics": [{"id": "t", "is_archived": true}]}]}]})",
        Step::noTopic);
    row("engine group without weekly time", R"({"groups": [{"id": "g", "subjects": [{"id": "s"}]}]})",
        Step::noAvailability);
    // On its own the list group would give noTopic, as above. The engine group beside it lifts
    // that need, and what is left missing is the weekly time.
    row("engine group beside an empty list group",
        R"({"pool_minutes_week": 0, "groups": [{"id": "l", "mode": "lista", "subjects": [{"id": "s"}]},
            {"id": "g", "mode": "rodizio", "subjects": [{"id": "s2"}]}]})",
        Step::noAvailability);
    // A single minute is enough; the test is for more than zero, not for a sensible amount.
    row("engine group with time", R"({"pool_minutes_week": 1, "groups": [{"id": "g", "subjects": [{"id": "s"}]}]})",
        Step::ready);
    row("list groups with topics need no time",
        R"({"pool_minutes_week": 0, "groups": [{"id": "g", "mode": "lista", "subjects": [{"id": "s", "topics": [{"id": "t"}]}]}]})",
        Step::ready);
}

void TestCycleStateViews::setupStep()
{
    QFETCH(QByteArray, json);
    QFETCH(StudyCycleSetupStep, step);
    const auto state = StudyCycleState::fromJson(test::cycleJson(json));
    QCOMPARE(state.setupStep(), step);
    // isReady() must agree with setupStep() in each row, including those that stop at an earlier
    // step.
    QCOMPARE(state.isReady(), step == StudyCycleSetupStep::ready);
}

// Several rows meet more than one condition on purpose and so fix the precedence: archived goes
// before mastered, mastered before the round, the round before scope, and in progress before
// learned.
void TestCycleStateViews::topicStatus_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<TopicStatusKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    const auto row = [](const char *name, const char *json, TopicStatusKind kind, const char *title, const char *detail) {
        QTest::newRow(name) << QByteArray(json) << kind << QString::fromUtf8(title) << QString::fromUtf8(detail);
    };
    using K = TopicStatusKind;
    row("archived before mastered", R"({"id": "t", "is_archived": true, "mastery_state": "dominado"})", K::archived,
        "Fora do ciclo", "Você tirou do ciclo. O histórico continua guardado.");
    // The weak-point text replaces the study and review detail, and the two round blocks do not
    // pull a mastered topic into the round.
    row("mastered, weak", R"({"id": "t", "mastery_state": "dominado", "weak": true, "round_blocks": 2})", K::mastered,
        "Dominado", "Ponto fraco: volta antes dos outros");
    row("mastered without study or review", R"({"id": "t", "mastery_state": "dominado"})", K::mastered, "Dominado",
        "Você marcou que já sabe · só revisão daqui pra frente");
    // 3900 seconds are 65 minutes, shown as 1h05 with the minutes padded; the 7200 of the next row
    // show as 2h without minutes.
    row("mastered with study and a review date",
        R"({"id": "t", "mastery_state": "dominado", "invested_seconds_total": 3900, "next_review_due": "2026-03-05"})",
        K::mastered, "Dominado", "1h05 de estudo · revisão dia 05/03");
    // The day is taken as written and not converted to local time: at -03:00 this instant is still
    // 22:30 on 4 March, yet 05/03 is expected.
    row("review date read from its own fields",
        R"({"id": "t", "mastery_state": "dominado", "invested_seconds_total": 7200, "next_review_due": "2026-03-05T01:30:00Z"})",
        K::mastered, "Dominado", "2h de estudo · revisão dia 05/03");
    row("one block in the round", R"({"id": "t", "round_blocks": 1, "in_scope_current": false})", K::inRound,
        "Nesta rodada", "1 bloco na fila agora");
    // The detail counts what is left, 4 - 1 = 3, and takes the plural; the row above takes the
    // singular.
    row("three blocks in the round", R"({"id": "t", "round_blocks": 4, "round_blocks_done": 1})", K::inRound,
        "Nesta rodada", "3 blocos na fila agora");
    // With 2 - 2 = 0 blocks left the round no longer decides, and the scope flag comes into play.
    row("round done goes on to scope", R"({"id": "t", "round_blocks": 2, "round_blocks_done": 2, "in_scope_current": false})",
        K::outOfScope, "Fora até a prova", "Não cabe no tempo até a prova. Dá para trazer de volta.");
    row("into a first pass", R"({"id": "t", "pass_seconds": 1800, "size_seconds": 7200})", K::inProgress,
        "Em andamento", "30min de 2h nesta passada");
    // The relearn flag is enough to be in progress, even with no seconds in this pass.
    row("relearning", R"({"id": "t", "relearn": true, "passes_completed": 2, "pass_seconds": 0, "size_seconds": 3900})",
        K::inProgress, "Em andamento", "0min de 1h05 nesta passada");
    // An explicit true outranks the learned state. The 2h come from the default size, as no
    // size_seconds is sent.
    row("server says in progress", R"({"id": "t", "in_progress": true, "mastery_state": "aprendido"})", K::inProgress,
        "Em andamento", "0min de 2h nesta passada");
    // An explicit false also wins: relearn alone would put the topic in progress, as two rows
    // above.
    row("server says not in progress", R"({"id": "t", "in_progress": false, "relearn": true, "pass_seconds": 60})",
        K::waiting, "Na fila", "Entra quando chegar a vez dele na trilha");
    // Text is not a flag, so the key counts as not sent and the answer is derived from the other
    // fields, which here give waiting.
    row("in progress as text falls back", R"({"id": "t", "in_progress": "true"})", K::waiting, "Na fila",
        "Entra quando chegar a vez dele na trilha");
    row("learned, weak", R"({"id": "t", "mastery_state": "aprendido", "weak": true, "passes_completed": 1})", K::learned,
        "Aprendido", "Ponto fraco: volta antes dos outros");
    row("learned without review", R"({"id": "t", "mastery_state": "aprendido", "passes_completed": 1})", K::learned,
        "Aprendido", "Volta numa próxima passada para fixar");
    row("learned with review",
        R"({"id": "t", "mastery_state": "aprendido", "passes_completed": 1, "next_review_due": "2026-12-31T10:00:00"})",
        K::learned, "Aprendido", "Revisão dia 31/12");
    row("waiting", R"({"id": "t"})", K::waiting, "Na fila", "Entra quando chegar a vez dele na trilha");
    // After one complete pass, 300 seconds of another do not make it in progress. The kind stays
    // waiting; the title and detail are what change.
    row("seen once", R"({"id": "t", "passes_completed": 1, "pass_seconds": 300})", K::waiting, "Visto",
        "Já passou uma vez. Volta quando os outros andarem.");
}

void TestCycleStateViews::topicStatus()
{
    QFETCH(QByteArray, json);
    QFETCH(TopicStatusKind, kind);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    const TopicStatus status = StudyCycleTopic::fromJson(test::cycleJson(json)).status();
    // QCOMPARE leaves the slot at the first mismatch, so with the texts first a wrong badge is
    // reported by its readable title rather than by an enumeration value.
    QCOMPARE(status.title, title);
    QCOMPARE(status.detail, detail);
    QCOMPARE(status.kind, kind);
}

void TestCycleStateViews::topicNumbers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("passProgress");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<bool>("behind");
    QTest::newRow("defaults") << QByteArray(R"({"id": "t"})") << 0.0 << 0.0 << 120 << false;
    // 1800 of 3600 is 0.5. The pass has 7200 - 3601 = 3599 seconds left, a second short of an
    // hour, and is expected as 60 minutes, not cut to 59.
    QTest::newRow("half way") << QByteArray(
        R"({"id": "t", "target_seconds_week": 3600, "invested_seconds_week": 1800, "pass_seconds": 3601})")
                              << 0.5 << 3601.0 / 7200 << 60 << true;
    // Both shares stop at 1, although 90/60 is 1.5 and 9000/7200 is 1.25, and the time left stops
    // at 0 instead of going to -30 minutes.
    QTest::newRow("over the targets") << QByteArray(
        R"({"id": "t", "target_seconds_week": 60, "invested_seconds_week": 90, "pass_seconds": 9000})")
                                      << 1.0 << 1.0 << 0 << false;
    // Negative seconds give a share of 0 rather than -1.5, and a size of 0 must not end up as a
    // divisor.
    QTest::newRow("negative numbers") << QByteArray(
        R"({"id": "t", "target_seconds_week": 60, "invested_seconds_week": -90, "pass_seconds": -60, "size_seconds": 0})")
                                      << 0.0 << 0.0 << 1 << true;
    // An untouched topic would show 120 minutes; being mastered brings that to 0.
    QTest::newRow("mastered has nothing left")
        << QByteArray(R"({"id": "t", "mastery_state": "dominado"})") << 0.0 << 0.0 << 0 << false;
    // Two thousand million seconds are over 33 million minutes, so the result is held at 100000.
    QTest::newRow("huge size") << QByteArray(R"({"id": "t", "size_seconds": 2000000000})") << 0.0 << 0.0 << 100000
                               << false;
}

void TestCycleStateViews::topicNumbers()
{
    QFETCH(QByteArray, json);
    QFETCH(double, progress);
    QFETCH(double, passProgress);
    QFETCH(int, remaining);
    QFETCH(bool, behind);
    const auto topic = StudyCycleTopic::fromJson(test::cycleJson(json));
    // QCOMPARE compares doubles with a small relative tolerance, so 3601.0 / 7200 need not match
    // to the last bit.
    QCOMPARE(topic.progress(), progress);
    QCOMPARE(topic.passProgress(), passProgress);
    QCOMPARE(topic.remainingMinutes(), remaining);
    QCOMPARE(topic.isBehind(), behind);
}

void TestCycleStateViews::hexColors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("argb");
    // The fallback for text that does not come down to six hexadecimal digits. Expected values
    // carry FF in the top byte, as the parse must give opaque colours.
    const uint purple = 0xFF8B45A3;
    // QtTest stores a streamed const char * as a QString, which suits the text column; the u
    // suffix makes the literal match the uint column.
    QTest::newRow("with #") << "#29B6F6" << 0xFF29B6F6u;
    QTest::newRow("without #") << "29B6F6" << 0xFF29B6F6u;
    QTest::newRow("lower case") << "#ecc855" << 0xFFECC855u;
    QTest::newRow("several # and blanks") << "  ##4CAF50 " << 0xFF4CAF50u;
    // The # is removed wherever it stands, not just at the front, which leaves 4CAF50.
    QTest::newRow("# inside") << "4C#AF50" << 0xFF4CAF50u;
    // The value here is 0, which must not be mistaken for a failed conversion.
    QTest::newRow("black") << "#000000" << 0xFF000000u;
    // Eight digits are not read as alpha plus colour, even with FF in front.
    QTest::newRow("eight digits") << "#FF4CAF50" << purple;
    QTest::newRow("three digits") << "#FFF" << purple;
    QTest::newRow("not hexadecimal") << "#4CAF5G" << purple;
    // Six characters long and acceptable to many number parsers because of the sign, so checking
    // the length and converting is not enough.
    QTest::newRow("a sign") << "+4CAF5" << purple;
    // Blanks are dropped at the ends, as in the row with several #, but not in the middle.
    QTest::newRow("a blank inside") << "4CA F50" << purple;
    QTest::newRow("empty") << "" << purple;
}

void TestCycleStateViews::hexColors()
{
    QFETCH(QString, text);
    QFETCH(uint, argb);
    QCOMPARE(parseHexColor(text).argb, QRgb(argb));
}

void TestCycleStateViews::iconTableResolvesExactNames()
{
    const auto &icons = StudyCycleVisuals::icons();
    QSet<QString> names;
    for (const auto &icon : icons) {
        names.insert(QLatin1String(icon.name));
        QCOMPARE(StudyCycleVisuals::iconFor(QLatin1String(icon.name)).codePoint, icon.codePoint);
    }
    // A duplicate name would collapse in the set and leave it smaller than the table.
    QCOMPARE(names.size(), int(icons.size()));
    const auto picker = StudyCycleVisuals::pickerIcons();
    QCOMPARE(picker.size(), 24);
    QCOMPARE(QLatin1String(picker.first().name), QLatin1String("target"));
    QCOMPARE(QLatin1String(picker.last().name), QLatin1String("lightbulb"));
    // Index 24 is the 25th entry, so this pins the table's order just past a head as long as the
    // picker.
    QCOMPARE(QLatin1String(icons.at(24).name), QLatin1String("pill"));
    const char32_t target = StudyCycleVisuals::iconFor(QStringLiteral("target")).codePoint;
    // Near misses, in case, hyphen or leading blank, must give the same icon as an empty name: the
    // target.
    for (const QString &unknown : {QStringLiteral("Target"), QString(), QStringLiteral("book-marked"),
                                   QStringLiteral("bookmarked"), QStringLiteral(" atom")})
        QCOMPARE(StudyCycleVisuals::iconFor(unknown).codePoint, target);
    // Shows that the exact spelling is really found; had it fallen back too, the near misses above
    // would prove nothing.
    QVERIFY(StudyCycleVisuals::iconFor(QStringLiteral("bookMarked")).codePoint != target);
}

void TestCycleStateViews::richStateViews()
{
    const Json json = richStateJson();
    QVERIFY(json.is_object());
    // Set before parsing, so that the parse and the views below see the same moment.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 11), QTime(12, 0), Qt::UTC));
    const auto state = StudyCycleState::fromJson(json);
    QCOMPARE(idsOf(state.activeGroupList()), (QStringList{"g-obf", "g-list"}));
    QCOMPARE(idsOf(state.engineGroups()), (QStringList{"g-obf"}));
    QCOMPARE(idsOf(state.listGroups()), (QStringList{"g-list"}));
    QCOMPARE(idsOf(state.archivedGroups()), (QStringList{"g-old"}));
    QVERIFY(state.passedDeadlineGroups().isEmpty()); // the passed one is archived
    // Lookup by id covers archived groups too, though the active list leaves them out.
    QCOMPARE(state.groupById("g-old")->label, QStringLiteral("ENEM 2025"));
    QVERIFY(!state.groupById("nope"));
    QCOMPARE(state.examEventOf("g-obf")->id, QStringLiteral("c-exam"));
    QVERIFY(!state.examEventOf("g-list"));
    QCOMPARE(state.commitmentsOf("s-fis").size(), 1);
    QCOMPARE(state.commitments.first().weekdayLabel(), QStringLiteral("Terça"));
    QCOMPARE(state.setupStep(), StudyCycleSetupStep::ready);

    // A copy, as are the other groups and the subject below, so the checks do not hang on what the
    // accessors return.
    const StudyCycleGroup obf = *state.groupById("g-obf");
    QCOMPARE(obf.allSubjects.size(), 3);
    QCOMPARE(obf.subjects().size(), 2); // without the exam pseudo-subject
    QCOMPARE(obf.topicsCount(), 1);     // neither the archived nor the implicit topic
    QCOMPARE(obf.allVisibleTopics().first().id, QStringLiteral("t-opt"));
    QCOMPARE(obf.topicsInScope().size(), 1);
    QCOMPARE(obf.topicsOutOfScope(), 0); // the out-of-scope topic is archived
    QVERIFY(obf.hasSecondPhaseSubject());
    QVERIFY(!obf.isEmpty());
    QCOMPARE(obf.color().argb, QRgb(0xFF29B6F6));
    const StudyCycleSubject physics = obf.subjects().first();
    QCOMPARE(physics.archivedTopics().first().id, QStringLiteral("t-old"));
    QCOMPARE(physics.targetMinutes(), 300);
    QVERIFY(!physics.isFullyMastered());
    QCOMPARE(physics.topics.first().note, std::optional<QString>("revisar espelhos"));

    const StudyCycleGroup list = *state.groupById("g-list");
    QCOMPARE(list.listDone(), 1);
    QCOMPARE(list.topicsMastered(), 1);
    QVERIFY(list.subjects().first().isFullyMastered());
    QCOMPARE(list.topicsInScope().size(), 1);

    const StudyCycleGroup old = *state.groupById("g-old");
    QVERIFY(old.isEmpty());
    // The same colour that hexColors() expects for unusable text.
    QCOMPARE(old.color().argb, QRgb(0xFF8B45A3));

    // These counts come from the next block, so they hold for a state read from the reply but not
    // for one read back from the written copy.
    QCOMPARE(state.topPriority->totalBlocks, 3);
    QCOMPARE(state.topPriority->doneBlocks, 1);
    QCOMPARE(state.topPriority->nextBlock->id, QStringLiteral("b-7"));
    QCOMPARE(state.topPriority->remainingMinutes(), 50);
    QCOMPARE(state.topPriority->suggestedMinutes(), 50);
    QCOMPARE(state.topPriority->path(), QStringLiteral("Física › Óptica"));
}

void TestCycleStateViews::richStateWritesAndReadsBack()
{
    const Json input = richStateJson();
    QVERIFY(input.is_object());
    const auto state = StudyCycleState::fromJson(input);
    const Json written = state.toJson();

    // The write form holds the reply's own keys and values, but for what the parse settled.
    Json expected = input;
    // The copy leaves the next block out, so the expected tree must lose it before the two are
    // compared.
    expected["top_priority"].erase("next_block");
    // Replaces one value in the expected tree, addressed by JSON pointer; the numbers in the paths
    // are positions in the fixture's lists, so reordering the fixture means changing them. Dates
    // are written with three digits of milliseconds, and with a Z when they are UTC but without
    // one when they are local.
    const auto set = [&expected](const char *pointer, Json value) {
        expected[Json::json_pointer(pointer)] = std::move(value);
    };
    set("/groups/0/subjects/0/topics/0/note", "revisar espelhos");
    set("/groups/0/subjects/0/topics/1/link_url", nullptr);
    set("/groups/0/target_date", "2026-08-22T00:00:00.000");
    set("/groups/0/effective_target_date", "2026-08-22T03:00:00.000Z");
    set("/groups/1/subjects/0/topics/0/done_at", "2026-03-01T15:00:00.000Z");
    set("/groups/2/target_date", "2025-11-09T00:00:00.000");
    set("/groups/2/effective_target_date", "2025-11-09T00:00:00.000");
    set("/round/started_at", "2026-03-09T11:00:00.000Z");
    // Differences are gathered before the check, so one failed run shows them together.
    QStringList differences;
    test::jsonDiff(written, expected, QString(), differences);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));

    // Read back: equal, apart from the top priority's next block, which the copy leaves out.
    const auto again = StudyCycleState::fromJson(test::cycleJson(toJsonBytes(written)));
    StudyCycleState wanted = state;
    // The block counts are read from inside next_block. With the block gone from the copy, they
    // come back as 0 and must be cleared here as well.
    wanted.topPriority->nextBlock.reset();
    wanted.topPriority->totalBlocks = 0;
    wanted.topPriority->doneBlocks = 0;
    QVERIFY(again == wanted);
    // QDateTime equality compares instants and ignores how the time is expressed, so whether a
    // date is UTC or local has to be checked apart.
    QCOMPARE(again.weekStart.timeSpec(), Qt::UTC);
    QCOMPARE(again.groups.at(2).targetDate->timeSpec(), Qt::LocalTime);
    // Writing the state that was read back gives the same tree, so repeated saving and loading
    // does not drift, even though the first copy dropped the next block.
    QCOMPARE(again.toJson(), written);
}

void TestCycleStateViews::writeFormKeepsItsBytes_data()
{
    QTest::addColumn<bool>("awkward");
    QTest::addColumn<QString>("reference");
    QTest::newRow("rich state") << false << QStringLiteral("rich_state_written.json");
    QTest::newRow("awkward values") << true << QStringLiteral("awkward_state_written.json");
}

// The disk copy's text, byte for byte as the references hold it, through the tree and
// written straight.
void TestCycleStateViews::writeFormKeepsItsBytes()
{
    QFETCH(bool, awkward);
    QFETCH(QString, reference);
    const Json input = richStateJson();
    QVERIFY(input.is_object());
    const StudyCycleState parsed = StudyCycleState::fromJson(input);
    const StudyCycleState state = awkward ? awkwardState(parsed) : parsed;
    QFile file(test::sourcePath(u"tests/app/features/screens/study_cycle/data/") + reference);
    // With the variable set, even to an empty value, the run rewrites the reference in the source
    // tree from toJson(). The first comparison below then holds by construction, and what the run
    // still tests is that toText() agrees. Changes to the references need reading before they are
    // kept.
    if (qEnvironmentVariableIsSet("KELVRA_WRITE_REFERENCES")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toJsonBytes(state.toJson()));
        // Flushes the text and lets the same QFile be opened again below, since opening a file
        // that is already open fails.
        file.close();
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray expected = file.readAll();
    // The tree and the direct writer are compared with the same bytes, so a change in formatting
    // has to be made in both.
    QCOMPARE(toJsonBytes(state.toJson()), expected);
    QCOMPARE(QByteArray::fromStdString(state.toText()), expected);
}

void TestCycleStateViews::daysSinceLastActivity()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 11), QTime(12, 0), Qt::UTC));
    // Passes the value through the parse, so the rows cover reading the date as well as counting.
    const auto daysFor = [](const Json &value) {
        return StudyCycleState::fromJson(Json{{"last_activity_at", value}}).daysSinceLastActivity();
    };
    QVERIFY(!daysFor(nullptr));
    // Full 24-hour periods are counted, not calendar days: from the 9th to the 11th the calendar
    // would say 2, but 47 hours hold one full period. The next line has exactly 48 hours and gives
    // 2.
    QCOMPARE(daysFor("2026-03-09T13:00:00Z"), std::optional<qint64>(1)); // 47 hours
    QCOMPARE(daysFor("2026-03-09T12:00:00Z"), std::optional<qint64>(2));
    QCOMPARE(daysFor("2026-03-11T11:59:00Z"), std::optional<qint64>(0));
    // A time ahead of the clock is not held at 0: 24 hours in the future give -1.
    QCOMPARE(daysFor("2026-03-12T12:00:00Z"), std::optional<qint64>(-1));
}

KELVRA_TEST_CLASS(TestCycleStateViews)
#include "tst_cycle_state_views.moc"
