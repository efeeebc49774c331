// Round blocks and today's agenda read from small fixtures: the block id and its fall-back,
// text keys of another type, numbers as text, unknown enumeration values; the block getters
// at their clamps, the minute-of-day text, and the credit replies that never fail.

#include "cycle_test_support.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/models/study_cycle_round_blocks.h"
#include "features/screens/study_cycle/models/study_cycle_today.h"
#include "platform/async/clock.h"
#include "support/optional_int_metatype.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// QVariant::fromValue in addParseRow needs these types declared first. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<StudyBlock>)
Q_DECLARE_METATYPE(std::optional<StudyCycleRoundBlocks>)
Q_DECLARE_METATYPE(std::optional<StudyCycleToday>)
Q_DECLARE_METATYPE(std::optional<StudyWindow>)
Q_DECLARE_METATYPE(std::optional<StudyCreditResult>)
Q_DECLARE_METATYPE(std::optional<StudyCheckinResult>)

namespace {

// The fixed moment serves both as the clock during parsing and as the expected day in the rows
// without a date, so the two cannot drift apart.
const QDateTime kParsedAt = QDateTime(QDate(2026, 3, 11), QTime(9, 30), Qt::UTC);

// Starts from a default record and applies the edit, so a row names only what differs from the
// defaults. The result always holds a value, meaning that the parse must succeed.
template<typename T, typename Edit>
std::optional<T> given(Edit edit)
{
    T record;
    edit(record);
    return record;
}

// An empty optional as expected value means that parsing must fail. The value travels inside a
// QVariant because the record type changes from table to table while the column declaration stays
// the same.
template<typename T>
void addParseRow(const char *name, const char *json, const std::optional<T> &expected)
{
    QTest::newRow(name) << QByteArray(json) << QVariant::fromValue(expected);
}

// Has to run before the first addParseRow of a table, since Qt Test needs the columns before it
// accepts rows, and in this order.
void parseColumns()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expected");
}

StudyBlock blockWithId(const char *id)
{
    StudyBlock b;
    b.id = QString::fromLatin1(id);
    return b;
}

} // namespace

class TestCycleBlockRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blocks_data();
    void blocks() { KELVRA_CHECK_PARSE(StudyBlock); }
    void blockGetters_data();
    void blockGetters();
    void roundBlocks_data();
    void roundBlocks() { KELVRA_CHECK_PARSE(StudyCycleRoundBlocks); }
    void today_data();
    void today()
    {
        // The clock must be fixed before the parse, because a reply without a date takes the
        // current moment as its day. It stays fixed until the slot ends.
        ScopedFixedClock clock(kParsedAt);
        KELVRA_CHECK_PARSE(StudyCycleToday);
    }
    void agendaViews();
    void windows_data();
    void windows() { KELVRA_CHECK_PARSE(StudyWindow); }
    void windowViewsAndWriteForm();
    void minuteOfDay_data();
    void minuteOfDay();
    void credits_data();
    void credits() { KELVRA_CHECK_PARSE(StudyCreditResult); }
    void checkins_data();
    void checkins() { KELVRA_CHECK_PARSE(StudyCheckinResult); }
    void intentsAndLabels();
};

void TestCycleBlockRecords::blocks_data()
{
    parseColumns();
    using B = StudyBlock;
    // Shared by the rows in which a wrong type rejects the whole block instead of falling back to
    // a default.
    const auto fails = std::optional<B>();
    addParseRow<B>("id only: every default", R"({"id": "b1"})", blockWithId("b1"));
    addParseRow<B>("block id when id is missing", R"({"block_id": "b2"})", blockWithId("b2"));
    // Null counts as missing, so the fall-back to block_id applies.
    addParseRow<B>("block id when id is null", R"({"id": null, "block_id": "b2"})", blockWithId("b2"));
    addParseRow<B>("id before block id", R"({"id": "b1", "block_id": "b2"})", blockWithId("b1"));
    addParseRow<B>("neither id", R"({"topic_id": "t1"})", fails);
    addParseRow<B>("block id a number", R"({"block_id": 4})", fails);
    // An id of the wrong type is not treated as missing: the parse fails although block_id would
    // be usable.
    addParseRow<B>("id a number", R"({"id": 4, "block_id": "b2"})", fails);
    // From here to the subject name, a text key holding a number or a flag fails the block.
    // Numbers are treated more gently, as the later rows show.
    addParseRow<B>("kind a number", R"({"id": "b1", "kind": 1})", fails);
    addParseRow<B>("intent a number", R"({"id": "b1", "intent": 2})", fails);
    addParseRow<B>("status a flag", R"({"id": "b1", "status": true})", fails);
    addParseRow<B>("note a number", R"({"id": "b1", "note": 5})", fails);
    addParseRow<B>("check-in reason a number", R"({"id": "b1", "checkin_reason": 3})", fails);
    addParseRow<B>("origin a number", R"({"id": "b1", "origin": 1})", fails);
    addParseRow<B>("group icon a flag", R"({"id": "b1", "group_icon": false})", fails);
    addParseRow<B>("subject name a number", R"({"id": "b1", "subject_name": 9})", fails);
    // Matching is exact, so "Done" and "Questoes" are unknown and leave the defaults in place. The
    // kind is free text and is kept as it came, and a note of blanks only becomes no note.
    addParseRow<B>("unknown values",
                   R"({"id": "b1", "status": "Done", "intent": "Questoes", "checkin_reason": "later",
                       "kind": "Review", "scheduled_weekday": "x", "note": "   "})",
                   given<B>([](B &b) {
                       b.id = "b1";
                       b.kind = "Review";
                   }));
    // Reals lose their fraction towards zero, 600.9 to 600 and -3.5 to -3, and a negative timer is
    // kept. The skip count "x" falls back to its default, and the text "true" is no flag, so
    // undoable stays unset. The note is trimmed.
    addParseRow<B>("known values, numbers as text and reals",
                   R"({"id": "b1", "status": "skipped", "intent": "simulado", "checkin_reason": "topic_end",
                       "note": "  capítulo 3 ", "planned_seconds": "2400", "actual_seconds": 600.9,
                       "skip_count": "x", "timer_seconds": -3.5, "completed_at": "2026-03-10T20:00:00Z",
                       "undoable": "true", "checkin_pending": true, "is_commitment": true, "topic_implicit": true,
                       "topic_id": "t1", "group_color": "#4CAF50", "origin": null, "group_icon": "atom"})",
                   given<B>([](B &b) {
                       b.id = "b1";
                       b.status = BlockStatus::skipped;
                       b.intent = BlockIntent::simulado;
                       b.checkinReason = CheckinReason::topicEnd;
                       b.note = "capítulo 3";
                       b.plannedSeconds = 2400;
                       b.actualSeconds = 600;
                       b.timerSeconds = -3;
                       b.completedAt = QDateTime(QDate(2026, 3, 10), QTime(20, 0), Qt::UTC);
                       b.checkinPending = true;
                       b.isCommitment = true;
                       b.topicImplicit = true;
                       b.topicId = "t1";
                       b.groupColor = "#4CAF50";
                   }));
}

void TestCycleBlockRecords::blockGetters_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("planned");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<double>("progress");
    QTest::addColumn<bool>("withTimer");
    QTest::addColumn<bool>("partial");
    // Keeps the values in the order of the columns above, which the stream operators depend on.
    const auto row = [](const char *name, const char *json, int planned, int remaining, double progress, bool withTimer,
                        bool partial) {
        QTest::newRow(name) << QByteArray(json) << planned << remaining << progress << withTimer << partial;
    };
    row("untouched", R"({"id": "b", "planned_seconds": 3000})", 50, 50, 0.0, false, false);
    // 100 seconds are left, under two minutes, but the remaining time never goes below five.
    row("two minutes left rise to five", R"({"id": "b", "planned_seconds": 3000, "actual_seconds": 2900})", 50, 5,
        2900.0 / 3000, false, true);
    // Past the plan the progress stops at 1.0, and the remaining time stays at the floor of five
    // instead of turning negative.
    row("over the plan", R"({"id": "b", "planned_seconds": 3000, "actual_seconds": 3600})", 50, 5, 1.0, false, true);
    row("short plan keeps five", R"({"id": "b", "planned_seconds": 120})", 2, 5, 0.0, false, false);
    // With no plan the progress is 0.0 rather than a division by zero, although a minute was
    // studied and the block counts as partly done.
    row("no plan", R"({"id": "b", "planned_seconds": 0, "actual_seconds": 60})", 0, 5, 0.0, false, true);
    // 90 seconds are 1.5 minutes and give 2. The block is done but has no timer time, so it does
    // not count as done with the timer.
    row("planned half a minute rounds away from zero", R"({"id": "b", "planned_seconds": 90, "status": "done"})", 2, 5,
        0.0, false, false);
    // No plan is given, so the default of 3000 seconds applies and 1800 is exactly 60 %, which is
    // still enough. A done block no longer has partial progress.
    row("done, timer at 60 %", R"({"id": "b", "status": "done", "timer_seconds": 1800, "actual_seconds": 3000})", 50, 5,
        1.0, true, false);
    row("done, timer just under", R"({"id": "b", "status": "done", "timer_seconds": 1799})", 50, 50, 0.0, false, false);
    // The same timer value does not count while the block is pending: the done status is needed as
    // well. 1200 seconds remain, which is 20 minutes.
    row("timer at 60 % but pending", R"({"id": "b", "timer_seconds": 1800, "actual_seconds": 1800})", 50, 20, 0.6,
        false, true);
    // Skipping ends the partial state although a second was studied; the progress still shows it.
    row("skipped with time", R"({"id": "b", "status": "skipped", "actual_seconds": 1})", 50, 50, 1.0 / 3000, false, false);
}

void TestCycleBlockRecords::blockGetters()
{
    QFETCH(QByteArray, json);
    QFETCH(int, planned);
    QFETCH(int, remaining);
    QFETCH(double, progress);
    QFETCH(bool, withTimer);
    QFETCH(bool, partial);
    const auto block = StudyBlock::fromJson(test::cycleJson(json));
    QCOMPARE(block.plannedMinutes(), planned);
    QCOMPARE(block.remainingMinutes(), remaining);
    // QCOMPARE on doubles is approximate, so the rows can give the progress as a quotient such as
    // 2900.0 / 3000.
    QCOMPARE(block.progress(), progress);
    QCOMPARE(block.doneWithTimer(), withTimer);
    QCOMPARE(block.hasPartialProgress(), partial);
}

void TestCycleBlockRecords::roundBlocks_data()
{
    parseColumns();
    using R = StudyCycleRoundBlocks;
    addParseRow<R>("empty reply", "{}", R{});
    // The number is what makes a round: an id alone leaves the result equal to that of an empty
    // reply.
    addParseRow<R>("round without number", R"({"round": {"id": "r1"}})", R{});
    // A malformed round is ignored and the rest of the reply is still read.
    addParseRow<R>("round not an object", R"({"round": 5, "blocks_dirty": true})",
                   given<R>([](R &r) { r.blocksDirty = true; }));
    // The 7 is passed over because it is no object, and the blocks around it keep their order.
    addParseRow<R>("number as text, blocks skipped when not objects",
                   R"({"round": {"number": "3"}, "blocks": [{"id": "b1"}, 7, {"block_id": "b2"}]})",
                   given<R>([](R &r) {
                       r.roundNumber = 3;
                       r.blocks = {blockWithId("b1"), blockWithId("b2")};
                   }));
    // An object without any id is worse than a foreign entry: it fails the whole reply, including
    // the good block before it.
    addParseRow<R>("a block without id fails the list", R"({"blocks": [{"id": "b1"}, {"topic_id": "t"}]})",
                   std::optional<R>());
    addParseRow<R>("blocks not a list", R"({"blocks": {"id": "b1"}})", R{});
}

void TestCycleBlockRecords::today_data()
{
    parseColumns();
    using T = StudyCycleToday;
    // The day is held in local time, so the fixed UTC moment is converted before the comparison.
    const auto now = [](T &t) { t.today = kParsedAt.toLocalTime(); };
    addParseRow<T>("empty reply: the day is the moment of parsing", "{}", given<T>(now));
    addParseRow<T>("an agenda item without block id fails", R"({"agenda": [{"scheduled": true}]})", std::optional<T>());
    addParseRow<T>("an exam notice's kind a number", R"({"exam_notices": [{"kind": 1}]})", std::optional<T>());
    // The reason does not show up in the expected check-ins below, but its type is still checked.
    addParseRow<T>("a check-in's reason a number", R"({"checkins": [{"block_id": "b", "reason": 2}]})",
                   std::optional<T>());
    // Windows are lenient where notices and check-ins are strict: the label is dropped, and the
    // missing times become 480 to 600.
    addParseRow<T>("a window's label of another type is dropped", R"({"windows": [{"weekday": 2, "label": 7}]})",
                   given<T>([&now](T &t) {
                       now(t);
                       t.windows = {StudyWindow{2, 480, 600, std::nullopt}};
                   }));
    // One reply covers the fall-backs together: "x" in the agenda is skipped, 120.5 minutes become
    // 120, and the unreadable now_minute does no harm. A notice without a colour gets the default
    // one, and its kind turns into a flag that is true for "day" and false for "eve". A check-in
    // without block id is kept with an empty id, unlike an agenda item, which would fail.
    addParseRow<T>("everything read",
                   R"({"today": "2026-03-11", "weekday": "3", "is_rest_day": false, "available_minutes": 120.5,
                       "remaining_minutes_today": "70", "windows_over": true, "flexible": true, "today_override": null,
                       "agenda": [{"id": "b1", "scheduled": true, "start_minute": "480", "end_minute": 530, "is_now": true},
                                  {"block_id": "b2", "start_minute": null}, "x"],
                       "done_today": [{"id": "b0", "status": "done"}], "done_seconds_today": 1530,
                       "exam_notices": [{"group_label": "OBF", "kind": "day", "group_id": null, "date": 5},
                                        {"group_label": "ENEM", "group_color": "#EF5350", "kind": "eve"}],
                       "checkins": [{"block_id": "b0", "topic_name": "Óptica", "kind": "review", "reason": "fast"},
                                    {"topic_name": "Ondas"}],
                       "now_minute": "whatever"})",
                   given<T>([](T &t) {
                       // A plain date becomes midnight in local time, not in UTC.
                       t.today = QDateTime(QDate(2026, 3, 11), QTime(0, 0), Qt::LocalTime);
                       t.weekday = 3;
                       t.availableMinutes = 120;
                       t.remainingMinutesToday = 70;
                       t.windowsOver = true;
                       t.flexible = true;
                       t.agenda = {StudyAgendaItem{blockWithId("b1"), true, 480, 530, true},
                                   StudyAgendaItem{blockWithId("b2"), false, std::nullopt, std::nullopt, false}};
                       StudyBlock done = blockWithId("b0");
                       done.status = BlockStatus::done;
                       t.doneToday = {done};
                       t.doneSecondsToday = 1530;
                       t.examNotices = {StudyExamNotice{"OBF", "#8B45A3", true},
                                        StudyExamNotice{"ENEM", "#EF5350", false}};
                       t.checkins = {StudyPendingCheckin{"b0", "Óptica", true}, StudyPendingCheckin{"", "Ondas", false}};
                   }));
}

void TestCycleBlockRecords::agendaViews()
{
    const auto today = StudyCycleToday::fromJson(test::cycleJson(R"({"done_seconds_today": 1530, "agenda": [
        {"id": "b1", "start_minute": 480, "end_minute": 530},
        {"id": "b2", "scheduled": true},
        {"id": "b3"},
        {"id": "b4", "start_minute": 1380, "end_minute": 1440}]})"));
    // 1530 seconds are 25.5 minutes and round up to 26.
    QCOMPARE(today.doneMinutesToday(), 26);
    // No item is marked as the one running now, so the first of the agenda is taken as current,
    // and upcoming holds the other three.
    QCOMPARE(today.current()->block.id, QStringLiteral("b1"));
    QStringList ranges;
    for (const auto &item : today.agenda)
        ranges << item.rangeLabel();
    // An item without times reads "Hoje" when it is scheduled and "Sem horário" when it is not.
    // The end at minute 1440 shows as 23:00 because the hour is capped at 23.
    QCOMPARE(ranges, (QStringList{"08:00 – 08:50", "Hoje", "Sem horário", "23:00 – 23:00"}));
    QCOMPARE(today.upcoming().size(), 3);
    QCOMPARE(today.upcoming().first().block.id, QStringLiteral("b2"));
    QCOMPARE(today.agenda.at(2).startLabel(), QStringLiteral("--:--"));

    const auto single = StudyCycleToday::fromJson(test::cycleJson(R"({"agenda": [{"id": "b1"}]})"));
    QCOMPARE(single.current()->block.id, QStringLiteral("b1"));
    QVERIFY(single.upcoming().isEmpty());
    const auto none = StudyCycleToday::fromJson(Json::object());
    // With an empty agenda there is no current item, so callers must check the result before they
    // use it.
    QVERIFY(!none.current());
    QVERIFY(none.upcoming().isEmpty());
}

void TestCycleBlockRecords::windows_data()
{
    parseColumns();
    using W = StudyWindow;
    addParseRow<W>("empty row: 08:00 to 10:00 on Sunday", "{}", W{});
    // The blanks around the label stay, whereas a block's note is trimmed.
    addParseRow<W>("numbers as text, label kept as it is",
                   R"({"weekday": "5", "start_minute": "1140", "end_minute": 1260.5, "label": " Noite "})",
                   W{5, 1140, 1260, QStringLiteral(" Noite ")});
    // Nothing here makes a window fail: the unreadable start falls back to 480 as well.
    addParseRow<W>("label of another type dropped", R"({"label": ["x"], "start_minute": "x"})", W{});
    addParseRow<W>("label null", R"({"label": null})", W{});
}

void TestCycleBlockRecords::windowViewsAndWriteForm()
{
    // An end before the start gives a length of zero, never a negative one.
    QCOMPARE((StudyWindow{1, 600, 480, std::nullopt}).minutes(), 0);
    // Both ends are held within the day, 0 to 1440, before the length is taken.
    QCOMPARE((StudyWindow{1, -100, 2000, std::nullopt}).minutes(), 1440);
    QCOMPARE((StudyWindow{1, 1380, 1440, std::nullopt}).minutes(), 60);
    // The length of this window is 60 minutes although both ends read 23:00, so a duration must
    // come from the minutes and not from the label.
    QCOMPARE((StudyWindow{1, 1380, 1440, std::nullopt}).rangeLabel(), QStringLiteral("23:00 – 23:00"));
    QCOMPARE((StudyWindow{}).rangeLabel(), QStringLiteral("08:00 – 10:00"));

    const StudyWindow labelled{3, 420, 510, QStringLiteral("Manhã")};
    QCOMPARE(labelled.toJson(), (Json{{"weekday", 3}, {"start_minute", 420}, {"end_minute", 510}, {"label", "Manhã"}}));
    // Without a label the key is left out of the written form, not sent as null.
    const Json plain = StudyWindow{}.toJson();
    QCOMPARE(plain, (Json{{"weekday", 0}, {"start_minute", 480}, {"end_minute", 600}}));
    QVERIFY(StudyWindow::fromJson(labelled.toJson()) == labelled);
}

void TestCycleBlockRecords::minuteOfDay_data()
{
    QTest::addColumn<std::optional<int>>("minute");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << std::optional<int>() << "--:--";
    QTest::newRow("0") << std::optional<int>(0) << "00:00";
    QTest::newRow("480") << std::optional<int>(480) << "08:00";
    QTest::newRow("605") << std::optional<int>(605) << "10:05";
    QTest::newRow("1439") << std::optional<int>(1439) << "23:59";
    // The day's end keeps the hours within the day, as the engine's screens show it.
    QTest::newRow("1440") << std::optional<int>(1440) << "23:00";
    // 1500 / 60 is 25, capped at 23, and the minutes left over are 0.
    QTest::newRow("1500") << std::optional<int>(1500) << "23:00";
    // Below zero the hour is held at 0 and the minutes are still shown without a sign, so -30 and
    // -90 both read 00:30.
    QTest::newRow("-30") << std::optional<int>(-30) << "00:30";
    QTest::newRow("-90") << std::optional<int>(-90) << "00:30";
}

void TestCycleBlockRecords::minuteOfDay()
{
    QFETCH(std::optional<int>, minute);
    QFETCH(QString, text);
    QCOMPARE(hhmm(minute), text);
}

void TestCycleBlockRecords::credits_data()
{
    parseColumns();
    using C = StudyCreditResult;
    addParseRow<C>("empty reply", "{}", C{});
    // A credit reply falls back field by field: a streak that is a list, the text "true" and the
    // number 1 in place of flags all leave the defaults, and the parse still succeeds.
    addParseRow<C>("nothing unreadable fails",
                   R"({"minutes": "x", "xp": [1], "streak": [{"status": "updated"}], "mastered_xp": "abc",
                       "is_manual": "true", "round_closed": 1})",
                   C{});
    addParseRow<C>("streak without status or number", R"({"streak": {"status": 1, "new_streak": "x"}})", C{});
    // The values stand in field order: "50" is read from text, 35.8 is cut to 35, 12 is the new
    // streak and 5 the XP it gained. The mastery XP of 15 only ends up as a flag, and round_xp is
    // not kept.
    addParseRow<C>("everything read",
                   R"({"minutes": "50", "xp": 35.8, "is_manual": true, "pass_completed": true, "mastered_xp": "15",
                       "round_closed": true, "streak": {"status": "updated", "new_streak": "12", "xp_gained": 5},
                       "mastery_counted": true, "round_xp": 40})",
                   C{50, 35, true, true, 12, true, true, true, 5});
    // A streak that was only kept still delivers its number, but sets no flag. Zero mastery XP
    // counts as none.
    addParseRow<C>("streak kept, mastery XP zero", R"({"streak": {"status": "kept", "new_streak": 4}, "mastered_xp": 0})",
                   given<C>([](C &c) { c.newStreak = 4; }));
}

void TestCycleBlockRecords::checkins_data()
{
    parseColumns();
    using C = StudyCheckinResult;
    addParseRow<C>("empty reply", "{}", C{});
    addParseRow<C>("everything read",
                   R"({"already_answered": true, "extra_blocks_added": "2", "review_added": true,
                       "mastery_deferred": true, "review_demoted": true})",
                   C{true, 2, true, true, true});
    // A count that is an object becomes 0, and the text "true" is not accepted as a flag.
    addParseRow<C>("unreadable count is zero", R"({"extra_blocks_added": {"n": 2}, "review_added": "true"})", C{});
}

void TestCycleBlockRecords::intentsAndLabels()
{
    QStringList labels;
    // Each wire name must survive the way through the enumeration and back; the labels are
    // collected in this order for the comparison below.
    for (const char *wire : {"teoria", "questoes", "revisao", "correcao", "resumo", "simulado"}) {
        const BlockIntent intent = blockIntentParse(QString::fromLatin1(wire));
        QCOMPARE(blockIntentWire(intent), QString::fromLatin1(wire));
        labels << blockIntentLabel(intent);
    }
    QCOMPARE(labels, (QStringList{"Estudar teoria", "Resolver questões", "Revisar", "Corrigir erros", "Fazer resumo",
                                  "Simulado"}));
    // A missing or unknown intent becomes teoria. The match is case-sensitive, so QUESTOES in
    // capitals is unknown too.
    QCOMPARE(blockIntentParse(std::nullopt), BlockIntent::teoria);
    QCOMPARE(blockIntentParse(QStringLiteral("QUESTOES")), BlockIntent::teoria);

    auto block = StudyBlock::fromJson(test::cycleJson(R"({"id": "b", "subject_name": "Física", "topic_name": "Óptica",
        "kind": "review", "group_color": "nope"})"));
    QCOMPARE(block.path(), QStringLiteral("Física › Óptica"));
    QVERIFY(block.isReview());
    // The colour text "nope" cannot be read, so the block takes the same default colour as an exam
    // notice without one.
    QCOMPARE(block.color().argb, QRgb(0xFF8B45A3));
    // An implicit topic is hidden from the path, which then ends at the subject although the topic
    // name is still set.
    block.topicImplicit = true;
    QCOMPARE(block.path(), QStringLiteral("Física"));
}

KELVRA_TEST_CLASS(TestCycleBlockRecords)
#include "tst_cycle_block_records.moc"
