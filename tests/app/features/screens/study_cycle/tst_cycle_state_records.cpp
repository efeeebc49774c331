// The cycle state's records read from small fixtures: required ids missing or of another
// type, text keys holding numbers, numbers sent as text and as reals, nested values and
// lists of the wrong type, unknown enumeration values; each outcome compared whole.

#include "cycle_test_support.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Table-driven checks of what the cycle records give when read from small JSON texts. A _data
// function lists JSON beside the expected outcome, and the slot of the same name hands its record
// type to KELVRA_CHECK_PARSE; reminderHour compares a single field itself. An empty optional
// stands for a parse that must fail. Otherwise the row starts from a default record and sets the
// fields that should differ, so it also pins which keys must leave their default untouched. The
// metatype declarations let those optionals travel in a QVariant column.
Q_DECLARE_METATYPE(std::optional<StudyCycleTopic>)
Q_DECLARE_METATYPE(std::optional<StudyCycleSubject>)
Q_DECLARE_METATYPE(std::optional<StudyCycleGroup>)
Q_DECLARE_METATYPE(std::optional<StudyCommitment>)
Q_DECLARE_METATYPE(std::optional<StudyCyclePriority>)
Q_DECLARE_METATYPE(std::optional<StudyCycleState>)

namespace {

// states() fixes the clock at this instant and states_data() expects it as the week start of a
// state that has none, so both must use the same constant.
const QDateTime kNow = QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);

// T appears only in the return type, so callers must name it, while Edit is deduced from the
// lambda. Fields the edit leaves alone keep the record type's own defaults, which are therefore
// not spelled out in the rows.
template<typename T, typename Edit>
std::optional<T> with(Edit edit)
{
    T record;
    edit(record);
    return record;
}

template<typename T>
void row(const char *name, const char *json, const std::optional<T> &expected)
{
    // The whole optional goes into the QVariant, so an expected failure is a valid QVariant
    // holding an empty optional, and one column type serves the six record types.
    QTest::newRow(name) << QByteArray(json) << QVariant::fromValue(expected);
}

// QtTest needs the columns before the first row, and a row's values are matched to them by
// position and type; the order here must stay that of the values streamed in row().
void columns()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expected");
}

// For timestamps that carry a Z or an offset.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// For dates without a zone, which are expected as local time. Where local time differs from UTC,
// the same fields give another instant here than in utc(), so a date read in the wrong zone shows
// up.
QDateTime wall(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

} // namespace

// QtTest pairs slots by name: it runs x_data() once and then x() for each row, so renaming one of
// a pair without the other leaves the test without its rows.
class TestCycleStateRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void topics_data();
    void topics() { KELVRA_CHECK_PARSE(StudyCycleTopic); }
    void subjects_data();
    void subjects() { KELVRA_CHECK_PARSE(StudyCycleSubject); }
    void groups_data();
    void groups() { KELVRA_CHECK_PARSE(StudyCycleGroup); }
    void commitments_data();
    void commitments() { KELVRA_CHECK_PARSE(StudyCommitment); }
    void priorities_data();
    void priorities() { KELVRA_CHECK_PARSE(StudyCyclePriority); }
    void states_data();
    void states()
    {
        // Must be built before the check and live through it, because a state without a usable
        // week_start is expected to take the current time.
        ScopedFixedClock clock(kNow);
        KELVRA_CHECK_PARSE(StudyCycleState);
    }
    void reminderHour_data();
    void reminderHour();
};

// A missing or non-text id fails the topic, and so do name and mastery_state of another type.
// Other keys are looser: what cannot be used is dropped and the topic survives.
void TestCycleStateRecords::topics_data()
{
    columns();
    using T = StudyCycleTopic;
    const auto fails = std::optional<T>();
    row<T>("id only: every default", R"({"id": "t1"})", with<T>([](T &t) { t.id = "t1"; }));
    row<T>("id missing", R"({"name": "Cinemática"})", fails);
    row<T>("id null", R"({"id": null})", fails);
    row<T>("id a number", R"({"id": 7})", fails);
    row<T>("name a number", R"({"id": "t1", "name": 3})", fails);
    row<T>("mastery state a flag", R"({"id": "t1", "mastery_state": true})", fails);
    // Numeric text is converted and reals lose their fraction towards zero: 3.9 gives 3, hence
    // high, and -5.9 gives -5 rather than -6. The text "abc" and the flag true are not numbers, so
    // size_seconds and round_blocks_done stay at their defaults.
    row<T>("numbers as text and as reals",
           R"({"id": "t1", "size": "3", "priority": 3.9, "pass_seconds": "120", "size_seconds": "abc",
               "target_seconds_week": 1800.7, "invested_seconds_week": -5.9, "size_factor": "1.5",
               "round_blocks": "2", "round_blocks_done": true})",
           with<T>([](T &t) {
               t.id = "t1";
               t.size = TopicSize::g;
               t.priority = TopicPriority::high;
               t.passSeconds = 120;
               t.targetSecondsWeek = 1800;
               t.investedSecondsWeek = -5;
               t.sizeFactor = 1.5;
               t.roundBlocks = 2;
           }));
    // Numbers outside the known values do not fail the topic; both fields keep their defaults.
    row<T>("unknown size and priority values", R"({"id": "t1", "size": 5, "priority": 0})",
           with<T>([](T &t) { t.id = "t1"; }));
    // Flags count as such only when they are JSON booleans, so "true", 0 and 1 change nothing. A
    // numeric note is dropped where a numeric name would fail the topic, the three unreadable
    // dates stay unset, and the link loses its surrounding blanks.
    row<T>("loose values of other keys",
           R"({"id": "t1", "in_progress": "true", "relearn": "true", "in_scope_current": 0, "note": 42,
               "link_url": "  https://exemplo.org/a  ", "last_studied_at": 12, "done_at": "",
               "next_review_due": "amanhã", "size_factor": null, "weak": 1})",
           with<T>([](T &t) {
               t.id = "t1";
               t.linkUrl = "https://exemplo.org/a";
           }));
    // A blank note counts as none. An explicit false for in_progress must be kept apart from an
    // absent key, because status() answers differently for the two.
    row<T>("blank note, explicit progress and dates",
           R"({"id": "t1", "note": "   ", "in_progress": false, "last_studied_at": "2026-03-09T10:00:00Z",
               "next_review_due": "2026-03-20", "mastery_state": "aprendido", "is_archived": true})",
           with<T>([](T &t) {
               t.id = "t1";
               t.inProgress = false;
               t.lastStudiedAt = utc(2026, 3, 9, 10);
               t.nextReviewDue = wall(2026, 3, 20);
               t.masteryState = "aprendido";
               t.isArchived = true;
           }));
}

void TestCycleStateRecords::subjects_data()
{
    columns();
    using S = StudyCycleSubject;
    const auto fails = std::optional<S>();
    row<S>("id only: every default", R"({"id": "s1"})", with<S>([](S &s) {
               s.id = "s1";
           }));
    row<S>("id missing", R"({"name": "Física"})", fails);
    row<S>("name a number", R"({"id": "s1", "name": 10})", fails);
    row<S>("a topic without id fails the subject", R"({"id": "s1", "topics": [{"name": "x"}]})", fails);
    // An object in place of the list is not taken for a single topic, even though it has an id.
    row<S>("topics not a list", R"({"id": "s1", "topics": {"id": "t1"}})", with<S>([](S &s) { s.id = "s1"; }));
    // Four of the five entries are not objects and are stepped over, leaving t2. An object without
    // an id, as two rows above, fails the whole subject instead.
    row<S>("non-object topics skipped", R"({"id": "s1", "topics": [1, "t", null, {"id": "t2"}, []]})",
           with<S>([](S &s) {
               s.id = "s1";
               // The expected topic comes from fromJson itself, so this row checks which entries
               // survive; how a topic is read is the business of topics_data().
               s.topics = {StudyCycleTopic::fromJson(Json{{"id", "t2"}})};
           }));
    // Null and unreadable text part ways here: a null sessions_per_round ends up with no value,
    // while "abc" for locked_minutes_week gives 0 and "x" for exam_phase gives 2.
    // plan_expected_blocks keeps its fraction, but difficulty 3.2 becomes 3.
    row<S>("nullable numbers",
           R"({"id": "s1", "locked_minutes_week": "abc", "sessions_per_round": null, "block_minutes": "40",
               "exam_phase": "x", "plan_expected_blocks": "2.5", "weight": "8", "difficulty": 3.2})",
           with<S>([](S &s) {
               s.id = "s1";
               s.lockedMinutesWeek = 0;
               s.sessionsPerRound.reset();
               s.blockMinutes = 40;
               s.examPhase = 2;
               s.planExpectedBlocks = 2.5;
               s.weight = 8;
               s.difficulty = 3;
           }));
}

void TestCycleStateRecords::groups_data()
{
    columns();
    using G = StudyCycleGroup;
    const auto fails = std::optional<G>();
    row<G>("id only: every default", R"({"id": "g1"})", with<G>([](G &g) { g.id = "g1"; }));
    row<G>("id missing", R"({"label": "ENEM"})", fails);
    row<G>("id a number", R"({"id": 1})", fails);
    row<G>("mode a number", R"({"id": "g1", "mode": 1})", fails);
    row<G>("olympiad id a number", R"({"id": "g1", "focus_olympiad_id": 12})", fails);
    row<G>("a subject without id fails the group", R"({"id": "g1", "subjects": [{"id": null}]})", fails);
    // Case and underscores matter: "Lista" and "retaFinal" are close to the known "lista" and
    // "reta_final" but match nothing, so mode and phase keep their defaults.
    row<G>("wire names compared exactly",
           R"({"id": "g1", "mode": "Lista", "phase": "retaFinal", "is_active": "false"})",
           with<G>([](G &g) { g.id = "g1"; }));
    // The two dates differ in kind: the bare date becomes local midnight, the one ending in Z
    // stays at 03:00 UTC.
    row<G>("wire names known",
           R"({"id": "g1", "mode": "rodizio", "phase": "reta_final", "is_active": false, "phase_mode": "off",
               "focus_olympiad_id": "obf", "template_slug": null, "days_until_target": "12",
               "target_date": "2026-11-08", "effective_target_date": "2026-11-08T03:00:00Z"})",
           with<G>([](G &g) {
               g.id = "g1";
               g.mode = StudyGroupMode::rodizio;
               g.phase = StudyPhase::retaFinal;
               g.isActive = false;
               g.phaseMode = "off";
               g.focusOlympiadId = "obf";
               g.daysUntilTarget = 12;
               g.targetDate = wall(2026, 11, 8);
               g.effectiveTargetDate = utc(2026, 11, 8, 3);
           }));
    row<G>("coverage of the wrong type", R"({"id": "g1", "coverage": [1, 2]})", with<G>([](G &g) { g.id = "g1"; }));
    // total_seconds and covered_seconds are whole numbers, so 60.5 becomes 60, while plan_ratio
    // keeps 0.5. The unreadable real_ratio and the null real_blocks_week leave their defaults, but
    // a null exam_stage_set clears its field.
    row<G>("coverage numbers",
           R"({"id": "g1", "coverage": {"total_seconds": "3600", "covered_seconds": 60.5, "plan_ratio": "0.5",
               "real_ratio": "x", "real_blocks_week": null}, "subjects": "none", "exam_stage_set": null})",
           with<G>([](G &g) {
               g.id = "g1";
               g.coverage.totalSeconds = 3600;
               g.coverage.coveredSeconds = 60;
               g.coverage.planRatio = 0.5;
               g.examStageSet.reset();
           }));
}

void TestCycleStateRecords::commitments_data()
{
    columns();
    using C = StudyCommitment;
    const auto fails = std::optional<C>();
    row<C>("id only: every default", R"({"id": "c1"})", with<C>([](C &c) { c.id = "c1"; }));
    row<C>("id missing", R"({"subject_id": "s1"})", fails);
    row<C>("intent a number", R"({"id": "c1", "intent": 2})", fails);
    row<C>("frequency a flag", R"({"id": "c1", "frequency": true})", fails);
    // The wire name "auto" maps to automatic, since auto is a C++ keyword and cannot name an
    // enumerator.
    row<C>("known frequency, numbers as text",
           R"({"id": "c1", "frequency": "auto", "weekday": "3", "minutes": 45.9, "is_exam": true, "group_id": "g1"})",
           with<C>([](C &c) {
               c.id = "c1";
               c.frequency = CommitmentFrequency::automatic;
               c.weekday = 3;
               c.minutes = 45;
               c.isExam = true;
               c.groupId = "g1";
           }));
    // An unknown text falls back to the default frequency, whereas a value that is not text fails
    // the commitment.
    row<C>("unknown frequency", R"({"id": "c1", "frequency": "daily"})", with<C>([](C &c) { c.id = "c1"; }));
}

void TestCycleStateRecords::priorities_data()
{
    columns();
    using P = StudyCyclePriority;
    const auto fails = std::optional<P>();
    row<P>("topic id only", R"({"topic_id": "t1"})", with<P>([](P &p) { p.topicId = "t1"; }));
    row<P>("topic id missing", R"({"topic_name": "Óptica"})", fails);
    row<P>("group label a number", R"({"topic_id": "t1", "group_label": 5})", fails);
    // The block is optional, but once sent as an object it must have its id, or the failure
    // spreads to the priority.
    row<P>("a next block without id fails the priority", R"({"topic_id": "t1", "next_block": {"total_blocks": 3}})",
           fails);
    // The total_blocks of 9 beside the block is ignored; the counts come from inside next_block,
    // where "4" gives 4 and 1.9 gives 1.
    row<P>("counts read inside the next block",
           R"({"topic_id": "t1", "total_blocks": 9, "deficit_ratio": "0.75",
               "next_block": {"block_id": "b1", "total_blocks": "4", "done_blocks": 1.9}})",
           with<P>([](P &p) {
               p.topicId = "t1";
               p.deficitRatio = 0.75;
               // Built from the id alone, so the block must compare equal without its counts,
               // which belong to the priority.
               p.nextBlock = StudyBlock::fromJson(Json{{"block_id", "b1"}});
               p.totalBlocks = 4;
               p.doneBlocks = 1;
           }));
    row<P>("next block of the wrong type", R"({"topic_id": "t1", "next_block": [{"id": "b1", "total_blocks": 2}]})",
           with<P>([](P &p) { p.topicId = "t1"; }));
}

void TestCycleStateRecords::states_data()
{
    columns();
    using S = StudyCycleState;
    const auto fails = std::optional<S>();
    // Without a usable week_start the week starts now, in local time, so even the empty object
    // needs this field set.
    const auto base = [](S &s) { s.weekStart = kNow.toLocalTime(); };
    row<S>("empty object: every default", "{}", with<S>(base));
    row<S>("not an object", "[]", fails);
    row<S>("fingerprint a number", R"({"fp": 12})", fails);
    row<S>("reminder mode a number", R"({"reminder_mode": 1})", fails);
    // One bad group is enough: the valid g1 before it does not save the state.
    row<S>("a group without id fails the state", R"({"groups": [{"id": "g1"}, {"label": "x"}]})", fails);
    row<S>("a commitment without id fails the state", R"({"commitments": [{"weekday": 2}]})", fails);
    row<S>("a top priority without topic id fails the state", R"({"top_priority": {"topic_name": "x"}})", fails);
    // A top_priority that is not an object counts as absent, while an object lacking its topic_id,
    // as in the row above, fails the state. The unreadable "soon" falls back to the current time.
    row<S>("nested values of the wrong type",
           R"({"blocks": [], "totals": "x", "top_priority": "t1", "round": 3, "groups": {"id": "g1"},
               "availability": "all", "commitments": null, "week_start": "soon"})",
           with<S>(base));
    row<S>("nested values read",
           R"({"fp": "abc", "week_start": "2026-03-09", "blocks": {"total": "12", "done": 4.5, "timer_done": 2},
               "totals": {"topics_behind": "3"}, "round": {}, "today_minutes": null, "pool_minutes_week": "600",
               "availability": [{"weekday": "2", "minutes": 90}, 5, {"minutes": "x"}],
               "last_activity_at": "2026-03-10T22:15:00-03:00", "reminder_enabled": "no",
               "sync_timer_goal": false, "block_minutes": "45"})",
           with<S>([](S &s) {
               s.fingerprint = "abc";
               s.weekStart = wall(2026, 3, 9);
               s.blocks.total = 12;
               s.blocks.done = 4;
               s.blocks.timerDone = 2;
               s.totals.topicsBehind = 3;
               // An empty object still makes a round, with its defaults, unlike a missing key or
               // the number 3 in the row before.
               s.round = StudyCycleRound{};
               s.poolMinutesWeek = 600;
               // Of three entries the bare 5 is skipped; {"minutes": "x"} is an object and stays,
               // with both numbers at 0.
               s.availability = {{2, 90}, {0, 0}};
               // 22:15 at -03:00 is 01:15 UTC on the following day.
               s.lastActivityAt = utc(2026, 3, 11, 1, 15);
               s.syncTimerGoal = false;
               s.blockMinutes = 45;
           }));
}

// Hours 1 to 23 are accepted. Outside that range the value is not moved to the nearest bound but
// replaced by 19, as is a missing or unreadable one; 6.8 is cut to 6.
void TestCycleStateRecords::reminderHour_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("hour");
    QTest::newRow("missing") << QByteArray() << 19;
    QTest::newRow("0") << QByteArray("0") << 19;
    QTest::newRow("24") << QByteArray("24") << 19;
    QTest::newRow("abc") << QByteArray("\"abc\"") << 19;
    QTest::newRow("1") << QByteArray("1") << 1;
    QTest::newRow("23") << QByteArray("23") << 23;
    QTest::newRow("text 7") << QByteArray("\"7\"") << 7;
    QTest::newRow("real 6.8") << QByteArray("6.8") << 6;
}

void TestCycleStateRecords::reminderHour()
{
    QFETCH(QByteArray, value);
    QFETCH(int, hour);
    // An empty value stands for a missing key. The others are parsed as JSON first, so "\"7\""
    // arrives as text and "7" would arrive as a number.
    const Json object = value.isEmpty() ? Json::object() : Json{{"reminder_hour", test::cycleJson(value)}};
    QCOMPARE(StudyCycleState::fromJson(object).reminderHour, hour);
}

KELVRA_TEST_CLASS(TestCycleStateRecords)
#include "tst_cycle_state_records.moc"
