// The timer's value types: the length rules, the pomodoro cycle and the session record's
// JSON forms, copy and equality.

#include "core/db/timer_session_entry.h"
#include "core/utils/iso_date_time.h"
#include "features/screens/timer/models/pomodoro_session.h"
#include "core/models/timer_session_limits.h"
#include "support/multi_test.h"

#include <QRegularExpression>
#include <QTest>

using namespace kelvra;

namespace {

// Gives a cycle step in a form short enough for a row: the phase letter, then the completed count.
// A short break after the first work phase reads "S1". The letter falls through to "L" for a phase
// that is neither work nor shortBreak.
QString phaseText(const PomodoroSession &s)
{
    const char *letter = s.currentPhase == PomodoroPhase::work ? "W" : s.currentPhase == PomodoroPhase::shortBreak ? "S" : "L";
    return QString::fromLatin1(letter) + QString::number(s.completedSessions);
}

// Times as UTC texts, so that the rows read the same in every zone.
QString sessionText(const TimerSessionEntry &e)
{
    // Flattens a record into one line so that a single QCOMPARE covers its fields and a mismatch
    // prints readably. An unset optional becomes "-", which keeps it apart from an empty text,
    // while an empty tag list leaves nothing between its bars ("||"). The topic contributes its
    // id, colour and name but not its blockId, so equal texts say nothing about that field.
    return QStringList{e.id,
                       isoUtcText(e.startedAt),
                       QString::number(e.durationSeconds),
                       timerModeName(e.mode),
                       e.activityType,
                       isoUtcText(e.savedAt),
                       e.tags.join(u','),
                       e.notes.value_or(QStringLiteral("-")),
                       e.pomodoroSessionNumber ? QString::number(*e.pomodoroSessionNumber) : QStringLiteral("-"),
                       e.studyTopic ? e.studyTopic->topicId + u':' + e.studyTopic->colorHex + u':' + e.studyTopic->topicName
                                    : QStringLiteral("-"),
                       e.source.value_or(QStringLiteral("-"))}
        .join(u'|');
}

// Builds the record that the JSON, copy and equality tests start from. Each call returns a fresh
// value with the same id, and source stays unset so that the null case is covered too.
TimerSessionEntry sampleSession()
{
    TimerSessionEntry e;
    e.id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    e.startedAt = parseIsoLocal(QStringLiteral("2026-03-01T11:00:00.250Z"));
    // 1559 s is 25 min 59 s, picked so that rounding and cutting to minutes differ: the log text
    // further down expects 25, not 26.
    e.durationSeconds = 1559;
    e.mode = TimerMode::pomodoro;
    e.activityType = QStringLiteral("estudo");
    e.savedAt = parseIsoLocal(QStringLiteral("2026-03-01T11:26:00.000Z"));
    e.tags = {QStringLiteral("física")};
    e.notes = QStringLiteral("lista 3");
    e.pomodoroSessionNumber = 2;
    StudyTopicRef topic;
    topic.topicId = QStringLiteral("t1");
    topic.topicName = QStringLiteral("Cinemática");
    topic.blockId = QStringLiteral("b1");
    e.studyTopic = topic;
    return e;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// "_data". That slot fills a table first, and the test then runs once per row, so the two names
// have to change together.
class TestTimerRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lengthRules_data();
    void lengthRules();
    void pomodoroCycle_data();
    void pomodoroCycle();
    void pomodoroPhaseLengthsAndCopies();
    void sessionFromJson_data();
    void sessionFromJson();
    void sessionToJsonKeepsKeyOrderAndReadsBack();
    void sessionCopyWith_data();
    void sessionCopyWith();
    void sessionEqualityAndLogText();
};

// The rows sit on both sides of each limit, and the limits themselves are accepted: 300 to 7200 s
// for focus, 60 to 1800 s for a break. A changed limit therefore needs its pair of neighbouring
// rows changed as well.
void TestTimerRecords::lengthRules_data()
{
    QTest::addColumn<QString>("activity");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("rejection"); // empty: may be saved
    const QString focusShort = QStringLiteral("Menos de 5 minutos não entra no histórico.");
    const QString focusLong = QStringLiteral("Sessão acima de 2 horas não entra no histórico.");
    const QString breakShort = QStringLiteral("Menos de 1 minuto não entra no histórico.");
    const QString breakLong = QStringLiteral("Pausa acima de 30 minutos não entra no histórico.");
    // The qint64 casts are needed because Qt Test checks each value against the column's declared
    // type, and a plain int literal would not match it.
    QTest::newRow("estudo 299 s") << "estudo" << qint64(299) << focusShort;
    QTest::newRow("estudo 300 s") << "estudo" << qint64(300) << QString();
    QTest::newRow("estudo 7200 s") << "estudo" << qint64(7200) << QString();
    QTest::newRow("estudo 7201 s") << "estudo" << qint64(7201) << focusLong;
    QTest::newRow("treino 0 s") << "treino" << qint64(0) << focusShort;
    QTest::newRow("user activity 1800 s is focus") << "xadrez" << qint64(1800) << QString();
    // 90 s tells the two rules apart: it is above the break minimum of 60 s but below the focus
    // minimum of 300 s, so the rejection proves that an unknown activity is held to the focus
    // limits.
    QTest::newRow("user activity 90 s is focus") << "xadrez" << qint64(90) << focusShort;
    QTest::newRow("pausa 59 s") << "pausa" << qint64(59) << breakShort;
    QTest::newRow("pausa 60 s") << "pausa" << qint64(60) << QString();
    QTest::newRow("pausa 1800 s") << "pausa" << qint64(1800) << QString();
    QTest::newRow("pausa 1801 s") << "pausa" << qint64(1801) << breakLong;
    QTest::newRow("descanso 1801 s") << "descanso" << qint64(1801) << breakLong;
    QTest::newRow("descanso 120 s") << "descanso" << qint64(120) << QString();
    // The activity names are matched by exact case. 120 s would pass as a break, so the focus
    // message shows that "Pausa" is not taken for "pausa". The next row does the reverse: 3600 s
    // is too long for a break yet fits within focus.
    QTest::newRow("Pausa with a capital is focus") << "Pausa" << qint64(120) << focusShort;
    QTest::newRow("DESCANSO in capitals is focus") << "DESCANSO" << qint64(3600) << QString();
}

void TestTimerRecords::lengthRules()
{
    QFETCH(QString, activity);
    QFETCH(qint64, seconds);
    QFETCH(QString, rejection);
    // rejectionFor returns no value when the length may be saved. value_or turns that into an
    // empty text, which is what the accepting rows hold.
    QCOMPARE(TimerSessionLimits::rejectionFor(activity, seconds).value_or(QString()), rejection);
    const bool isBreak = activity == QLatin1String("pausa") || activity == QLatin1String("descanso");
    QCOMPARE(TimerSessionLimits::isFocus(activity), !isBreak);
}

// Each row lists the steps that follow the starting work phase, which is not itself in the list.
// The count rises when a work phase ends and stays put when a break ends, so "S1 W1" is one break
// and the return to work. The break is long when the new count is a multiple of the interval, as
// in L4 and L8 for 4.
void TestTimerRecords::pomodoroCycle_data()
{
    QTest::addColumn<int>("every");     // sessionsUntilLongBreak as stored
    QTest::addColumn<int>("completed"); // start: a work phase with this many done
    QTest::addColumn<QString>("phases");
    QTest::newRow("default, from the start, past two long breaks")
        << 4 << 0 << "S1 W1 S2 W2 S3 W3 L4 W4 S5 W5 S6 W6 S7 W7 L8 W8 S9";
    // Starting with 3 done, the first step completes the fourth work phase, so the long break
    // comes at once.
    QTest::newRow("from the fourth work phase") << 4 << 3 << "L4 W4 S5";
    QTest::newRow("every other") << 2 << 0 << "S1 W1 L2 W2 S3 W3 L4";
    QTest::newRow("every work phase") << 1 << 0 << "L1 W1 L2 W2 L3";
    QTest::newRow("stored 0 counts as 1") << 0 << 0 << "L1 W1 L2 W2";
    // With 5 done the counts become 6 and 7. 6 is also a multiple of 3, but 7 is not, so L7 shows
    // that -3 is treated as 1 and not as 3.
    QTest::newRow("stored -3 counts as 1") << -3 << 5 << "L6 W6 L7";
}

void TestTimerRecords::pomodoroCycle()
{
    QFETCH(int, every);
    QFETCH(int, completed);
    QFETCH(QString, phases);
    PomodoroSession s{completed, PomodoroPhase::work, PomodoroConfig{25, 5, 15, every}};
    QStringList seen;
    // The row sets the number of steps: one more than its spaces. "L4 W4 S5" has two spaces and so
    // advances three times.
    for (qsizetype i = 0; i < phases.count(u' ') + 1; ++i) {
        // nextPhase returns the following state as a value, so it has to be assigned back for the
        // cycle to move on.
        s = s.nextPhase();
        seen << phaseText(s);
    }
    QCOMPARE(seen.join(u' '), phases);
    QCOMPARE(s.config.sessionsUntilLongBreak, every); // the stored value is not rewritten
    QCOMPARE(phaseText(s.reset()), QStringLiteral("W0"));
}

void TestTimerRecords::pomodoroPhaseLengthsAndCopies()
{
    // A default session is a work phase with the default lengths of 25, 5 and 15 minutes. The
    // results are in milliseconds: 25 * 60 * 1000 = 1500000.
    const PomodoroSession work;
    QCOMPARE(work.currentPhaseDurationMs(), qint64(1500000));
    // nullopt for the config means "keep the current one", so just the phase changes here.
    QCOMPARE(work.copyWith(std::nullopt, PomodoroPhase::shortBreak).currentPhaseDurationMs(), qint64(300000));
    QCOMPARE(work.copyWith(std::nullopt, PomodoroPhase::longBreak).currentPhaseDurationMs(), qint64(900000));

    const PomodoroSession third{3, PomodoroPhase::work, {}};
    // Config and phase are replaced together while the completed count of 3 carries over. The
    // length then comes from the new config: 10 minutes, or 600000 ms, instead of the default 5.
    const PomodoroSession resting = third.copyWith(PomodoroConfig{50, 10, 20, 2}, PomodoroPhase::shortBreak);
    QCOMPARE(phaseText(resting), QStringLiteral("S3"));
    QCOMPARE(resting.currentPhaseDurationMs(), qint64(600000));

    const PomodoroConfig a{25, 5, 15, 4};
    const PomodoroConfig b;
    QCOMPARE(a, b);
    // Equal values must hash equally, or a lookup in a QHash or QSet would miss them. The reverse
    // is not checked for the unequal configs below, since different values may share a hash.
    QCOMPARE(qHash(a), qHash(b));
    // Each config differs from a in exactly one field, so an equality that forgot a field would
    // fail on that field's entry.
    for (const PomodoroConfig &other : {PomodoroConfig{26, 5, 15, 4}, PomodoroConfig{25, 6, 15, 4}, PomodoroConfig{25, 5, 16, 4},
                                        PomodoroConfig{25, 5, 15, 5}})
        QVERIFY(!(other == a));
}

void TestTimerRecords::sessionFromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected"); // the record, or "error: " and the message
    // A fragment without braces, shared by the rows that do not test id or mode. Each of them adds
    // the opening brace and the remaining keys.
    const QString id = QStringLiteral(R"("id":"s1","mode":"stopwatch")");
    QTest::newRow("own camelCase form")
        << R"({"id":"s1","startedAt":"2026-03-01T08:00:00.250","durationSeconds":1500,"mode":"pomodoro","activityType":"treino",)"
           R"("savedAt":"2026-03-01T08:25:00.000","tags":["a","b"],"notes":"n","pomodoroSessionNumber":3,)"
           R"("studyTopic":{"topicId":"t1","topicName":"Óptica","colorHex":"#112233"},"source":null})"
        << "s1|@2026-03-01T08:00:00.250|1500|pomodoro|treino|@2026-03-01T08:25:00.000|a,b|n|3|t1:#112233:Óptica|-";
    // A bare topic id is enough to build a topic: it gets the default colour #8B45A3 and an empty
    // name, hence "t9:#8B45A3:" with nothing after the last colon. The fraction ".5" is read as
    // 500 ms.
    QTest::newRow("backend row in UTC with a topic id")
        << R"({"id":"s2","user_id":"u1","started_at":"2026-03-01T11:00:00.000Z","saved_at":"2026-03-01T11:30:00.5+00:00",)"
           R"("duration_seconds":1800,"activity_type":"estudo","mode":"stopwatch","tags":[],"notes":null,)"
           R"("pomodoro_session_number":null,"study_group_topic_id":"t9","study_cycle_block_id":"b9","source":"app"})"
        << "s2|2026-03-01T11:00:00.000Z|1800|stopwatch|estudo|2026-03-01T11:30:00.500Z||-|-|t9:#8B45A3:|app";
    QTest::newRow("snake_case wins over camelCase")
        << "{" + id + R"(,"started_at":"2026-03-01T10:00:00Z","startedAt":"2026-03-01T09:00:00Z","saved_at":"2026-03-01T10:10:00Z",)"
                      R"("savedAt":"2026-03-01T09:10:00Z","duration_seconds":600,"durationSeconds":1,"activity_type":"pausa",)"
                      R"("activityType":"estudo","pomodoro_session_number":2,"pomodoroSessionNumber":9})"
        << "s1|2026-03-01T10:00:00.000Z|600|stopwatch|pausa|2026-03-01T10:10:00.000Z||-|2|-|-";
    // A key that is present but null counts as absent, so the camelCase value is used. Testing for
    // mere presence would lose the start time here.
    QTest::newRow("a null snake_case key falls back")
        << "{" + id + R"(,"started_at":null,"startedAt":"2026-03-01T09:00:00Z","savedAt":"2026-03-01T09:10:00Z"})"
        << "s1|2026-03-01T09:00:00.000Z|0|stopwatch|estudo|2026-03-01T09:10:00.000Z||-|-|-|-";
    QTest::newRow("defaults: no duration, activity or tags")
        << "{" + id + R"(,"started_at":"2026-03-01T10:00:00Z","saved_at":"2026-03-01T10:00:00Z","tags":null})"
        << "s1|2026-03-01T10:00:00.000Z|0|stopwatch|estudo|2026-03-01T10:00:00.000Z||-|-|-|-";
    QTest::newRow("empty topic id gives no topic")
        << "{" + id + R"(,"started_at":"2026-03-01T10:00:00Z","saved_at":"2026-03-01T10:00:00Z","study_group_topic_id":""})"
        << "s1|2026-03-01T10:00:00.000Z|0|stopwatch|estudo|2026-03-01T10:00:00.000Z||-|-|-|-";
    QTest::newRow("a topic map wins over the topic id")
        << "{" + id + R"(,"started_at":"2026-03-01T10:00:00Z","saved_at":"2026-03-01T10:00:00Z","studyTopic":{"topicId":"t1"},)"
                      R"("study_group_topic_id":"t9"})"
        << "s1|2026-03-01T10:00:00.000Z|0|stopwatch|estudo|2026-03-01T10:00:00.000Z||-|-|t1:#8B45A3:|-";
    // Once a studyTopic map is there it decides alone. Lacking a topicId it yields no topic, and
    // the separate id "t9" is not used as a fallback.
    QTest::newRow("a topic map without topic id is no topic")
        << "{" + id + R"(,"started_at":"2026-03-01T10:00:00Z","saved_at":"2026-03-01T10:00:00Z","studyTopic":{"topicName":"x"},)"
                      R"("study_group_topic_id":"t9"})"
        << "s1|2026-03-01T10:00:00.000Z|0|stopwatch|estudo|2026-03-01T10:00:00.000Z||-|-|-|-";
    QTest::newRow("no start") << "{" + id + R"(,"saved_at":"2026-03-01T10:00:00Z"})" << "error: Missing startedAt/started_at";
    QTest::newRow("no saved time") << "{" + id + R"(,"startedAt":"2026-03-01T10:00:00Z"})" << "error: Missing savedAt/saved_at";
    // A bare "error" accepts a TimerSessionFormatError with whatever message, whereas the "error:
    // " rows above also pin the wording.
    QTest::newRow("start that does not parse")
        << "{" + id + R"(,"started_at":"ontem","saved_at":"2026-03-01T10:00:00Z"})" << "error";
    // Mode names are matched by exact case: "pomodoro" is read in the first row, "Pomodoro" is
    // refused.
    QTest::newRow("unknown mode") << R"({"id":"s1","mode":"Pomodoro","started_at":"2026-03-01T10:00:00Z","saved_at":"2026-03-01T10:00:00Z"})"
                                  << "error";
    QTest::newRow("no mode") << R"({"id":"s1","started_at":"2026-03-01T10:00:00Z","saved_at":"2026-03-01T10:00:00Z"})" << "error";
    QTest::newRow("no id") << R"({"mode":"stopwatch","started_at":"2026-03-01T10:00:00Z","saved_at":"2026-03-01T10:00:00Z"})"
                           << "error";
    // A null tag list is read as empty, but one entry of the wrong type rejects the whole record.
    QTest::newRow("a tag that is not a text")
        << "{" + id + R"(,"started_at":"2026-03-01T10:00:00Z","saved_at":"2026-03-01T10:00:00Z","tags":[1]})" << "error";
}

void TestTimerRecords::sessionFromJson()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    // "@" marks a local time written without zone: compare it as this machine reads it.
    const QRegularExpression local(QStringLiteral("@([0-9T:.-]+)"));
    // Matching restarts from the beginning after each replacement because the text has changed
    // length and old offsets no longer hold. The loop ends because the UTC text put in has no "@".
    // The character class stops at "|", so one match never runs into the next field.
    for (auto m = local.match(expected); m.hasMatch(); m = local.match(expected))
        expected.replace(m.capturedStart(), m.capturedLength(), isoUtcText(parseIsoLocal(m.captured(1))));
    QString outcome;
    try {
        // The parse result is dereferenced directly, so each row must hold well-formed JSON. The
        // error rows are valid JSON whose content fromJson refuses.
        const TimerSessionEntry e = TimerSessionEntry::fromJson(*parseJson(json));
        // Both times must come out as local times even when the input was in UTC. sessionText
        // converts to UTC and would not reveal the difference, so it is checked here.
        QCOMPARE(e.startedAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(e.savedAt.timeSpec(), Qt::LocalTime);
        outcome = sessionText(e);
    } catch (const TimerSessionFormatError &error) {
        // The message is included just for rows that ask for it. If a row expected a record and
        // reading threw, the outcome is "error" and the comparison below fails.
        outcome = expected.startsWith(QLatin1String("error: ")) ? QStringLiteral("error: ") + QString::fromUtf8(error.what())
                                                                 : QStringLiteral("error");
    }
    QCOMPARE(outcome, expected);
}

void TestTimerRecords::sessionToJsonKeepsKeyOrderAndReadsBack()
{
    const TimerSessionEntry e = sampleSession();
    const Json j = e.toJson();
    QStringList keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys << QString::fromStdString(it.key());
    // The comparison is by position, so it fixes the order in which toJson writes its keys as well
    // as their names. A new field has to be added here at its place.
    QCOMPARE(keys, (QStringList{"id", "startedAt", "durationSeconds", "mode", "activityType", "savedAt", "tags", "notes",
                                "pomodoroSessionNumber", "studyTopic", "source"}));
    // Times are written as local text without a zone mark. fromJson reads such text as local
    // again, which is why the round trip below lands on the same instant.
    QCOMPARE(j.at("startedAt").get<QString>(), isoLocalText(e.startedAt));
    QVERIFY(!j.at("startedAt").get<QString>().endsWith(u'Z'));
    QVERIFY(j.at("source").is_null());
    QCOMPARE(toJsonText(j.at("studyTopic")), toJsonText(e.studyTopic->toJson()));
    QCOMPARE(sessionText(TimerSessionEntry::fromJson(j)), sessionText(e));

    TimerSessionEntry bare = e;
    bare.notes.reset();
    bare.pomodoroSessionNumber.reset();
    bare.studyTopic.reset();
    const Json b = bare.toJson();
    // Unset optionals are written as null rather than left out, so the key count stays at 11 for a
    // record with nothing optional set.
    QCOMPARE(b.size(), std::size_t(11));
    for (const char *key : {"notes", "pomodoroSessionNumber", "studyTopic", "source"})
        QVERIFY2(b.at(key).is_null(), key);
    QCOMPARE(sessionText(TimerSessionEntry::fromJson(b)), sessionText(bare));
}

// An argument that is not given means "keep", so it cannot be used to erase a value. That is what
// the two clear flags are for, and they win even when a new value is passed along.
void TestTimerRecords::sessionCopyWith_data()
{
    QTest::addColumn<QString>("notes"); // "-": none given
    QTest::addColumn<QString>("topic"); // "-": none given
    QTest::addColumn<bool>("clearNotes");
    QTest::addColumn<bool>("clearTopic");
    QTest::addColumn<QString>("expected"); // notes|topic id
    QTest::newRow("nothing given keeps both") << "-" << "-" << false << false << "lista 3|t1";
    QTest::newRow("given values replace") << "revisão" << "t2" << false << false << "revisão|t2";
    QTest::newRow("clear flags win over given values") << "revisão" << "t2" << true << true << "-|-";
    QTest::newRow("a break clears the topic only") << "-" << "-" << false << true << "lista 3|-";
}

void TestTimerRecords::sessionCopyWith()
{
    QFETCH(QString, notes);
    QFETCH(QString, topic);
    QFETCH(bool, clearNotes);
    QFETCH(bool, clearTopic);
    QFETCH(QString, expected);
    const TimerSessionEntry e = sampleSession();
    // Left empty when the row says "-", which copyWith takes as no new topic given.
    std::optional<StudyTopicRef> newTopic;
    if (topic != QLatin1String("-")) {
        newTopic.emplace();
        newTopic->topicId = topic;
    }
    const TimerSessionEntry c = e.copyWith(QStringLiteral("pausa"), {QStringLiteral("x")},
                                           notes == QLatin1String("-") ? std::nullopt : std::optional<QString>(notes), newTopic,
                                           clearNotes, clearTopic);
    QCOMPARE(c.notes.value_or(QStringLiteral("-")) + u'|' + (c.studyTopic ? c.studyTopic->topicId : QStringLiteral("-")), expected);
    QCOMPARE(c.activityType, QStringLiteral("pausa"));
    QCOMPARE(c.tags, QStringList{QStringLiteral("x")});
    // What the dialog does not edit stays.
    TimerSessionEntry kept = c;
    // Puts the four editable fields back to the original's values. The texts can then match only
    // if copyWith left the other fields in sessionText, such as id, times, duration and mode,
    // untouched.
    kept.activityType = e.activityType;
    kept.tags = e.tags;
    kept.notes = e.notes;
    kept.studyTopic = e.studyTopic;
    QCOMPARE(sessionText(kept), sessionText(e));
}

void TestTimerRecords::sessionEqualityAndLogText()
{
    TimerSessionEntry a = sampleSession();
    TimerSessionEntry b = sampleSession();
    b.durationSeconds = 60;
    b.activityType = QStringLiteral("pausa");
    // Equality goes by id: the two records differ in duration and activity and still compare
    // equal, and a changed id alone makes them unequal. Use sessionText, not ==, where a test has
    // to compare content.
    QVERIFY(a == b);
    b.id = QStringLiteral("outro");
    QVERIFY(!(a == b));
    // The duration is cut to whole minutes: 1559 / 60 gives 25 with 59 s dropped.
    QCOMPARE(a.toString(), QStringLiteral("TimerSession(id: 0f8fad5b-d9cb-469f-a165-70867728950e, duration: 25min, activity: estudo)"));
}

// The moc file is included after this because the Q_OBJECT class is defined in a .cpp, so its
// generated code must be compiled where the class is visible.
KELVRA_TEST_CLASS(TestTimerRecords)
#include "tst_timer_records.moc"
