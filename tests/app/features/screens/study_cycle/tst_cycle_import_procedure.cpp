// The engine's "import_study_group" as a client calls it over loopback: each refusal with
// its code (and nothing written), the new group read back through the cycle state with
// its topics, archived ones, commitments and exam event, the routine applied or left
// alone, an unknown olympiad cleared and a known one dated from the seeded calendar, and
// another student's cycle untouched.

#include "cycle_engine_session.h"
#include "support/multi_test.h"

#include <functional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Must be an id the engine's calendar holds, since olympiads() expects the import to find it and
// date the group.
constexpr char kObmepId[] = "1ab92876-6a05-5151-a10d-2dcd9699ec01";

// A document the engine accepts as it stands, so a refusal after a patch comes from that patch.
// The patches reach parts by position: subjects[0].topics[0] has the link, topics[1] the note.
// importsTheGroup() counts on the contents too: 2 subjects, 3 topics with the archived one, one
// commitment and one exam event.
Json importDocument()
{
    Json topics = Json::array({Json{{"name", "Funções"}, {"size", 3}, {"priority", 3}, {"link", "https://exemplo.com.br/f"}},
                               Json{{"name", "Geometria"}, {"note", "Ver áreas"}},
                               Json{{"name", "Logaritmos"}, {"archived", true}}});
    // The routine is one window from 1140 to 1260, that is 19:00 to 21:00, and blocks of 45 min.
    // applyByDefault is false here, yet the tests can still apply the routine through
    // p_apply_routine.
    return Json{{"format", "kvx"}, {"version", 3}, {"scale", 10},
                {"group", Json{{"label", "ENEM importado"}, {"focusKind", "enem"}, {"focusOlympiadId", nullptr}, {"iconName", "atom"},
                               {"colorHex", "#29B6F6"}, {"weight", 7}, {"mode", "planejado"}, {"examMinutes", 300},
                               {"examEvent", Json{{"weekday", 6}, {"minutes", 300}, {"intent", "simulado"}, {"frequency", "biweekly"}}},
                               {"subjects", Json::array({Json{{"name", "Matemática"}, {"weight", 9}, {"difficulty", 8}, {"topics", topics},
                                                              {"commitments", Json::array({Json{{"weekday", 2}, {"minutes", 60}, {"intent", "teoria"}}})}},
                                                         Json{{"name", "Redação"}, {"weight", 10}, {"difficulty", 6}, {"examPhase", 2},
                                                              {"topics", Json::array()}}})}}},
                {"routine", Json{{"applyByDefault", false},
                                 {"windows", Json::array({Json{{"weekday", 1}, {"start_minute", 1140}, {"end_minute", 1260}, {"label", "Noite"}}})},
                                 {"preferences", Json{{"blockMinutes", 45}, {"breakMinutes", 15}}}}}};
}

using ImportPatch = std::function<void(Json &)>;

// Topic names repeat across subjects but not within one, so a case tests the sizes alone. With
// topicsEach 0 the topics key is still there, as an empty array.
Json subjectsOf(int n, int topicsEach)
{
    Json list = Json::array();
    for (int i = 0; i < n; ++i) {
        Json topics = Json::array();
        for (int k = 0; k < topicsEach; ++k)
            topics.push_back(Json{{"name", QStringLiteral("T%1").arg(k)}});
        list.push_back(Json{{"name", QStringLiteral("S%1").arg(i)}, {"topics", topics}});
    }
    return list;
}

// The pointer goes into state.groups, so the caller must keep the state alive and unchanged while
// using it. Null when no label matches; of two equal labels the first wins.
const StudyCycleGroup *groupNamed(const StudyCycleState &state, const QString &label)
{
    for (const StudyCycleGroup &g : state.groups)
        if (g.label == label)
            return &g;
    return nullptr;
}

} // namespace

class TestCycleImportProcedure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests; when a check here fails QtTest runs none of them, so they use
    // m_session without a null check. The moment is fixed, so results do not hang on the day of
    // the run.
    void initTestCase()
    {
        m_session = std::make_unique<CycleEngineSession>();
        QVERIFY(m_session->started());
        QVERIFY(m_session->at(QStringLiteral("2026-03-02T19:20:00")));
    }
    void cleanupTestCase() { m_session.reset(); }

    void refusals_data();
    void refusals();
    void importsTheGroup_data();
    void importsTheGroup();
    void olympiads();

private:
    // One session serves the whole class and keeps what earlier tests wrote, so each test or row
    // signs up students of its own.
    std::unique_ptr<CycleEngineSession> m_session;
};

// An empty code means that the import must be accepted. applyRoutine is false except where the
// routine itself is the reason to refuse.
void TestCycleImportProcedure::refusals_data()
{
    QTest::addColumn<ImportPatch>("patch");
    QTest::addColumn<bool>("applyRoutine");
    QTest::addColumn<QString>("code");

    QTest::newRow("format") << ImportPatch([](Json &d) { d["format"] = "kelvra"; }) << false << QStringLiteral("invalid_file");
    QTest::newRow("version") << ImportPatch([](Json &d) { d["version"] = 4; }) << false << QStringLiteral("invalid_file");
    QTest::newRow("not an object") << ImportPatch([](Json &d) { d = Json::array({1}); }) << false << QStringLiteral("invalid_file");
    QTest::newRow("no subject") << ImportPatch([](Json &d) { d["group"]["subjects"] = Json::array(); }) << false << QStringLiteral("invalid_file");
    // 9 is the weight the valid document has; sent as text it is refused and not converted.
    QTest::newRow("weight a text") << ImportPatch([](Json &d) { d["group"]["subjects"][0]["weight"] = "9"; }) << false << QStringLiteral("invalid_file");
    QTest::newRow("label too long") << ImportPatch([](Json &d) { d["group"]["label"] = std::string(41, 'x'); }) << false << QStringLiteral("invalid_file");
    QTest::newRow("http link") << ImportPatch([](Json &d) { d["group"]["subjects"][0]["topics"][0]["link"] = "http://exemplo.com"; }) << false
                               << QStringLiteral("invalid_file");
    QTest::newRow("script link") << ImportPatch([](Json &d) { d["group"]["subjects"][0]["topics"][0]["link"] = "javascript:alert(1)"; }) << false
                                 << QStringLiteral("invalid_file");
    QTest::newRow("slug too long") << ImportPatch([](Json &d) { d["group"]["templateSlug"] = std::string(81, 'a'); }) << false
                                   << QStringLiteral("invalid_file");
    QTest::newRow("note too long") << ImportPatch([](Json &d) { d["group"]["subjects"][0]["topics"][1]["note"] = std::string(281, 'n'); }) << false
                                   << QStringLiteral("invalid_file");
    // Without topics these subjects stay clear of the topic limit, which would give another code.
    QTest::newRow("31 subjects") << ImportPatch([](Json &d) { d["group"]["subjects"] = subjectsOf(31, 0); }) << false
                                 << QStringLiteral("subject_limit_reached");
    QTest::newRow("151 topics") << ImportPatch([](Json &d) { d["group"]["subjects"] = subjectsOf(1, 151); }) << false
                                << QStringLiteral("topic_limit_reached");
    QTest::newRow("801 topics") << ImportPatch([](Json &d) {
        d["group"]["subjects"] = subjectsOf(6, 150);
        d["group"]["subjects"].push_back(subjectsOf(1, 1)[0]);
    }) << false << QStringLiteral("topic_limit_reached");
    // 3 subjects with 5 commitments each, on weekdays 0 to 4, make the 15.
    QTest::newRow("15 commitments") << ImportPatch([](Json &d) {
        Json subjects = subjectsOf(3, 0);
        for (Json &s : subjects) {
            s["commitments"] = Json::array();
            for (int w = 0; w < 5; ++w)
                s["commitments"].push_back(Json{{"weekday", w}, {"minutes", 60}});
        }
        d["group"]["subjects"] = subjects;
    }) << false << QStringLiteral("commitment_limit_reached");
    // The windows start at 6, 7, 8 and 9 o'clock and last 30 min, so they do not overlap and their
    // number is the sole reason to refuse. Two rows share them: refused when the routine is
    // applied, accepted when it is not.
    const ImportPatch fourWindows = [](Json &d) {
        Json w = Json::array();
        for (int i = 0; i < 4; ++i)
            w.push_back(Json{{"weekday", 2}, {"start_minute", 60 * (i + 6)}, {"end_minute", 60 * (i + 6) + 30}});
        d["routine"]["windows"] = w;
    };
    QTest::newRow("four windows a day") << fourWindows << true << QStringLiteral("too_many_windows");
    QTest::newRow("four windows, routine not applied") << fourWindows << false << QString();
    // Two windows on the day stay below the four refused above; 600 to 700 and 650 to 720 share 50
    // min.
    QTest::newRow("overlapping windows") << ImportPatch([](Json &d) {
        d["routine"]["windows"] = Json::array({Json{{"weekday", 2}, {"start_minute", 600}, {"end_minute", 700}},
                                               Json{{"weekday", 2}, {"start_minute", 650}, {"end_minute", 720}}});
    }) << true << QStringLiteral("overlapping_windows");
}

// A refused import writes nothing: the cycle's fingerprint stays.
void TestCycleImportProcedure::refusals()
{
    QFETCH(ImportPatch, patch);
    QFETCH(bool, applyRoutine);
    QFETCH(QString, code);
    CycleEngineSession &s = *m_session;
    // The row's name serves as the student's, with spaces and commas replaced: "31 subjects" signs
    // up as 31-subjects. A new student per row keeps one row's import out of another's
    // fingerprint.
    QByteArray name = QByteArray(QTest::currentDataTag()).replace(' ', '-').replace(',', '-');
    const Student st = s.signUp(name.constData());
    Json doc = importDocument();
    patch(doc);
    const Json params{{"p_file", doc}, {"p_apply_routine", applyRoutine}};
    // A row meant to pass ends here, shown by a group id in the reply.
    if (code.isEmpty()) {
        QVERIFY(!readString(s.write(st, QStringLiteral("import_study_group"), params), "group_id").isEmpty());
        return;
    }
    // Read after the sign-up and just before the attempt, so the import is what could change it.
    const QString before = readString(s.state(st).json, "fp");
    QCOMPARE(s.refusal(st, QStringLiteral("import_study_group"), params), code);
    QCOMPARE(readString(s.state(st).json, "fp"), before);
}

void TestCycleImportProcedure::importsTheGroup_data()
{
    QTest::addColumn<bool>("applyRoutine");
    QTest::newRow("structure only") << false;
    QTest::newRow("with the routine") << true;
}

void TestCycleImportProcedure::importsTheGroup()
{
    QFETCH(bool, applyRoutine);
    CycleEngineSession &s = *m_session;
    const Student st = s.signUp(applyRoutine ? "com-rotina" : "sem-rotina");
    const Student other = s.signUp(applyRoutine ? "vizinho-com" : "vizinho-sem");
    // The neighbour gets a window first so that there is something to disturb. The fingerprint is
    // taken after this write, which may change it.
    s.write(other, QStringLiteral("set_study_windows_bulk"),
            Json{{"p_days", Json::array({Json{{"weekday", 3}, {"start_minute", 480}, {"end_minute", 540}}})}});
    const QString otherBefore = readString(s.state(other).json, "fp");

    const Json reply = s.write(st, QStringLiteral("import_study_group"), Json{{"p_file", importDocument()}, {"p_apply_routine", applyRoutine}});
    QVERIFY(reply["group_id"].is_string());
    // The 3 topics include the archived Logaritmos. The group names no olympiad, so none is
    // reported missing.
    QCOMPARE(reply["subjects"], Json(2));
    QCOMPARE(reply["topics"], Json(3));
    QCOMPARE(reply["olympiad_missing"], Json(false));

    const StudyCycleState state = s.state(st).state;
    const StudyCycleGroup *g = groupNamed(state, QStringLiteral("ENEM importado"));
    QVERIFY(g);
    QCOMPARE(g->id, readString(reply, "group_id"));
    QCOMPARE(g->colorHex, QStringLiteral("#29B6F6"));
    QCOMPARE(g->examMinutes, std::optional<int>(300));
    const QList<StudyCycleSubject> subjects = g->subjects();
    QCOMPARE(subjects.size(), 2);
    QCOMPARE(subjects[0].weight, 9);
    // Funções and Geometria are visible; Logaritmos was archived in the file and must stay so.
    QCOMPARE(subjects[0].visibleTopics().size(), 2);
    QCOMPARE(subjects[0].archivedTopics().size(), 1);
    QCOMPARE(subjects[0].visibleTopics()[0].linkUrl, std::optional<QString>(QStringLiteral("https://exemplo.com.br/f")));
    QCOMPARE(subjects[1].examPhase, std::optional<int>(2));
    int fixed = 0, exams = 0;
    for (const StudyCommitment &c : state.commitments) {
        if (c.groupId != g->id)
            continue;
        ++(c.isExam ? exams : fixed);
        if (c.isExam)
            QCOMPARE(c.frequency, CommitmentFrequency::biweekly);
    }
    QCOMPARE(fixed, 1);
    QCOMPARE(exams, 1);
    // Checks both ways in one line: 45 with the routine, some other value without it. That holds
    // as long as a new student's block length is not 45.
    QCOMPARE(state.blockMinutes == 45, applyRoutine);
    // The other student's cycle did not move.
    QCOMPARE(readString(s.state(other).json, "fp"), otherBefore);
}

void TestCycleImportProcedure::olympiads()
{
    CycleEngineSession &s = *m_session;
    const Student st = s.signUp("olimpico");
    Json unknown = importDocument();
    unknown["group"]["label"] = "Olimpíada sumida";
    unknown["group"]["focusKind"] = "olympiad";
    unknown["group"]["focusOlympiadId"] = "nao-existe";
    // An unknown olympiad does not stop the import: the group is written and the reply tells of
    // it.
    Json reply = s.write(st, QStringLiteral("import_study_group"), Json{{"p_file", unknown}, {"p_apply_routine", false}});
    QCOMPARE(reply["olympiad_missing"], Json(true));

    // Copied from the unknown one to keep focusKind; the label changes so that groupNamed() can
    // tell this student's two groups apart.
    Json known = unknown;
    known["group"]["label"] = "OBMEP";
    known["group"]["focusOlympiadId"] = kObmepId;
    reply = s.write(st, QStringLiteral("import_study_group"), Json{{"p_file", known}, {"p_apply_routine", false}});
    QCOMPARE(reply["olympiad_missing"], Json(false));
    const StudyCycleState state = s.state(st).state;
    const StudyCycleGroup *missing = groupNamed(state, QStringLiteral("Olimpíada sumida"));
    const StudyCycleGroup *obmep = groupNamed(state, QStringLiteral("OBMEP"));
    QVERIFY(missing && obmep);
    QVERIFY(!missing->focusOlympiadId || missing->focusOlympiadId->isEmpty());
    QVERIFY(!missing->targetDate);
    QVERIFY(obmep->targetDate);
    // The document gives no date, so this one comes from the olympiad.
    QCOMPARE(obmep->targetDate->date(), QDate(2026, 6, 2));
}

KELVRA_TEST_CLASS(TestCycleImportProcedure)
#include "tst_cycle_import_procedure.moc"
