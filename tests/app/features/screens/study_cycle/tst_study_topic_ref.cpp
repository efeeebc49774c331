// The study topic reference: its camelCase storage form and the read's failure rules, the
// links made from a block and from the top priority, the block allowance consumed session
// by session, and equality and hashing on topic and block alone.

#include "cycle_test_support.h"
#include "core/models/study_topic_ref.h"
#include "support/multi_test.h"

#include <QSet>
#include <QTest>

using namespace kelvra;

namespace {

// The actual seconds stand for study already credited to the block, so the pair (planned, actual)
// decides the closing allowance. The other fields are fixed because the tests below rely on them:
// topic t1, block b1, the colour, and the questoes intent, which gives the label "Resolver
// questões".
StudyBlock plannedBlock(int planned, int actual)
{
    StudyBlock b;
    b.id = QStringLiteral("b1");
    b.plannedSeconds = planned;
    b.actualSeconds = actual;
    b.intent = BlockIntent::questoes;
    b.topicId = QStringLiteral("t1");
    b.topicName = QStringLiteral("Óptica");
    b.subjectId = QStringLiteral("s1");
    b.subjectName = QStringLiteral("Física");
    b.groupId = QStringLiteral("g1");
    b.groupLabel = QStringLiteral("OBF");
    b.groupColor = QStringLiteral("#29B6F6");
    return b;
}

// Keys come back in the object's own iteration order, so comparing against a QStringList checks
// the order in which toJson writes them as well as their names.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys << QString::fromStdString(key);
    return keys;
}

} // namespace

// Qt Test runs each private slot as a test, and one with a partner named with the _data suffix
// runs once per row of that partner's table.
class TestStudyTopicRef : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readStoredForm_data();
    void readStoredForm();
    void storedKeySets();
    void closeAllowance_data();
    void closeAllowance();
    void allowanceConsumedBySessions();
    void copyWithKeepsOrClearsTheLink();
    void path_data();
    void path();
    void equalityAndHashIgnoreAllButTopicAndBlock();
};

void TestStudyTopicRef::readStoredForm_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("outcome"); // "none", "fail", or the stored form read back
    // The expected text goes through fromUtf8 because it may hold accented characters, while the
    // input stays as raw bytes for the parser.
    const auto row = [](const char *name, const char *json, const char *outcome) {
        QTest::newRow(name) << QByteArray(json) << QString::fromUtf8(outcome);
    };
    row("nothing", "null", "none");
    row("not a map", R"(["t1"])", "none");
    row("topic id missing", R"({"topicName": "Óptica"})", "none");
    row("topic id null", R"({"topicId": null})", "none");
    // The numeric topicName would fail on its own, as a later row shows, but an empty topic id
    // ends the read with no reference before that field's type matters.
    row("topic id empty", R"({"topicId": "", "topicName": 4})", "none");
    // A topic id that is absent, null or empty means there is no reference; one of the wrong type
    // is an error.
    row("topic id a number", R"({"topicId": 5})", "fail");
    row("topic name a number", R"({"topicId": "t1", "topicName": 3})", "fail");
    row("colour a number", R"({"topicId": "t1", "colorHex": 8})", "fail");
    row("block id a number", R"({"topicId": "t1", "blockId": 8})", "fail");
    row("allowance as text", R"({"topicId": "t1", "blockCloseSeconds": "12"})", "fail");
    // Missing texts are written back as empty strings and the colour takes its default, but the
    // three block keys are left out entirely rather than written as null.
    row("topic id only",
        R"({"topicId": "t1"})",
        R"({"topicId":"t1","topicName":"","subjectName":"","groupId":"","groupLabel":"","colorHex":"#8B45A3"})");
    row("nulls take defaults",
        R"({"topicId": "t1", "topicName": null, "colorHex": null, "blockId": null, "blockCloseSeconds": null})",
        R"({"topicId":"t1","topicName":"","subjectName":"","groupId":"","groupLabel":"","colorHex":"#8B45A3"})");
    // The fraction is dropped, not rounded: 12.9 reads as 12. A short colour such as #fff is kept
    // as it was written.
    row("allowance truncated",
        R"({"topicId": "t1", "blockId": "b1", "intentLabel": "Revisar", "blockCloseSeconds": 12.9, "colorHex": "#fff"})",
        R"({"topicId":"t1","topicName":"","subjectName":"","groupId":"","groupLabel":"","colorHex":"#fff",)"
        R"("blockId":"b1","intentLabel":"Revisar","blockCloseSeconds":12})");
    // The read neither clamps a negative allowance nor discards one that has no block id, so -4
    // survives the round trip.
    row("allowance without link kept as stored", R"({"topicId": "t1", "blockCloseSeconds": -4})",
        R"({"topicId":"t1","topicName":"","subjectName":"","groupId":"","groupLabel":"","colorHex":"#8B45A3",)"
        R"("blockCloseSeconds":-4})");
}

void TestStudyTopicRef::readStoredForm()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, outcome);
    QString got;
    try {
        // Only StudyCycleParseError counts as the expected failure; an exception of another type
        // is not caught here and so can't pass for "fail".
        const auto ref = StudyTopicRef::fromJson(test::cycleJson(json));
        got = ref ? toJsonText(ref->toJson()) : QStringLiteral("none");
    } catch (const StudyCycleParseError &) {
        got = QStringLiteral("fail");
    }
    QCOMPARE(got, outcome);
}

void TestStudyTopicRef::storedKeySets()
{
    StudyCyclePriority priority;
    priority.topicId = QStringLiteral("t1");
    priority.topicName = QStringLiteral("Óptica");
    priority.groupColor = QStringLiteral("#4CAF50");
    const auto fromPriority = StudyTopicRef::fromPriority(priority);
    QCOMPARE(keysOf(fromPriority.toJson()),
             (QStringList{"topicId", "topicName", "subjectName", "groupId", "groupLabel", "colorHex"}));
    QCOMPARE(fromPriority.colorHex, QStringLiteral("#4CAF50"));

    const auto fromBlock = StudyTopicRef::fromBlock(plannedBlock(3000, 2000));
    const Json stored = fromBlock.toJson();
    QCOMPARE(keysOf(stored), (QStringList{"topicId", "topicName", "subjectName", "groupId", "groupLabel", "colorHex",
                                          "blockId", "intentLabel", "blockCloseSeconds"}));
    // Sixty percent of 3000 is 1800, and 2000 is already credited, so nothing is left. The key is
    // still written, which keeps a zero allowance distinct from an absent one.
    QCOMPARE(stored.at("blockCloseSeconds").get<int>(), 0);
    QCOMPARE(stored.at("intentLabel").get<QString>(), QStringLiteral("Resolver questões"));
    // The stored colour has no alpha part; color() makes it fully opaque.
    QCOMPARE(fromBlock.color().argb, QRgb(0xFF29B6F6));

    // The stored form reads back field for field.
    const auto back = StudyTopicRef::fromJson(stored);
    // QVERIFY leaves the test on failure, so the dereference that follows is never reached with an
    // empty optional.
    QVERIFY(back);
    QCOMPARE(back->toJson(), stored);
}

// The allowance is sixty percent of the plan less the credited time, not below zero: 3000 gives
// 1800, and 1000 credited leaves 800. Fractions such as 60.6 end up at the next whole second, 61.
void TestStudyTopicRef::closeAllowance_data()
{
    QTest::addColumn<int>("planned");
    QTest::addColumn<int>("credited");
    QTest::addColumn<int>("allowance");
    QTest::newRow("3000 with 1000 credited") << 3000 << 1000 << 800;
    QTest::newRow("3000 with 2000 credited") << 3000 << 2000 << 0;
    QTest::newRow("3000 untouched") << 3000 << 0 << 1800;
    QTest::newRow("125: exactly 75") << 125 << 0 << 75;
    QTest::newRow("101: 60.6 rounds up") << 101 << 0 << 61;
    QTest::newRow("1: 0.6 rounds up") << 1 << 0 << 1;
    QTest::newRow("no plan") << 0 << 0 << 0;
    QTest::newRow("a negative plan") << -100 << 0 << 0;
}

void TestStudyTopicRef::closeAllowance()
{
    QFETCH(int, planned);
    QFETCH(int, credited);
    QFETCH(int, allowance);
    const auto ref = StudyTopicRef::fromBlock(plannedBlock(planned, credited));
    // Comparing with a filled optional means that a zero allowance must be present as 0, not
    // missing.
    QCOMPARE(ref.blockCloseSeconds, std::optional<int>(allowance));
    QCOMPARE(ref.blockId, std::optional<QString>("b1"));
}

void TestStudyTopicRef::allowanceConsumedBySessions()
{
    // 800 s left: sessions take it down; the one that uses it up drops the link, the topic stays.
    StudyTopicRef ref = StudyTopicRef::fromBlock(plannedBlock(3000, 1000));
    QList<std::optional<int>> allowances;
    // Starting at 800, 300 leaves 500, 499 leaves 1, and a session of 0 changes nothing. The next
    // second brings it to zero, which clears the link, and the 600 then falls on a reference
    // without a block and has no effect.
    for (const int seconds : {300, 499, 0, 1, 600}) {
        ref = ref.afterSession(seconds);
        allowances << ref.blockCloseSeconds;
        QCOMPARE(ref.topicId, QStringLiteral("t1"));
    }
    QCOMPARE(allowances, (QList<std::optional<int>>{500, 1, 1, std::nullopt, std::nullopt}));
    QVERIFY(!ref.blockId && !ref.intentLabel);

    const auto exact = StudyTopicRef::fromBlock(plannedBlock(3000, 1000)).afterSession(800);
    QVERIFY(!exact.blockId && !exact.intentLabel && !exact.blockCloseSeconds);

    // A block link without an allowance counts as having nothing left, so even a session of zero
    // seconds drops it.
    StudyTopicRef noAllowance = StudyTopicRef::fromBlock(plannedBlock(3000, 0));
    noAllowance.blockCloseSeconds.reset();
    QVERIFY(!noAllowance.afterSession(0).blockId);

    // Without a block id the session is ignored: 40 stays 40 although 100 seconds would have used
    // it up.
    StudyTopicRef unlinked = StudyTopicRef::fromPriority(StudyCyclePriority{});
    unlinked.blockCloseSeconds = 40; // read from a stored form without block
    QCOMPARE(unlinked.afterSession(100).blockCloseSeconds, std::optional<int>(40));
}

void TestStudyTopicRef::copyWithKeepsOrClearsTheLink()
{
    const auto ref = StudyTopicRef::fromBlock(plannedBlock(3000, 0));
    const auto kept = ref.copyWith();
    QCOMPARE(kept.toJson(), ref.toJson());
    const auto shorter = ref.copyWith(120);
    QCOMPARE(shorter.blockCloseSeconds, std::optional<int>(120));
    QCOMPARE(shorter.intentLabel, ref.intentLabel);
    // The clear flag wins over the new allowance, so the 120 passed with it is not kept.
    const auto cleared = ref.copyWith(120, true);
    QVERIFY(!cleared.blockId && !cleared.intentLabel && !cleared.blockCloseSeconds);
    QCOMPARE(cleared.topicName, ref.topicName);
    QCOMPARE(keysOf(cleared.toJson()).size(), 6);
}

void TestStudyTopicRef::path_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("path");
    QTest::newRow("both") << "Física" << "Óptica" << "Física › Óptica";
    QTest::newRow("topic alone") << "" << "Óptica" << "Óptica";
    // A missing topic name replaces the whole path with a general label, and the subject is not
    // shown even though it is set.
    QTest::newRow("no topic name") << "Física" << "" << "Conteúdo do ciclo";
}

void TestStudyTopicRef::path()
{
    QFETCH(QString, subject);
    QFETCH(QString, topic);
    QFETCH(QString, path);
    StudyTopicRef ref;
    ref.topicId = QStringLiteral("t1");
    ref.subjectName = subject;
    ref.topicName = topic;
    QCOMPARE(ref.path(), path);
}

void TestStudyTopicRef::equalityAndHashIgnoreAllButTopicAndBlock()
{
    const auto linked = StudyTopicRef::fromBlock(plannedBlock(3000, 1000));
    // The allowance falls from 800 to 500 but the block link stays, so both values must still be
    // equal and, for use in a QSet, share a hash.
    const auto later = linked.afterSession(300);
    QVERIFY(later == linked);
    QCOMPARE(qHash(later), qHash(linked));

    StudyTopicRef renamed = linked;
    renamed.topicName = QStringLiteral("Outro nome");
    renamed.colorHex = QStringLiteral("#000000");
    QVERIFY(renamed == linked);

    const auto unlinked = linked.copyWith(std::nullopt, true);
    QVERIFY(!(unlinked == linked));
    StudyTopicRef otherBlock = linked;
    otherBlock.blockId = QStringLiteral("b2");
    QVERIFY(!(otherBlock == linked));
    StudyTopicRef emptyBlock = linked;
    emptyBlock.blockId = QString();
    QVERIFY(!(emptyBlock == unlinked)); // an empty block id is still a link
    // This reference comes from a priority with no names or colour set, yet it equals the unlinked
    // one because both have topic t1 and no block.
    QVERIFY(unlinked == StudyTopicRef::fromPriority([] {
                StudyCyclePriority p;
                p.topicId = QStringLiteral("t1");
                return p;
            }()));

    // Six values go in and four remain: linked, later and renamed collapse into one, while no
    // block, block b2 and the empty block id each stay apart.
    const QSet<StudyTopicRef> refs{linked, later, renamed, unlinked, otherBlock, emptyBlock};
    QCOMPARE(refs.size(), 4);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
KELVRA_TEST_CLASS(TestStudyTopicRef)
#include "tst_study_topic_ref.moc"
