// The local backend's study cycle engine, driven as the client drives it: a scripted
// fortnight of one student, the refusals, other students' ids, the fingerprint and the
// demo account, every reply read through the client's cycle records.

#include "cycle_engine_session.h"
#include "support/multi_test.h"

#include <QTest>
#include <algorithm>
#include <array>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Ids the server gave the objects of one test cycle: the study group, its two subjects (math,
// lang) and four topics. pct, fun and geo belong to math; interp belongs to lang.
struct Ids {
    QString group, math, lang, pct, fun, geo, interp;
};

// ENEM with Matemática (three 1 h topics) and Linguagens (one), weekday evening windows.
Ids twoSubjectCycle(CycleEngineSession &s, const Student &st, const char *examDate = "2026-06-28")
{
    Ids ids;
    // Later calls need this id, so the group must exist before its subjects, and the subjects
    // before their topics.
    ids.group = readString(s.write(st, QStringLiteral("create_study_group"),
                                   Json{{"p_label", "ENEM"}, {"p_focus_kind", "enem"}, {"p_focus_olympiad_id", nullptr},
                                        {"p_icon_name", "graduation"}, {"p_color_hex", "#3F7FBF"}, {"p_weight", 6},
                                        {"p_target_date", examDate}, {"p_mode", "planejado"}}), "id");
    // Weight 8 × difficulty 6 gives Matemática 48 parts against 4 × 6 = 24 for Linguagens, so it
    // takes two thirds of the weekly time. The target figures in the fortnight test rest on these
    // numbers.
    ids.math = readString(s.write(st, QStringLiteral("upsert_study_group_subject"),
                                  Json{{"p_group_id", ids.group}, {"p_name", "Matemática"}, {"p_id", nullptr}, {"p_weight", 8},
                                       {"p_difficulty", 6}, {"p_clear_sessions", false}}), "id");
    // Here p_id is left out, while Matemática sends it as null; both forms have to create a new
    // subject.
    ids.lang = readString(s.write(st, QStringLiteral("upsert_study_group_subject"),
                                  Json{{"p_group_id", ids.group}, {"p_name", "Linguagens"}, {"p_weight", 4}, {"p_difficulty", 6}}), "id");
    const Json bulk = s.write(st, QStringLiteral("bulk_add_study_group_topics"),
                              Json{{"p_subject_id", ids.math}, {"p_names", {"Porcentagem", "Funções", "Geometria"}}, {"p_size", 1},
                                   {"p_priority", 2}});
    // qFail is called directly because QVERIFY returns without a value, which this function cannot
    // do. qFail records the failure but does not stop the function, so callers that want to stop
    // check QTest::currentTestFailed() afterwards.
    if (readInt(bulk, "added") != 3 || readBool(bulk, "truncated"))
        QTest::qFail("bulk add", __FILE__, __LINE__);
    ids.interp = readString(s.write(st, QStringLiteral("upsert_study_group_topic"),
                                    Json{{"p_subject_id", ids.lang}, {"p_name", "Interpretação de texto"}, {"p_size", 1},
                                         {"p_priority", 3}, {"p_link_url", "https://pt.wikipedia.org/wiki/Texto"}}), "id");
    // Five equal windows, weekdays 1 to 5, from minute 1140 (19:00) to 1260 (21:00), 120 minutes
    // each.
    Json days = Json::array();
    for (int d = 1; d <= 5; ++d)
        days.push_back(Json{{"weekday", d}, {"start_minute", 1140}, {"end_minute", 1260}, {"label", "Noite"}});
    const Json fit = s.write(st, QStringLiteral("set_study_windows_bulk"), Json{{"p_days", days}, {"p_sync_timer_goal", true}});
    // 5 × 120 = 600 minutes a week. The null block_adjusted_from and the 50 show that these
    // windows left the block length alone; the agenda and target figures elsewhere count on
    // 50-minute blocks.
    if (readInt(fit, "pool_minutes_week") != 600 || !fit["block_adjusted_from"].is_null() || readInt(fit, "block_minutes") != 50)
        QTest::qFail(qPrintable(QStringLiteral("windows reply ") + toJsonText(fit)), __FILE__, __LINE__);
    // The bulk add's reply is read only for its count and its truncated flag, so the three ids are
    // looked up by name in a fresh state. The names compared must stay the same as those sent in
    // the bulk call.
    for (const StudyCycleGroup &g : s.state(st).state.groups)
        for (const StudyCycleSubject &sub : g.allSubjects)
            for (const StudyCycleTopic &t : sub.topics) {
                if (t.name == QStringLiteral("Porcentagem")) ids.pct = t.id;
                if (t.name == QStringLiteral("Funções")) ids.fun = t.id;
                if (t.name == QStringLiteral("Geometria")) ids.geo = t.id;
            }
    // An id left empty means the name was not found; reporting it here points at the setup rather
    // than at some later call that was sent an empty id.
    if (ids.pct.isEmpty() || ids.fun.isEmpty() || ids.geo.isEmpty())
        QTest::qFail("the topics' ids", __FILE__, __LINE__);
    return ids;
}

// Searches all groups and returns a pointer into the given state, or null when no topic has the
// id. The pointer lasts only as long as that state is neither destroyed nor reassigned.
const StudyCycleTopic *topicIn(const StudyCycleState &state, const QString &id)
{
    for (const StudyCycleGroup &g : state.groups)
        for (const StudyCycleSubject &s : g.allSubjects)
            for (const StudyCycleTopic &t : s.topics)
                if (t.id == id)
                    return &t;
    return nullptr;
}

// Ids of the pending blocks in the round's own order, so front() is the next one to do and back()
// the last. An empty topicId, the default, takes the blocks of every topic.
QStringList pendingOf(const StudyCycleRoundBlocks &round, const QString &topicId = {})
{
    QStringList out;
    for (const StudyBlock &b : round.blocks)
        if (b.status == BlockStatus::pending && (topicId.isEmpty() || b.topicId == topicId))
            out << b.id;
    return out;
}

// Returns a pointer into the given round, or null when the id is absent. Calls such as
// blockById(s.blocks(st), id)->status work because the temporary round lives until the end of the
// full expression; storing that pointer would leave it dangling.
const StudyBlock *blockById(const StudyCycleRoundBlocks &round, const QString &id)
{
    for (const StudyBlock &b : round.blocks)
        if (b.id == id)
            return &b;
    return nullptr;
}

} // namespace

// Drives one shared CycleEngineSession through all its tests. The tests stay apart by signing up
// students of their own, and those whose figures depend on the time set the session's clock first.
// Qt Test pairs each slot with the _data slot of the same name and runs it once per row.
class TestCycleEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Created once for the whole class, so accounts and the clock's position carry over from
        // one test or row to the next.
        m_session = std::make_unique<CycleEngineSession>();
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // against a session that did not start.
        QVERIFY(m_session->started());
    }
    // Ends the session when the last test is done instead of leaving it to the test object's
    // destructor.
    void cleanupTestCase() { m_session.reset(); }

    void scriptedFortnight();
    void refusals_data();
    void refusals();
    void otherStudentsIds_data();
    void otherStudentsIds();
    void windowsAreReadOnlyByTheirOwner();
    void fingerprint_data();
    void fingerprint();
    void demoAccountStartsWithACycle();
    void creditedFigures_data();
    void creditedFigures();

private:
    // Owned here from initTestCase to cleanupTestCase; the tests borrow it by reference.
    std::unique_ptr<CycleEngineSession> m_session;
};

void TestCycleEngine::scriptedFortnight()
{
    CycleEngineSession &s = *m_session;
    QVERIFY(s.at(QStringLiteral("2026-03-02T12:00:00"))); // a Monday, noon in Brasília
    const Student st = s.signUp("quinzena");
    // A new account has no groups, so every figure below comes from this test's own writes.
    QVERIFY(s.state(st).state.groups.isEmpty());
    const Ids ids = twoSubjectCycle(s, st);
    // The helper's failures do not return from this function by themselves; this check stops the
    // test before figures are compared on a half-built cycle.
    QVERIFY(!QTest::currentTestFailed());

    // Targets split the 600-minute pool by weight × difficulty, then by topic size; the
    // round has one 50-minute block per 50 minutes of target, along the topic trail.
    auto [raw, state] = s.state(st);
    QCOMPARE(state.poolMinutesWeek, 600);
    // 600 minutes × 60 = 36000 seconds: the whole pool is handed out as targets.
    QCOMPARE(state.totals.targetSecondsWeek, 36000);
    // The reference points into state, which is assigned again further down, so it is used only in
    // this first group of checks; later ones go through state.groups afresh.
    const StudyCycleGroup &group = state.groups.front();
    QCOMPARE(group.allSubjects.size(), 2);
    // 36000 × 48 / 72 = 24000 seconds for Matemática, and 36000 × 24 / 72 = 12000 for Linguagens.
    QCOMPARE(group.allSubjects[0].targetSecondsWeek, 24000);
    QCOMPARE(group.allSubjects[1].targetSecondsWeek, 12000);
    // Three topics of equal size share 24000 seconds, 8000 each.
    QCOMPARE(topicIn(state, ids.pct)->targetSecondsWeek, 8000);
    // 24000 / 3000 = 8 blocks and 12000 / 3000 = 4, which add up to the 12 blocks of the round.
    QCOMPARE(group.allSubjects[0].planRoundBlocks, 8);
    QCOMPARE(group.allSubjects[1].planRoundBlocks, 4);
    QCOMPARE(state.blocks.total, 12);
    QVERIFY(!state.blocksDirty);
    // Eight blocks do not divide evenly among three equal topics: the split is 3, 3 and 2, and the
    // last topic, Geometria, gets the 2.
    QCOMPARE(topicIn(state, ids.pct)->roundBlocks, 3);
    QCOMPARE(topicIn(state, ids.geo)->roundBlocks, 2);
    // From 2 March to 28 June: 29 days left in March, 30 in April, 31 in May and 28 in June make
    // 118.
    QCOMPARE(group.daysUntilTarget, 118);
    QCOMPARE(group.phase, StudyPhase::base);
    StudyCycleRoundBlocks round = s.blocks(st);
    QCOMPARE(round.roundNumber, 1);
    // The four topics begin with different letters (P, F, G, I), so one letter per block spells
    // out the order of the round.
    QStringList order;
    for (const StudyBlock &b : round.blocks)
        order << b.topicName.left(1);
    QCOMPARE(order.join(QString()), QStringLiteral("PPIIFFIIGGPF"));

    // Noon: the evening window holds two blocks with the break between; the rest waits.
    StudyCycleToday today = s.today(st);
    QCOMPARE(today.weekday, 1);
    QCOMPARE(today.availableMinutes, 120);
    // The agenda lists all twelve blocks of the round, also those without a place in today's
    // window.
    QCOMPARE(today.agenda.size(), 12);
    // The first block runs from 1140 to 1190 and a 10-minute break puts the second at 1200 to
    // 1250. A third would start at 1260, when the window closes, so it stays unscheduled.
    QCOMPARE(today.agenda[0].startMinute, 1140);
    QCOMPARE(today.agenda[0].endMinute, 1190);
    QCOMPARE(today.agenda[1].startMinute, 1200);
    QVERIFY(!today.agenda[2].scheduled);
    QVERIFY(!today.agenda[0].isNow);
    // 19:20: what is left of the window, from now; the first block is under way.
    QVERIFY(s.at(QStringLiteral("2026-03-02T19:20:00")));
    today = s.today(st);
    // 19:20 is minute 1160, and 1260 − 1160 leaves 100 minutes.
    QCOMPARE(today.remainingMinutesToday, 100);
    QVERIFY(today.agenda[0].isNow);
    // The start moves to the present, 1160, and not to the window's opening. The block then ends
    // at 1210, the break at 1220, and a second block would run to 1270, past 1260, so only one
    // fits.
    QCOMPARE(today.agenda[0].startMinute, 1160);
    QVERIFY(!today.agenda[1].scheduled);

    // "Já fiz", undone inside five minutes, done again, and the undo refused past them.
    const QString first = round.blocks[0].id;
    // With null minutes the block is credited at its full planned length, 50 minutes.
    StudyCreditResult credit = s.credit(s.write(st, QStringLiteral("complete_study_block"), Json{{"p_block_id", first}, {"p_minutes", nullptr}}));
    QCOMPARE(credit.minutes, 50);
    QCOMPARE(credit.xp, 0);        // a "Já fiz" pays no XP of its own …
    QCOMPARE(credit.streakXp, 10); // … the day's streak pays its XP in its own block
    QVERIFY(credit.streakUpdated);
    QCOMPARE(credit.newStreak, 1);
    // 50 minutes is short of the topic's one hour, so the pass stays open until the second block.
    QVERIFY(!credit.passCompleted);
    QVERIFY(blockById(s.blocks(st), first)->undoable);
    QVERIFY(s.advanceMinutes(2));
    // Two minutes after the completion the undo is still accepted; it takes the credited time back
    // and returns the block to pending.
    s.write(st, QStringLiteral("undo_complete_study_block"), Json{{"p_block_id", first}});
    state = s.state(st).state;
    QCOMPARE(topicIn(state, ids.pct)->investedSecondsWeek, 0);
    QVERIFY(blockById(s.blocks(st), first)->status == BlockStatus::pending);
    credit = s.credit(s.write(st, QStringLiteral("complete_study_block"), Json{{"p_block_id", first}, {"p_minutes", nullptr}}));
    // The undo gave back the time but not the streak, so doing the block again must not count the
    // day a second time.
    QVERIFY(!credit.streakUpdated); // the day was counted already
    // The five minutes run from the second completion, so six minutes later the undo is refused.
    // Nothing may complete this block again in between, or the wait would start over.
    QVERIFY(s.advanceMinutes(6));
    QCOMPARE(s.refusal(st, QStringLiteral("undo_complete_study_block"), Json{{"p_block_id", first}}), QStringLiteral("undo_expired"));
    today = s.today(st);
    // One entry of 3000 seconds: the completion that was undone leaves no trace in today's list or
    // its sum.
    QCOMPARE(today.doneToday.size(), 1);
    QCOMPARE(today.doneSecondsToday, 3000);
    QVERIFY(!blockById(s.blocks(st), first)->undoable);

    // Postponed twice to the end of the queue, the third time out of the round; the undo
    // brings it back.
    const QString second = s.blocks(st).blocks[1].id;
    Json skip = s.write(st, QStringLiteral("skip_study_block"), Json{{"p_block_id", second}});
    QCOMPARE(readInt(skip, "skips_left"), 1);
    // While skips are left, postponing keeps the block pending and only moves it behind all the
    // others.
    QCOMPARE(s.blocks(st).blocks.back().id, second);
    skip = s.write(st, QStringLiteral("skip_study_block"), Json{{"p_block_id", second}});
    QCOMPARE(readInt(skip, "skips_left"), 0);
    // With no skips left, the same call changes the status instead of the position.
    skip = s.write(st, QStringLiteral("skip_study_block"), Json{{"p_block_id", second}});
    QCOMPARE(readString(skip, "status"), QStringLiteral("skipped"));
    QVERIFY(blockById(s.blocks(st), second)->status == BlockStatus::skipped);
    s.write(st, QStringLiteral("unskip_study_block"), Json{{"p_block_id", second}});
    QVERIFY(blockById(s.blocks(st), second)->status == BlockStatus::pending);

    // Split into halves right after each other; a half is too short to split again.
    round = s.blocks(st);
    // The first of the four Interpretação blocks. The splitting keeps this id on the first half,
    // which is how the halves are found below.
    const QString interp = pendingOf(round, ids.interp).front();
    s.write(st, QStringLiteral("split_study_block"), Json{{"p_block_id", interp}});
    round = s.blocks(st);
    // Splitting turns one block into two, so twelve become thirteen.
    QCOMPARE(round.blocks.size(), 13);
    const auto at = std::find_if(round.blocks.begin(), round.blocks.end(), [&](const StudyBlock &b) { return b.id == interp; });
    // Half of 3000 seconds each: no planned time is gained or lost.
    QCOMPARE(at->plannedSeconds, 1500);
    QCOMPARE((at + 1)->plannedSeconds, 1500);
    QCOMPARE((at + 1)->topicId, ids.interp);
    // The half is 25 minutes long, the same length that the block_too_short row of the refusals
    // table sets up.
    QCOMPARE(s.refusal(st, QStringLiteral("split_study_block"), Json{{"p_block_id", interp}}), QStringLiteral("block_too_short"));
    // Takes Geometria from two blocks to three; the loop over "no" and "partial" further down
    // completes two of them.
    const QString added = readString(s.write(st, QStringLiteral("add_study_block"),
                                             Json{{"p_topic_id", ids.geo}, {"p_intent", "questoes"}, {"p_minutes", 30},
                                                  {"p_note", "Reforço: não fixei da primeira vez"}}), "id");
    round = s.blocks(st);
    const auto addedAt = std::find_if(round.blocks.begin(), round.blocks.end(), [&](const StudyBlock &b) { return b.id == added; });
    QVERIFY(addedAt != round.blocks.end());
    QCOMPARE(addedAt->plannedSeconds, 1800);
    QCOMPARE(*addedAt->note, QStringLiteral("Reforço: não fixei da primeira vez"));
    // It ends today's queue: everything before it in the agenda is fitted into today,
    // everything after it waits.
    {
        const StudyCycleToday agenda = s.today(st);
        // Finds the added block's place in the agenda. The checks on both sides of it need only
        // that boundary, not how many blocks the day holds.
        const auto it = std::find_if(agenda.agenda.begin(), agenda.agenda.end(),
                                     [&](const StudyAgendaItem &item) { return item.block.id == added; });
        QVERIFY(it != agenda.agenda.end());
        QVERIFY(std::all_of(agenda.agenda.begin(), it, [](const StudyAgendaItem &item) { return item.scheduled; }));
        QVERIFY(std::none_of(it + 1, agenda.agenda.end(), [](const StudyAgendaItem &item) { return item.scheduled; }));
    }

    // Porcentagem's second block ends its pass: a check-in waits; "yes" on a first pass
    // waits for the next one, which a manual entry completes and pays.
    credit = s.credit(s.write(st, QStringLiteral("complete_study_block"), Json{{"p_block_id", second}}));
    QVERIFY(credit.passCompleted);
    today = s.today(st);
    // Only the block that ended the pass asks for a check-in; the topic's first block does not.
    QCOMPARE(today.checkins.size(), 1);
    QCOMPARE(today.checkins[0].blockId, second);
    StudyCheckinResult answer = s.checkin(s.write(st, QStringLiteral("submit_study_checkin"), Json{{"p_block_id", second}, {"p_mastery", "yes"}}));
    QVERIFY(answer.masteryDeferred);
    // Repeating the same answer is no error: it is reported as already given, so a client that
    // sends it twice is not refused.
    answer = s.checkin(s.write(st, QStringLiteral("submit_study_checkin"), Json{{"p_block_id", second}, {"p_mastery", "yes"}}));
    QVERIFY(answer.alreadyAnswered);
    QVERIFY(s.today(st).checkins.isEmpty());
    // 22:00 UTC is 19:00 in Brasília, shortly before the session's clock, so the entry counts for
    // today and is not refused as a future session. Its 60 minutes cover the one-hour topic again,
    // which is the second pass the deferred "yes" was waiting for.
    credit = s.credit(s.write(st, QStringLiteral("mark_topic_studied_manual"),
                              Json{{"p_topic_id", ids.pct}, {"p_minutes", 60}, {"p_studied_at", "2026-03-02T22:00:00.000Z"}}));
    QVERIFY(credit.isManual && credit.passCompleted && credit.mastered);
    QCOMPARE(credit.xp, 40);
    state = s.state(st).state;
    QCOMPARE(topicIn(state, ids.pct)->masteryState, QStringLiteral("dominado"));
    QCOMPARE(topicIn(state, ids.pct)->manualSecondsWeek, 3600 + 2 * 3000); // its two "Já fiz" blocks are by hand too
    QVERIFY(pendingOf(s.blocks(st), ids.pct).isEmpty()); // mastered: off the trail, its untouched blocks gone

    // "no" adds a block and makes the topic weak (its subject struggles until the hint is
    // dismissed); "partial" adds a review.
    for (const QString &topic : {ids.fun, ids.geo}) {
        QString last;
        for (int i = 0; i < 2; ++i) {
            // The pending list is read again for each block, because a completion changes it. Two
            // blocks always reach the hour: 50 + 50 minutes, or 50 + 30 = 80 if one is the block
            // added to Geometria.
            last = pendingOf(s.blocks(st), topic).front();
            credit = s.credit(s.write(st, QStringLiteral("complete_study_block"), Json{{"p_block_id", last}}));
        }
        // credit holds the reply for the second block, the one that ends the pass; last holds that
        // block's id, which the check-in needs.
        QVERIFY(credit.passCompleted);
        const bool no = topic == ids.fun;
        answer = s.checkin(s.write(st, QStringLiteral("submit_study_checkin"), Json{{"p_block_id", last}, {"p_mastery", no ? "no" : "partial"}}));
        // The two answers exclude each other: "no" brings one extra block and no review, "partial"
        // a review and no extra block.
        QCOMPARE(answer.extraBlocksAdded, no ? 1 : 0);
        QCOMPARE(answer.reviewAdded, !no);
    }
    state = s.state(st).state;
    QVERIFY(topicIn(state, ids.fun)->weak);
    // allSubjects[0] is Matemática, the subject of both topics just answered.
    QVERIFY(state.groups.front().allSubjects[0].struggling);
    round = s.blocks(st);
    QVERIFY(std::any_of(round.blocks.begin(), round.blocks.end(), [&](const StudyBlock &b) { return b.isReview() && b.topicId == ids.geo; }));
    s.write(st, QStringLiteral("dismiss_study_difficulty_hint"), Json{{"p_subject_id", ids.math}});
    // Dismissing clears the subject's hint only. The topic itself stays weak until the reset_size
    // step below.
    QVERIFY(!s.state(st).state.groups.front().allSubjects[0].struggling);

    // Topic actions: "known" masters in place (review in two weeks) and the rebuild moves
    // the subject's untouched blocks to its implicit topic.
    s.write(st, QStringLiteral("set_study_topic_state"), Json{{"p_topic_id", ids.interp}, {"p_action", "known"}});
    state = s.state(st).state;
    QCOMPARE(topicIn(state, ids.interp)->masteryState, QStringLiteral("dominado"));
    // 2 March plus fourteen days.
    QCOMPARE(topicIn(state, ids.interp)->nextReviewDue->date(), QDate(2026, 3, 16));
    round = s.blocks(st);
    // Both halves may still be pending, so the length tells them apart: an untouched Interpretação
    // block would have 3000 planned seconds and fail here.
    for (const StudyBlock &b : round.blocks)
        if (b.status == BlockStatus::pending && b.topicId == ids.interp)
            QCOMPARE(b.plannedSeconds, 1500); // only the split halves, which the student touched
    // With its only topic mastered, Linguagens still has weekly time to fill, so some blocks must
    // stand on an implicit topic.
    QVERIFY(std::any_of(round.blocks.begin(), round.blocks.end(), [](const StudyBlock &b) { return b.topicImplicit; }));
    // One topic action and the condition that must hold in the state read right after it.
    struct Step {
        const char *action;
        QString topic;
        std::function<bool(const StudyCycleTopic &)> holds;
    };
    // The order matters. relearn needs the mastery that "known" gave, reset_size clears the
    // weakness left by the "no" answer, and each on/off pair runs in order, so Geometria ends
    // neither archived nor done before the round is closed.
    const Step steps[] = {
        {"relearn", ids.interp, [](const StudyCycleTopic &t) { return t.relearn && t.masteryState == QLatin1String("novo"); }},
        {"scope_on", ids.interp, [](const StudyCycleTopic &t) { return t.forceScope; }},
        {"scope_off", ids.interp, [](const StudyCycleTopic &t) { return !t.forceScope; }},
        {"archive", ids.geo, [](const StudyCycleTopic &t) { return t.isArchived; }},
        {"unarchive", ids.geo, [](const StudyCycleTopic &t) { return !t.isArchived; }},
        {"reset_size", ids.fun, [](const StudyCycleTopic &t) { return !t.weak && t.sizeFactor == 1.0; }},
        {"done", ids.geo, [](const StudyCycleTopic &t) { return t.doneAt.has_value(); }},
        {"undone", ids.geo, [](const StudyCycleTopic &t) { return !t.doneAt.has_value(); }},
    };
    for (const Step &step : steps) {
        s.write(st, QStringLiteral("set_study_topic_state"), Json{{"p_topic_id", step.topic}, {"p_action", step.action}});
        // Kept in a named variable because t points into it; a temporary state would be gone
        // before holds() reads the topic.
        const StudyCycleState after = s.state(st).state;
        const auto *t = topicIn(after, step.topic);
        // The action's name is the failure message, which tells the steps apart; a missing topic
        // fails here too instead of being dereferenced.
        QVERIFY2(t && step.holds(*t), step.action);
    }

    // One block with the timer (through the timer's seam), the rest with "Já fiz": the
    // last closes the round, pays 5 XP for the timed block and opens the next round.
    round = s.blocks(st);
    // Copied by value, since its id and planned time are still needed after the block's round has
    // been closed.
    const StudyBlock timed = *blockById(round, pendingOf(round).front());
    // The timer credits exactly the planned time, so the block counts as done and drops out of the
    // pending list read next.
    const Json linked = s.write(st, QStringLiteral("test_credit_linked_study"),
                                Json{{"p_topic_id", timed.topicId}, {"p_block_id", timed.id}, {"p_seconds", timed.plannedSeconds}});
    QVERIFY(!s.credit(linked).roundClosed);
    QCOMPARE(blockById(s.blocks(st), timed.id)->timerSeconds, timed.plannedSeconds);
    // This list is taken once, before the loop, so that its last id is known in advance. Every
    // earlier completion must leave the round open and only that one may close it.
    QStringList left = pendingOf(s.blocks(st));
    QVERIFY(!left.isEmpty());
    for (const QString &id : left) {
        credit = s.credit(s.write(st, QStringLiteral("complete_study_block"), Json{{"p_block_id", id}}));
        QCOMPARE(credit.roundClosed, id == left.back());
    }
    state = s.state(st).state;
    QCOMPARE(state.roundsCompleted, 1);
    QCOMPARE(state.round->number, 2);
    // The new round is filled at once: it already has pending blocks and none done.
    QVERIFY(state.blocks.pending > 0);
    QCOMPARE(state.blocks.done, 0);
    QCOMPARE(s.write(st, QStringLiteral("test_study_cycle_counter"), Json{{"p_type", "study_cycle_weeks_completed"}}).get<int>(), 1);
    // Only the timer's seconds are counted; the many "Já fiz" blocks and the manual hour add
    // nothing to this counter.
    QCOMPARE(s.write(st, QStringLiteral("test_study_cycle_counter"), Json{{"p_type", "study_cycle_linked_seconds"}}).get<int>(),
             timed.plannedSeconds);
    // The block was done in round 1. Once round 2 is open its id is no longer accepted, and the
    // refusal is the same as for an id that does not exist.
    QCOMPARE(s.refusal(st, QStringLiteral("complete_study_block"), Json{{"p_block_id", timed.id}}), QStringLiteral("block_not_found"));

    // No time today; then a Brasília midnight: a new day, its override gone.
    QVERIFY(s.at(QStringLiteral("2026-03-02T23:59:00")));
    // Zero is a valid choice for the day: it makes today a rest day on which nothing is scheduled,
    // although blocks are pending.
    s.write(st, QStringLiteral("set_study_today_minutes"), Json{{"p_minutes", 0}});
    today = s.today(st);
    QVERIFY(today.isRestDay);
    QCOMPARE(today.todayOverride, 0);
    QVERIFY(std::none_of(today.agenda.begin(), today.agenda.end(), [](const StudyAgendaItem &i) { return i.scheduled; }));
    // Two minutes later, across midnight in Brasília. In UTC both moments fall on 3 March (02:59
    // and 03:01), so a day counted in UTC would not change here.
    QVERIFY(s.at(QStringLiteral("2026-03-03T00:01:00")));
    today = s.today(st);
    QCOMPARE(today.today.date(), QDate(2026, 3, 3));
    QCOMPARE(today.weekday, 2);
    QVERIFY(!today.todayOverride);
    QVERIFY(today.doneToday.isEmpty());
    QVERIFY(!today.isRestDay);

    // The next Monday starts a new week: this week's invested time starts at zero, the
    // totals stay.
    QVERIFY(s.at(QStringLiteral("2026-03-09T10:00:00")));
    state = s.state(st).state;
    // The week begins on Monday at 00:00 in Brasília, which is 03:00 UTC.
    QCOMPARE(state.weekStart.toUTC(), QDateTime(QDate(2026, 3, 9), QTime(3, 0), Qt::UTC));
    QCOMPARE(state.totals.investedSecondsWeek, 0);
    // The total is checked along with the zero for the week, so a reset that wiped the topic's
    // history would fail.
    QVERIFY(topicIn(state, ids.pct)->investedSecondsTotal > 0);
    QCOMPARE(topicIn(state, ids.pct)->investedSecondsWeek, 0);
}

namespace {

// One student with the two-subject cycle, on Monday evening, for a row of a table.
struct Ctx {
    // What a table row can work with. The session is shared and held by reference, while the
    // student and the cycle belong to this row alone. setup may write to the context, and params
    // reads it afterwards.
    CycleEngineSession &s;
    Student st;
    Ids ids;
    StudyCycleRoundBlocks round;
    // Carries an id from setup to params; the commitment_limit_reached row puts its third subject
    // here.
    QString extra;

    // Indexes the round as it was read before setup ran, so a block keeps its index whatever setup
    // does to it.
    QString block(int i) const { return round.blocks[i].id; }
    Json call(const char *name, const Json &params) { return s.write(st, QLatin1String(name), params); }
};

// One refusal: the expected code, the procedure to call and a function that builds its arguments.
// Those arguments are functions because they need ids that exist only once the row's student has a
// cycle. setup is optional and brings the cycle to the edge of the limit.
struct RefusalCase {
    const char *code;
    const char *procedure;
    std::function<Json(Ctx &)> params;
    std::function<void(Ctx &)> setup = {};
};

// Each triple is a weekday, a start minute and an end minute; {3, 1140, 1200} is 19:00 to 20:00 on
// weekday 3.
Json windowDays(std::initializer_list<std::array<int, 3>> windows)
{
    Json days = Json::array();
    for (const auto &w : windows)
        days.push_back(Json{{"weekday", w[0]}, {"start_minute", w[1]}, {"end_minute", w[2]}});
    return days;
}

const std::vector<RefusalCase> &refusalCases()
{
    // Built on the first call and then shared, so the index stored by refusals_data() points at
    // the same case in refusals(). Each code occurs once, as it names both the row and the row's
    // student.
    static const std::vector<RefusalCase> cases = {
        {"archive_limit_reached", "set_study_group_active", [](Ctx &c) { return Json{{"p_group_id", c.ids.group}, {"p_active", false}}; },
         [](Ctx &c) {
             // Twenty groups are created and archived one by one; archiving the student's own
             // group would be the twenty-first and is refused.
             for (int i = 0; i < 20; ++i) {
                 const QString g = readString(c.call("create_study_group", Json{{"p_label", QStringLiteral("Antigo %1").arg(i)}}), "id");
                 c.call("set_study_group_active", Json{{"p_group_id", g}, {"p_active", false}});
             }
         }},
        {"subject_limit_reached", "upsert_study_group_subject", [](Ctx &c) { return Json{{"p_group_id", c.ids.group}, {"p_name", "Mais uma"}}; },
         [](Ctx &c) {
             // 28 more subjects join the two already in the group, making 30; the thirty-first is
             // refused.
             for (int i = 0; i < 28; ++i)
                 c.call("upsert_study_group_subject", Json{{"p_group_id", c.ids.group}, {"p_name", QStringLiteral("Matéria %1").arg(i)}});
         }},
        {"topic_limit_reached", "upsert_study_group_topic", [](Ctx &c) { return Json{{"p_subject_id", c.ids.lang}, {"p_name", "Mais um"}}; },
         [](Ctx &c) {
             // 210 names are more than fit. The bulk call adds what it can and reports the cut, so
             // it fills the subject without being refused itself; the single topic sent afterwards
             // is refused.
             Json names = Json::array();
             for (int i = 0; i < 210; ++i)
                 names.push_back(QStringLiteral("Conteúdo %1").arg(i));
             const Json r = c.call("bulk_add_study_group_topics", Json{{"p_subject_id", c.ids.lang}, {"p_names", names}});
             // Inside the lambda a failed QCOMPARE returns from the lambda only; refusals() checks
             // for the failure once setup is over.
             QCOMPARE(readInt(r, "added"), 199); // the limit is 200, one was there
             QVERIFY(readBool(r, "truncated"));
         }},
        {"manual_weekly_limit", "mark_topic_studied_manual",
         [](Ctx &c) { return Json{{"p_topic_id", c.ids.geo}, {"p_minutes", 1}, {"p_studied_at", "2026-03-02T21:00:00Z"}}; },
         [](Ctx &c) {
             // 6 × 240 + 60 = 1500 minutes, so one more minute is too many. Entries of 240 pass
             // here, while the invalid_minutes row sends 241.
             for (int minutes : {240, 240, 240, 240, 240, 240, 60}) // exactly 25 h
                 c.call("mark_topic_studied_manual", Json{{"p_topic_id", c.ids.geo}, {"p_minutes", minutes}, {"p_studied_at", "2026-03-02T21:00:00Z"}});
         }},
        {"invalid_minutes", "mark_topic_studied_manual",
         [](Ctx &c) { return Json{{"p_topic_id", c.ids.geo}, {"p_minutes", 241}, {"p_studied_at", "2026-03-02T21:00:00Z"}}; }},
        {"future_session", "mark_topic_studied_manual",
         [](Ctx &c) { return Json{{"p_topic_id", c.ids.geo}, {"p_minutes", 30}, {"p_studied_at", "2026-03-03T10:00:00Z"}}; }},
        {"too_old", "mark_topic_studied_manual",
         [](Ctx &c) { return Json{{"p_topic_id", c.ids.geo}, {"p_minutes", 30}, {"p_studied_at", "2026-02-22T12:00:00Z"}}; }},
        {"invalid_label", "create_study_group", [](Ctx &) { return Json{{"p_label", "   "}}; }},
        {"invalid_name", "upsert_study_group_subject", [](Ctx &c) { return Json{{"p_group_id", c.ids.group}, {"p_name", ""}}; }},
        {"group_not_found", "update_study_group", [](Ctx &) { return Json{{"p_group_id", CycleEngineSession::otherId()}, {"p_label", "X"}}; }},
        {"subject_not_found", "upsert_study_group_topic", [](Ctx &) { return Json{{"p_subject_id", CycleEngineSession::otherId()}, {"p_name", "X"}}; }},
        {"topic_not_found", "set_study_topic_state", [](Ctx &) { return Json{{"p_topic_id", CycleEngineSession::otherId()}, {"p_action", "done"}}; }},
        {"block_not_found", "skip_study_block", [](Ctx &) { return Json{{"p_block_id", CycleEngineSession::otherId()}}; }},
        {"block_limit_reached", "add_study_block",
         [](Ctx &c) { return Json{{"p_topic_id", c.ids.geo}, {"p_intent", "questoes"}, {"p_minutes", 30}}; },
         [](Ctx &c) {
             // Starts from the blocks the round already has, twelve with this cycle, and fills it
             // up to 120, so the call under test asks for number 121.
             for (int i = int(c.round.blocks.size()); i < 120; ++i)
                 c.call("add_study_block", Json{{"p_topic_id", c.ids.geo}, {"p_intent", "teoria"}, {"p_minutes", 30}});
         }},
        {"block_too_short", "split_study_block", [](Ctx &c) { return Json{{"p_block_id", c.block(0)}}; },
         [](Ctx &c) { c.call("set_study_block", Json{{"p_block_id", c.block(0)}, {"p_planned_minutes", 25}}); }},
        {"invalid_link", "upsert_study_group_topic",
         [](Ctx &c) { return Json{{"p_subject_id", c.ids.math}, {"p_name", "Trigonometria"}, {"p_link_url", "http://exemplo.com.br"}}; }},
        {"commitment_limit_reached", "set_study_commitment",
         [](Ctx &c) { return Json{{"p_subject_id", c.extra}, {"p_weekday", 0}, {"p_minutes", 60}, {"p_intent", "questoes"}}; },
         [](Ctx &c) {
             // Two subjects on seven days make 14 commitments; the fifteenth is refused. It must
             // be for a new subject, because all pairs of these two with a day are taken and would
             // only be changed.
             for (const QString &subject : {c.ids.math, c.ids.lang})
                 for (int d = 0; d < 7; ++d)
                     c.call("set_study_commitment", Json{{"p_subject_id", subject}, {"p_weekday", d}, {"p_minutes", 30}, {"p_intent", "questoes"}});
             // The same subject and day again changes that commitment and counts nothing.
             c.call("set_study_commitment", Json{{"p_subject_id", c.ids.math}, {"p_weekday", 0}, {"p_minutes", 45}, {"p_intent", "teoria"}});
             c.extra = readString(c.call("upsert_study_group_subject", Json{{"p_group_id", c.ids.group}, {"p_name", "Redação"}}), "id");
         }},
        {"invalid_commitment", "set_study_commitment",
         [](Ctx &c) { return Json{{"p_subject_id", c.ids.math}, {"p_weekday", 7}, {"p_minutes", 60}, {"p_intent", "questoes"}}; }},
        {"invalid_intent", "add_study_block", [](Ctx &c) { return Json{{"p_topic_id", c.ids.geo}, {"p_intent", "dormir"}, {"p_minutes", 30}}; }},
        {"invalid_status", "set_study_block_status", [](Ctx &c) { return Json{{"p_block_id", c.block(0)}, {"p_status", "done"}}; }},
        {"invalid_block_minutes", "set_study_cycle_preferences", [](Ctx &) { return Json{{"p_block_minutes", 40}}; }},
        {"invalid_review_minutes", "set_study_cycle_preferences", [](Ctx &) { return Json{{"p_review_minutes", 25}}; }},
        {"invalid_lock_minutes", "set_study_subject_lock", [](Ctx &c) { return Json{{"p_subject_id", c.ids.math}, {"p_minutes", 10}}; }},
        {"too_many_windows", "set_study_windows_bulk",
         [](Ctx &) { return Json{{"p_days", windowDays({{1, 360, 420}, {1, 480, 540}, {1, 600, 660}, {1, 700, 760}})}, {"p_sync_timer_goal", false}}; }},
        {"overlapping_windows", "set_study_windows_bulk",
         [](Ctx &) { return Json{{"p_days", windowDays({{3, 1140, 1200}, {3, 1170, 1260}})}, {"p_sync_timer_goal", false}}; }},
        {"too_many_ids", "reorder_study_cycle_nodes",
         [](Ctx &c) {
             // The same valid id 501 times, so that the length of the list is what gets refused
             // and not an unknown topic.
             Json ids = Json::array();
             for (int i = 0; i < 501; ++i)
                 ids.push_back(c.ids.pct);
             return Json{{"p_kind", "topic"}, {"p_ids", ids}};
         }},
        {"forbidden", "delete_study_commitment", [](Ctx &) { return Json{{"p_id", CycleEngineSession::otherId()}}; }},
        {"undo_expired", "undo_complete_study_block", [](Ctx &c) { return Json{{"p_block_id", c.block(0)}}; },
         [](Ctx &c) {
             c.call("complete_study_block", Json{{"p_block_id", c.block(0)}});
             // The block was completed at 19:20:00, so this is 301 seconds later, just past the
             // 300 allowed.
             QVERIFY(c.s.at(QStringLiteral("2026-03-02T19:25:01"))); // five minutes and a second
         }},
        {"invalid_mastery", "submit_study_checkin", [](Ctx &c) { return Json{{"p_block_id", c.block(0)}, {"p_mastery", "talvez"}}; }},
        {"nothing_to_undo", "undo_complete_study_block", [](Ctx &c) { return Json{{"p_block_id", c.block(0)}}; }},
    };
    return cases;
}

} // namespace

void TestCycleEngine::refusals_data()
{
    QTest::addColumn<int>("row");
    // The row carries an index because a case holds functions; the test looks the case up again.
    for (size_t i = 0; i < refusalCases().size(); ++i)
        QTest::newRow(refusalCases()[i].code) << int(i);
}

// Each limit refuses with its own code, and the refused write changes nothing.
void TestCycleEngine::refusals()
{
    QFETCH(int, row);
    // A reference into the static table, which lives until the program ends.
    const RefusalCase &rc = refusalCases()[size_t(row)];
    CycleEngineSession &s = *m_session;
    // Set for every row, since the undo_expired row moves the clock. The times in the table are
    // relative to this one: 21:00 UTC is 18:00 here, already past, and 10:00 UTC on the third is
    // still to come.
    QVERIFY(s.at(QStringLiteral("2026-03-02T19:20:00")));
    // Only the session and the student can be filled in now; the ids and the round need that
    // student's cycle, which the next statements create.
    Ctx c{s, s.signUp(rc.code), {}, {}, {}};
    c.ids = twoSubjectCycle(s, c.st);
    c.round = s.blocks(c.st);
    if (rc.setup)
        rc.setup(c);
    QVERIFY(!QTest::currentTestFailed());
    // Taken after setup, whose own writes change the fingerprint, and before the refused call, so
    // any difference can only come from that call.
    const QString before = readString(s.state(c.st).json, "fp");
    QCOMPARE(s.refusal(c.st, QLatin1String(rc.procedure), rc.params(c)), QLatin1String(rc.code));
    QCOMPARE(readString(s.state(c.st).json, "fp"), before);
}

void TestCycleEngine::otherStudentsIds_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("params"); // $group, $subject, $topic, $block, $commitment: the owner's ids
    QTest::addColumn<QString>("code");
    // Each row has a procedure, its arguments as JSON with placeholders, and the expected code.
    // Placeholders beginning with $my stand for the caller's own ids: they make the first id
    // valid, so that the refusal must come from the foreign one.
    const struct {
        const char *procedure, *params, *code;
    } rows[] = {
        {"update_study_group", R"({"p_group_id":"$group","p_label":"Meu"})", "group_not_found"},
        {"set_study_group_active", R"({"p_group_id":"$group","p_active":false})", "group_not_found"},
        {"set_study_group_stage", R"({"p_group_id":"$group","p_stage":2})", "group_not_found"},
        {"set_study_group_phase_mode", R"({"p_group_id":"$group","p_mode":"off"})", "group_not_found"},
        {"delete_study_group", R"({"p_group_id":"$group"})", "group_not_found"},
        {"set_study_group_exam_minutes", R"({"p_group_id":"$group","p_minutes":180})", "group_not_found"},
        {"set_study_exam_event", R"({"p_group_id":"$group","p_weekday":6,"p_minutes":180,"p_frequency":"biweekly"})", "group_not_found"},
        {"upsert_study_group_subject", R"({"p_group_id":"$group","p_name":"Intrusa"})", "group_not_found"},
        {"upsert_study_group_subject", R"({"p_group_id":"$mygroup","p_name":"Intrusa","p_id":"$subject"})", "subject_not_found"},
        {"delete_study_group_subject", R"({"p_id":"$subject"})", "subject_not_found"},
        {"set_study_subject_lock", R"({"p_subject_id":"$subject","p_minutes":60})", "subject_not_found"},
        {"set_study_subject_exam_phase", R"({"p_subject_id":"$subject","p_phase":2})", "subject_not_found"},
        {"dismiss_study_difficulty_hint", R"({"p_subject_id":"$subject"})", "subject_not_found"},
        {"upsert_study_group_topic", R"({"p_subject_id":"$subject","p_name":"Intruso"})", "subject_not_found"},
        {"upsert_study_group_topic", R"({"p_subject_id":"$mysubject","p_name":"Intruso","p_id":"$topic"})", "topic_not_found"},
        {"bulk_add_study_group_topics", R"({"p_subject_id":"$subject","p_names":["a"]})", "subject_not_found"},
        {"delete_study_group_topic", R"({"p_id":"$topic"})", "topic_not_found"},
        {"set_study_topic_state", R"({"p_topic_id":"$topic","p_action":"known"})", "topic_not_found"},
        {"reorder_study_cycle_nodes", R"({"p_kind":"topic","p_ids":["$mytopic","$topic"]})", "topic_not_found"},
        {"reorder_study_cycle_nodes", R"({"p_kind":"subject","p_ids":["$subject"]})", "subject_not_found"},
        {"set_study_commitment", R"({"p_subject_id":"$subject","p_weekday":2,"p_minutes":60,"p_intent":"questoes"})", "subject_not_found"},
        {"delete_study_commitment", R"({"p_id":"$commitment"})", "forbidden"},
        {"complete_study_block", R"({"p_block_id":"$block"})", "block_not_found"},
        {"undo_complete_study_block", R"({"p_block_id":"$block"})", "block_not_found"},
        {"skip_study_block", R"({"p_block_id":"$block"})", "block_not_found"},
        {"unskip_study_block", R"({"p_block_id":"$block"})", "block_not_found"},
        {"set_study_block_status", R"({"p_block_id":"$block","p_status":"skipped"})", "block_not_found"},
        {"set_study_block", R"({"p_block_id":"$block","p_intent":"questoes"})", "block_not_found"},
        {"split_study_block", R"({"p_block_id":"$block"})", "block_not_found"},
        {"add_study_block", R"({"p_topic_id":"$topic","p_intent":"questoes","p_minutes":30})", "topic_not_found"},
        {"mark_topic_studied_manual", R"({"p_topic_id":"$topic","p_minutes":30,"p_studied_at":"2026-03-02T21:00:00Z"})", "topic_not_found"},
        {"submit_study_checkin", R"({"p_block_id":"$block","p_mastery":"yes"})", "block_not_found"},
        {"dismiss_study_checkin", R"({"p_block_id":"$block"})", "block_not_found"},
        {"test_credit_linked_study", R"({"p_topic_id":"$topic","p_block_id":"","p_seconds":600})", "topic_not_found"},
        {"test_credit_linked_study", R"({"p_topic_id":"$mytopic","p_block_id":"$block","p_seconds":600})", "block_not_found"},
    };
    // One procedure can have two rows, for instance with a foreign subject and with a foreign
    // topic, so the code is added to keep row names distinct.
    for (const auto &r : rows)
        QTest::newRow(QStringLiteral("%1 %2").arg(QLatin1String(r.procedure), QLatin1String(r.code)).toUtf8().constData())
            << QString::fromLatin1(r.procedure) << QString::fromUtf8(r.params) << QString::fromLatin1(r.code);
}

// Every write with another student's ids is refused, and the owner's cycle stays as it was.
void TestCycleEngine::otherStudentsIds()
{
    QFETCH(QString, procedure);
    QFETCH(QString, params);
    QFETCH(QString, code);
    CycleEngineSession &s = *m_session;
    QVERIFY(s.at(QStringLiteral("2026-03-02T19:20:00")));
    // Counts the rows so that every one signs up a new pair of accounts in the shared session.
    static int n = 0;
    ++n;
    const Student owner = s.signUp(qPrintable(QStringLiteral("dona%1").arg(n)));
    const Student other = s.signUp(qPrintable(QStringLiteral("outra%1").arg(n)));
    // mine belongs to the owner and theirs to the student who makes the calls. The placeholders
    // are named from the caller's side, so $mygroup is filled from theirs and $group from mine.
    const Ids mine = twoSubjectCycle(s, owner);
    const Ids theirs = twoSubjectCycle(s, other);
    // Must come before the owner's state is read, because $commitment is filled from that state's
    // first commitment.
    s.write(owner, QStringLiteral("set_study_commitment"), Json{{"p_subject_id", mine.math}, {"p_weekday", 3}, {"p_minutes", 60}, {"p_intent", "questoes"}});
    const StudyCycleState ownerState = s.state(owner).state;
    const QString block = s.blocks(owner).blocks.front().id;
    // With the block done, its undo would have something to take back, so a call that wrongly went
    // through would show in the owner's fingerprint.
    s.write(owner, QStringLiteral("complete_study_block"), Json{{"p_block_id", block}});
    const QString before = readString(s.state(owner).json, "fp");
    // The dollar sign is part of each search text, so $group does not match inside $mygroup. The
    // arguments are parsed as JSON only after all ids are in place.
    params.replace(QStringLiteral("$mygroup"), theirs.group).replace(QStringLiteral("$mysubject"), theirs.math)
        .replace(QStringLiteral("$mytopic"), theirs.pct).replace(QStringLiteral("$group"), mine.group)
        .replace(QStringLiteral("$subject"), mine.math).replace(QStringLiteral("$topic"), mine.pct)
        .replace(QStringLiteral("$block"), block).replace(QStringLiteral("$commitment"), ownerState.commitments.front().id);
    QCOMPARE(s.refusal(other, procedure, Json::parse(params.toStdString())), code);
    // The right code alone is not enough: a call that wrote something before refusing would be
    // caught here.
    QCOMPARE(readString(s.state(owner).json, "fp"), before);
}

// The windows table answers each student's own rows only, and nobody's to the anonymous key.
void TestCycleEngine::windowsAreReadOnlyByTheirOwner()
{
    CycleEngineSession &s = *m_session;
    const Student a = s.signUp("janelas-a");
    const Student b = s.signUp("janelas-b");
    (void)twoSubjectCycle(s, a);
    // Reads the table directly over REST with the student's own token, not through a procedure.
    const Reply own = s.client().get(QStringLiteral("/rest/v1/user_study_windows?select=*"), a.token);
    QCOMPARE(own.status, 200);
    // One row for each of the five weekday windows that the helper wrote.
    QCOMPARE(own.json().size(), size_t(5));
    for (const Json &row : own.json()) {
        const StudyWindow w = StudyWindow::fromJson(row);
        QCOMPARE(w.startMinute, 1140);
        QCOMPARE(w.endMinute, 1260);
        QCOMPARE(*w.label, QStringLiteral("Noite"));
    }
    // The second student has no windows. The read succeeds with an empty list, so the first
    // student's rows are filtered out and the request itself is not refused.
    const Reply others = s.client().get(QStringLiteral("/rest/v1/user_study_windows?select=*"), b.token);
    QCOMPARE(others.status, 200);
    QVERIFY(others.json().empty());
    const Reply anon = s.client().get(QStringLiteral("/rest/v1/user_study_windows?select=*"));
    // Either answer will do, a refusal or an empty list, as long as no row comes back.
    QVERIFY(anon.status != 200 || anon.json().empty());
    // Written only by the procedures, and the engine's other tables are closed.
    const Reply insert = s.client().post(QStringLiteral("/rest/v1/user_study_windows"),
                                         Json{{"weekday", 0}, {"start_minute", 0}, {"end_minute", 1440}}, b.token);
    QVERIFY(insert.status >= 400);
    // Tried with the token of the student who has a cycle, so even the one whose data it is cannot
    // read these tables directly.
    for (const char *table : {"study_groups", "study_topics", "study_blocks", "study_credits", "study_cycle_preferences"})
        QVERIFY2(s.client().get(QStringLiteral("/rest/v1/%1?select=*").arg(QLatin1String(table)), a.token).status >= 400, table);
}

void TestCycleEngine::fingerprint_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("params");
    // Each row is one kind of write that must change the fingerprint. In the last one no block has
    // been done, so no check-in is waiting, and dismissing them all must still count as a write.
    QTest::newRow("preferences") << "set_study_cycle_preferences" << R"({"p_reminder_hour":7})";
    QTest::newRow("block done") << "complete_study_block" << R"({"p_block_id":"$block"})";
    QTest::newRow("postponed") << "skip_study_block" << R"({"p_block_id":"$block"})";
    QTest::newRow("topic ticked") << "set_study_topic_state" << R"({"p_topic_id":"$topic","p_action":"done"})";
    QTest::newRow("today's minutes") << "set_study_today_minutes" << R"({"p_minutes":30})";
    QTest::newRow("check-ins dismissed") << "dismiss_study_checkin" << R"({"p_block_id":null})";
}

// A known fingerprint answers "unchanged" until a write or the next study day.
void TestCycleEngine::fingerprint()
{
    QFETCH(QString, procedure);
    QFETCH(QString, params);
    CycleEngineSession &s = *m_session;
    // Two minutes before midnight, so the steps below stay in this day at 23:59 and reach the next
    // one at 00:01.
    QVERIFY(s.at(QStringLiteral("2026-03-04T23:58:00")));
    static int n = 0;
    const Student st = s.signUp(qPrintable(QStringLiteral("impressao%1").arg(++n)));
    const Ids ids = twoSubjectCycle(s, st);
    const QString fp = readString(s.state(st).json, "fp");
    // Asks again with the first fingerprint each time, whatever has changed since. The checks on
    // the second fingerprint are therefore written out in full.
    auto probe = [&] { return s.write(st, QStringLiteral("get_study_cycle_state"), Json{{"p_known_fp", fp}}); };
    // The whole reply is compared: an unchanged answer holds these two fields and no state.
    QVERIFY(probe() == (Json{{"unchanged", true}, {"fp", fp}}));
    QVERIFY(s.advanceMinutes(1)); // the same study day
    QVERIFY(readBool(probe(), "unchanged"));
    // Replacing a placeholder that the row does not use has no effect, so every row passes through
    // the same code.
    params.replace(QStringLiteral("$block"), s.blocks(st).blocks.front().id).replace(QStringLiteral("$topic"), ids.geo);
    s.write(st, procedure, Json::parse(params.toStdString()));
    const Json changed = probe();
    QVERIFY(!changed.contains("unchanged"));
    // The changed reply must be a complete state that the client's record can read, not just a
    // reply without the flag.
    QVERIFY(s.read<StudyCycleState>(changed, "state"));
    // Past midnight the same cycle is a new state: days to the exam moved.
    const QString fp2 = readString(changed, "fp");
    // Shows first that the new fingerprint is accepted as known, so the change found after
    // midnight is due to the date and not to the write.
    QVERIFY(readBool(s.write(st, QStringLiteral("get_study_cycle_state"), Json{{"p_known_fp", fp2}}), "unchanged"));
    QVERIFY(s.advanceMinutes(2));
    const Json nextDay = s.write(st, QStringLiteral("get_study_cycle_state"), Json{{"p_known_fp", fp2}});
    QVERIFY(!nextDay.contains("unchanged"));
    QCOMPARE(readString(nextDay, "fp") == fp2, false);
}

// The first Google test account starts with the demo cycle, and every read of it agrees.
void TestCycleEngine::demoAccountStartsWithACycle()
{
    CycleEngineSession &s = *m_session;
    QVERIFY(s.at(QStringLiteral("2026-03-03T18:00:00"))); // Tuesday
    // Signs up through the client directly because the demo cycle depends on this exact account.
    const Json session = s.client().post(QStringLiteral("/auth/v1/signup"),
                                         Json{{"email", "ana.lima@kelvra.test"}, {"password", "segredo123"}}).json();
    const Student ana{BackendFixture::accessToken(session), BackendFixture::userId(session)};
    const StudyCycleState state = s.state(ana).state;
    QCOMPARE(state.groups.size(), 2);
    const StudyCycleGroup &enem = state.groups[0];
    QCOMPARE(enem.focusKind, QStringLiteral("enem"));
    QCOMPARE(enem.subjects().size(), 5);
    QVERIFY(*enem.daysUntilTarget > 120);
    // Two groups are in the state, but the list shows only one of them.
    QCOMPARE(state.listGroups().size(), 1);
    QCOMPARE(state.commitments.size(), 1);
    QCOMPARE(state.poolMinutesWeek, 600);
    QVERIFY(state.isReady());
    const StudyCycleRoundBlocks round = s.blocks(ana);
    QCOMPARE(int(round.blocks.size()), state.blocks.total);
    // Adds up the planned blocks of the first group alone. As the sum equals the round's total,
    // the other group takes no blocks.
    int subjectBlocks = 0;
    for (const StudyCycleSubject &sub : enem.allSubjects)
        subjectBlocks += sub.planRoundBlocks;
    QCOMPARE(subjectBlocks, state.blocks.total);
    const StudyCycleToday today = s.today(ana);
    QCOMPARE(today.windows.size(), 1);
    QVERIFY(today.agenda.front().scheduled);
    // At 18:00 today's window has not opened, so the first block is placed at its start, minute
    // 1140.
    QCOMPARE(*today.agenda.front().startMinute, 1140);
    QVERIFY(state.topPriority.has_value());
    // The same priority read through its own procedure has to name the same topic as the one
    // inside the state.
    const auto priority = s.read<StudyCyclePriority>(s.write(ana, QStringLiteral("get_study_cycle_top_priority")), "priority");
    QVERIFY(priority && priority->topicId == state.topPriority->topicId);
    // Another account starts empty.
    QVERIFY(s.state(s.signUp("sem-demo")).state.groups.isEmpty());
}

KELVRA_TEST_CLASS(TestCycleEngine)
namespace {

// A Monday at 08:00, before the 19:00–21:00 window (120 minutes planned; 50-minute blocks
// on four 1 h topics, 10 h a week of target): what the student did, and the figures the
// replies must carry.
struct FigureCase {
    // Names the row; the row's student is named by its index instead.
    const char *name;
    const char *examDate;
    int doneByHand;     // "Já fiz" on the first blocks of the round
    int timerFirst;     // minutes of timer on the first block before its "Já fiz"
    int manualToday;    // "Registrar estudo" minutes for today
    // All time credited today, whether by timer, "Já fiz" or manual entry.
    int doneSecondsToday;
    // The 120 planned minutes less those done, never below zero: three blocks make 150 minutes and
    // leave 0.
    int remainingMinutes;
    // Only time credited by hand. In the "timer then Já fiz" row it is 1800 while the day shows
    // 3000, because 20 of the 50 minutes came from the timer.
    int manualSecondsWeek; // the group's topics', summed
    // Share of the syllabus covered by the exam if the plan is followed, at most 1. The whole is
    // four topics of an hour, 14400 seconds.
    double planRatio;
    // The same share at the student's actual pace. It is absent, not zero, when nothing has been
    // studied. With the exam a week away, 3000 seconds done and 3000 more to come give 6000 /
    // 14400, about 0.417.
    std::optional<double> realRatio;
};

const std::vector<FigureCase> &figureCases()
{
    static const std::vector<FigureCase> cases = {
        {"nothing yet, exam far", "2026-06-28", 0, 0, 0, 0, 120, 0, 1.0, std::nullopt},
        {"two blocks by hand", "2026-06-28", 2, 0, 0, 6000, 20, 6000, 1.0, 1.0},
        {"past the plan", "2026-06-28", 3, 0, 0, 9000, 0, 9000, 1.0, 1.0},
        {"a manual entry for today", "2026-06-28", 0, 0, 30, 1800, 90, 1800, 1.0, 1.0},
        {"timer then Já fiz", "2026-06-28", 1, 20, 0, 3000, 70, 1800, 1.0, 1.0},
        // Exam today: nothing more to add, the share is what is covered (50 of 240 minutes).
        {"exam today", "2026-03-02", 1, 0, 0, 3000, 70, 3000, 3000.0 / 14400.0, 3000.0 / 14400.0},
        // A week to go: the plan covers all; the real pace adds one more week of 50 minutes.
        {"a week to go", "2026-03-09", 1, 0, 0, 3000, 70, 3000, 1.0, 6000.0 / 14400.0},
    };
    return cases;
}

} // namespace

void TestCycleEngine::creditedFigures_data()
{
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < figureCases().size(); ++i)
        QTest::newRow(figureCases()[i].name) << int(i);
}

// Today's time and what is left of it, time credited by hand, and the syllabus coverage.
void TestCycleEngine::creditedFigures()
{
    QFETCH(int, row);
    const FigureCase &fc = figureCases()[size_t(row)];
    CycleEngineSession &s = *m_session;
    // At 08:00 the evening window is still whole, so what remains depends on the time done and not
    // on the clock.
    QVERIFY(s.at(QStringLiteral("2026-03-02T08:00:00")));
    const Student st = s.signUp(qPrintable(QStringLiteral("figures%1").arg(row)));
    const Ids ids = twoSubjectCycle(s, st, fc.examDate);
    QVERIFY(!QTest::currentTestFailed());
    // Read once before any credit, so the indexes below keep meaning the first blocks of the
    // original order.
    const StudyCycleRoundBlocks round = s.blocks(st);
    // The timer has to run before the "Já fiz" loop, which then credits only what is left of that
    // first block.
    if (fc.timerFirst > 0) {
        const StudyBlock &first = round.blocks.front();
        const Json linked = s.write(st, QStringLiteral("test_credit_linked_study"),
                                    Json{{"p_topic_id", first.topicId}, {"p_block_id", first.id}, {"p_seconds", fc.timerFirst * 60}});
        QVERIFY(!s.credit(linked).isManual);
    }
    for (int i = 0; i < fc.doneByHand; ++i) {
        const StudyCreditResult credit = s.credit(s.write(st, QStringLiteral("complete_study_block"),
                                                           Json{{"p_block_id", round.blocks[size_t(i)].id}, {"p_minutes", nullptr}}));
        QVERIFY(credit.isManual);
        // "Já fiz" without minutes fills the block up to its plan: after 20 timer minutes it
        // credits 50 − 20 = 30, and the full 50 otherwise.
        QCOMPARE(credit.minutes, i == 0 ? 50 - fc.timerFirst : 50);
    }
    // 10:30 UTC is 07:30 in Brasília: the same study day, and before the clock's 08:00.
    if (fc.manualToday > 0)
        s.write(st, QStringLiteral("mark_topic_studied_manual"),
                Json{{"p_topic_id", ids.geo}, {"p_minutes", fc.manualToday}, {"p_studied_at", "2026-03-02T10:30:00Z"}});

    const StudyCycleToday today = s.today(st);
    QCOMPARE(today.doneSecondsToday, fc.doneSecondsToday);
    QCOMPARE(today.remainingMinutesToday, fc.remainingMinutes);
    const StudyCycleState state = s.state(st).state;
    const StudyCycleGroup &group = state.groups.front();
    // The time may lie on several topics, such as the first three blocks of the round, which
    // belong to two of them, so the group's topics are summed.
    int manual = 0;
    for (const StudyCycleSubject &sub : group.allSubjects)
        for (const StudyCycleTopic &t : sub.topics)
            manual += t.manualSecondsWeek;
    QCOMPARE(manual, fc.manualSecondsWeek);
    // The planned share is expected in every row, even when nothing has been studied; only the
    // real one may be missing.
    QVERIFY(group.coverage.planRatio);
    // Shares such as 3000 / 14400 have no exact binary form, so they are compared within a small
    // tolerance.
    QVERIFY2(qAbs(*group.coverage.planRatio - fc.planRatio) < 1e-6, qPrintable(QString::number(*group.coverage.planRatio)));
    // Presence is compared first: the value is read only when the row expects one, and by then it
    // is known to be there.
    QCOMPARE(group.coverage.realRatio.has_value(), fc.realRatio.has_value());
    if (fc.realRatio)
        QVERIFY2(qAbs(*group.coverage.realRatio - *fc.realRatio) < 1e-6, qPrintable(QString::number(*group.coverage.realRatio)));
}

#include "tst_cycle_engine.moc"
