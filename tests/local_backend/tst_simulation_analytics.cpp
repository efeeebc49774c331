// The performance dashboard's procedures and the official exams against the in-process
// backend over loopback. The history is played through the room procedures on questions
// of a year the bank does not use (1901), seeded here, so every figure below is worked
// out by hand from the answers given:
//
//   olympiad exam (100 days before the ENEM one), subject Matemática, OBMEP:
//     g1 geometria d2 right 30 s   g2 geometria d2 wrong 50 s   g3 geometria d8 right 20 s
//     g4 geometria d8 right 10 s   g5 geometria d5 right 15 s   a1 algebra   d8 wrong 90 s
//     a2 algebra   d5 blank
//   ENEM exam, Matemática: p1 porcentagem d4 right 40 s   p2 porcentagem d6 wrong 60 s
//
// Rivals: ana, bia and caio in one room two days ago, ana and bia in one now; davi plays
// alone.

#include "backend_fixture.h"

#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"

#include <QHash>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Both config builders below ask for this year, which together with counts of 7 and 2 makes a room
// take the whole seeded set, whatever order the server picks in.
constexpr qint64 kHistoryYear = 1901;

// One olympiad question of the history. The key is what the answer plans use; the tag and the
// difficulty decide which entry of by_tag and by_difficulty the question lands in.
struct HistoryQuestion {
    const char *key;
    const char *tag;
    int difficulty;
};

const HistoryQuestion kOlympiadQuestions[] = {{"g1", "geometria", 2}, {"g2", "geometria", 2}, {"g3", "geometria", 8},
                                              {"g4", "geometria", 8}, {"g5", "geometria", 5}, {"a1", "algebra", 8},
                                              {"a2", "algebra", 5}};
// ENEM ids of the seeded history, past the bank's own.
const QHash<QString, int> kEnemIds{{QStringLiteral("p1"), 99001}, {QStringLiteral("p2"), 99002}};

// The prefix is eight characters long, and play() cuts exactly that many to get the key back:
// "history-g1" gives "g1". Change both together.
QString historyQuestionId(const char *key)
{
    return QStringLiteral("history-%1").arg(QLatin1String(key));
}

// Runs as a seed of the catalogue. It needs the OBMEP olympiad and the Matemática subject to be in
// the database already, since their ids are read straight from the lookup results.
void seedHistoryQuestions(backend::Database &db, const QDateTime &now)
{
    using namespace kelvra::backend;
    const QString obmep = readString(*db.one(QStringLiteral("SELECT id FROM olympiads WHERE slug = 'obmep'")), "id");
    const QString maths = readString(*db.one(QStringLiteral("SELECT id FROM subjects WHERE name = 'Matemática'")), "id");
    // Question numbers follow the array's order, from 1 for g1 to 7 for a2.
    int number = 1;
    for (const HistoryQuestion &q : kOlympiadQuestions) {
        const QString id = historyQuestionId(q.key);
        // The correct alternative is the one whose id ends in "-a0", inserted just below. play()
        // relies on this to build a right answer.
        db.exec(QStringLiteral("INSERT INTO questions(id, olympiad_id, subject_id, year, level, stage, question_type, statement, difficulty, "
                               "question_number, correct_alternative_id, search_text, markdown_content, created_at) "
                               "VALUES (?, ?, ?, ?, '1', 1, 'objective', 'Enunciado', ?, ?, ?, '', 0, ?)"),
                {id, obmep, maths, kHistoryYear, q.difficulty, number++, QString(id + QStringLiteral("-a0")), timestampText(now)});
        // Three alternatives, a0 to a2. A right answer sends a0 and a wrong one a1; a2 is there
        // but no plan picks it.
        for (int a = 0; a < 3; ++a)
            db.exec(QStringLiteral("INSERT INTO question_alternatives(id, question_id, text, order_index) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("%1-a%2").arg(id).arg(a), id, QStringLiteral("Alternativa %1").arg(a), a});
        // One tag for each question, so the totals in by_tag add up to the number of questions
        // answered: 5 + 2 + 1 = 8.
        db.exec(QStringLiteral("INSERT INTO question_tags(question_id, name, position) VALUES (?, ?, 0)"), {id, QLatin1String(q.tag)});
    }
    // A is the right letter in both ENEM questions and B the wrong one; play() appends these
    // letters to the question's id.
    const Json alternatives = Json::array({Json{{"letter", "A"}, {"text", "certa"}}, Json{{"letter", "B"}, {"text", "errada"}}});
    int index = 140;
    for (const auto &[key, difficulty] : {std::pair{"p1", 4}, std::pair{"p2", 6}})
        db.exec(QStringLiteral("INSERT INTO enem_questions(id, year, exam_index, discipline, context, alternatives, correct_letter, difficulty, "
                               "tags) VALUES (?, ?, ?, 'matematica', 'Texto', ?, 'A', ?, ?)"),
                {kEnemIds.value(QLatin1String(key)), kHistoryYear, index++, toJsonText(alternatives), difficulty,
                 toJsonText(Json::array({"porcentagem"}))});
}

// How one member answers a question of the history, by its key: right or wrong and the
// seconds; a question left out stays blank.
struct Answer {
    // The defaults make a wrong answer in no time, which is not the same as a blank: a blank is a
    // key absent from the plan.
    bool right = false;
    qint64 secs = 0;
};
using AnswerPlan = QHash<QString, Answer>;

// A backend with the history's questions seeded and four members signed up. Building it plays
// nothing: a test checks started, then calls playHistory() or play() itself.
class AnalyticsFixture : public BackendFixture {
public:
    // The seed has to be registered while the base class is being constructed, before the sign-ups
    // below. The lambda captures nothing, as the members of this class do not exist yet at that
    // point.
    AnalyticsFixture() : BackendFixture(defaultOptions(), [](backend::ApiCatalogue &catalogue) {
        catalogue.addSeed({QStringLiteral("analytics_test_history"), 1, seedHistoryQuestions});
    })
    {
        for (const char *name : {"ana", "bia", "caio", "davi"}) {
            const Json session = signUp(QStringLiteral("%1@kelvra.test").arg(QLatin1String(name)));
            tokens.insert(QLatin1String(name), accessToken(session));
            ids.insert(QLatin1String(name), userId(session));
        }
        // The olympiad's id is looked up through the API rather than fixed here. The request
        // carries ana's token, so it must come after the sign-ups.
        const Json olympiads = client->get(QStringLiteral("/rest/v1/olympiads?select=id,slug&slug=eq.obmep"), tokens.value("ana")).json();
        obmepId = readString(olympiads.at(0), "id");
    }

    // Gives back the body alone and drops the HTTP status, so a test that expects a 401 has to
    // post for itself, as analyticsRefusals() does. A name with no token sends an empty one.
    Json rpc(const QString &who, const QString &procedure, const Json &params)
    {
        return client->post(QStringLiteral("/rest/v1/rpc/") + procedure, params, tokens.value(who)).json();
    }
    // Moves the server's clock forward by that many milliseconds, which spares the tests a real
    // wait.
    bool advance(qint64 ms)
    {
        return client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", ms}})}).status == 200;
    }
    // The server's clock that many days back (the sessions' tokens stay valid: only
    // their end is checked), or back to the real time.
    bool daysAgo(qint64 days)
    {
        // Counted from the machine's own time and not from the server's present clock, so two
        // calls in a row do not add up.
        const Json body{{"now", backend::isoUtc(QDateTime::currentDateTimeUtc().addDays(-days))}};
        return client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(body)}).status == 200;
    }
    bool realTime()
    {
        return client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"reset", true}})}).status == 200;
    }

    // Asking for 7 questions takes the whole seeded exam; members is the room's capacity and has
    // to cover everyone passed to play().
    Json olympiadConfig(qint64 count, qint64 members) const
    {
        return Json{{"simulation_type", "olympiad"}, {"title", "Histórico"}, {"question_count", count}, {"duration_seconds", 3600},
                    {"max_members", members},       {"mode", "classic"},     {"olympiad_id", obmepId},  {"level", 1},
                    {"stage", 1},                   {"year", kHistoryYear}};
    }
    // The two seeded ENEM questions, for a single member. No olympiad id is needed, hence static.
    static Json enemConfig()
    {
        return Json{{"simulation_type", "enem"}, {"title", "Histórico ENEM"}, {"question_count", 2}, {"duration_seconds", 3600},
                    {"max_members", 1},        {"mode", "classic"},         {"year", kHistoryYear},
                    {"disciplines", Json::array({"matematica"})}};
    }

    // Plays a room to its end: the host creates it, the others join, everyone hands in
    // their plan. The room id, or empty when a step failed.
    QString play(const Json &config, const QList<std::pair<QString, AnswerPlan>> &members)
    {
        // The first member of the list is the host, so the list must not be empty.
        const Json created = rpc(members.first().first, QStringLiteral("create_room"), Json{{"p_config", config}});
        const QString room = readString(created, "room_id");
        if (room.isEmpty())
            return {};
        // Starts at 1 because the host is already in the room. Joining goes by the room's code,
        // while the later calls use its id.
        for (qsizetype i = 1; i < members.size(); ++i) {
            if (!readBool(rpc(members[i].first, QStringLiteral("join_room"), Json{{"p_code", created["code"]}}), "success"))
                return {};
        }
        // Five minutes are added after the start, which takes the room past its countdown. The
        // seconds claimed by the longest plan here, 215 in ana's olympiad exam, stay under those
        // 300.
        if (!readBool(rpc(members.first().first, QStringLiteral("start_room"), Json{{"p_room_id", room}}), "success") || !advance(300000))
            return {};
        // Members hand in one after the other in list order, and the server's clock is not moved
        // between them. A member's time comes from the seconds in the plan.
        for (const auto &[who, plan] : members) {
            const Json exam = rpc(who, QStringLiteral("get_room_questions"), Json{{"p_room_id", room}});
            Json changes = Json::array();
            for (const Json &q : readArray(exam, "questions")) {
                const QString id = readString(q, "id");
                // Turns the served id back into the plan's key: "history-g1" loses its prefix, and
                // 99001 is looked up in reverse to give "p1". An id outside the history gives a
                // key that no plan holds.
                QString key = id.startsWith(QStringLiteral("history-")) ? id.mid(8) : kEnemIds.key(id.toInt());
                // A question without a plan entry is not sent at all, and that is what leaves it
                // blank.
                if (!plan.contains(key))
                    continue;
                const Answer a = plan.value(key);
                // For g1 the choice is "history-g1-a0" when right and "history-g1-a1" when wrong;
                // for p1 it is "99001-A" or "99001-B".
                const QString choice = id.startsWith(QStringLiteral("history-")) ? id + (a.right ? QStringLiteral("-a0") : QStringLiteral("-a1"))
                                                                                  : id + (a.right ? QStringLiteral("-A") : QStringLiteral("-B"));
                // The order is the one the server gave the question in this room, since that is
                // how a change names its question.
                changes.push_back(Json{{"order", readInt(q, "order")}, {"choice", choice}, {"elim", Json::array()}, {"flag", false},
                                       {"seq", 1}, {"secs", a.secs}});
            }
            // The answers travel with the hand-in itself, so no separate saving call is made. An
            // empty plan still hands in, with no changes, and scores 0.
            const Json done = rpc(who, QStringLiteral("finish_simulation"), Json{{"p_room_id", room}, {"p_changes", changes}, {"p_timed_out", false}});
            if (!readBool(done, "success"))
                return {};
        }
        return room;
    }

    // The olympiad exam, then 100 days later the ENEM one, both by ana alone.
    bool playHistory()
    {
        // a2 is left out on purpose: it is the one blank, which separates the 7 questions asked
        // from the 6 answered.
        const AnswerPlan olympiad{{QStringLiteral("g1"), {true, 30}}, {QStringLiteral("g2"), {false, 50}}, {QStringLiteral("g3"), {true, 20}},
                                  {QStringLiteral("g4"), {true, 10}}, {QStringLiteral("g5"), {true, 15}}, {QStringLiteral("a1"), {false, 90}}};
        const AnswerPlan enem{{QStringLiteral("p1"), {true, 40}}, {QStringLiteral("p2"), {false, 60}}};
        // The order of the chain matters. The clock goes back before the olympiad room is created
        // and returns to real time before the ENEM one, so that a 30-day window separates the two.
        // A failed step stops the rest.
        return daysAgo(100) && !play(olympiadConfig(7, 1), {{QStringLiteral("ana"), olympiad}}).isEmpty() && realTime()
            && !play(enemConfig(), {{QStringLiteral("ana"), enem}}).isEmpty();
    }

    // Access tokens by member name. Looking up an empty name gives an empty token, which the "no
    // session" rows count on.
    QHash<QString, QString> tokens;
    // User ids by member name, also read in reverse to turn an id in a reply into a name.
    QHash<QString, QString> ids;
    QString obmepId;
};

// "tag total/correct/pct" entries of a list, in order.
QString tallies(const Json &list, const char *nameKey)
{
    // Difficulties and years are numbers, for which the text reading comes out empty, so the
    // number is used instead. An empty list gives an empty string, which is how the tests below
    // say "no entries".
    QStringList out;
    for (const Json &e : list)
        out << QStringLiteral("%1 %2/%3/%4")
                   .arg(readString(e, nameKey).isEmpty() ? QString::number(readInt(e, nameKey)) : readString(e, nameKey))
                   .arg(readInt(e, "total"))
                   .arg(readInt(e, "correct"))
                   .arg(readInt(e, "accuracy_pct"));
    return out.join(QStringLiteral(", "));
}

} // namespace


// Each test body builds its own fixture, so rooms played and clocks moved for one data row do not
// reach the next.
class TestSimulationAnalytics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void analyticsByWindowAndSource_data()
    {
        // JSON texts: a table column of the JSON type would clash with other suites'.
        QTest::addColumn<QString>("days");
        // Days and source are parsed as JSON before sending: null stays a real null, 30 a number,
        // and the source keeps its inner quotes to become a string.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("summary"); // simulations answered correct pct blank avg-seconds
        QTest::addColumn<QString>("tags");
        // 5 right of 8 answered is 62.5, rounded to 63. The average time divides by the questions
        // asked, the blank included: 315 s over 9 is 35, where 8 would give 39.
        QTest::newRow("everything") << "null" << "null" << "2 8 5 63 1 35"
                                    << "geometria 5/4/80, porcentagem 2/1/50, algebra 1/0/0";
        QTest::newRow("last 30 days: the ENEM exam only") << "30" << "null" << "1 2 1 50 0 50" << "porcentagem 2/1/50";
        // A year's window reaches back to the exam of 100 days ago. 4 right of 6 is 67 %, and 215
        // s over 7 questions, the blank among them, rounds to 31.
        QTest::newRow("olympiad only") << "365" << "\"olympiad\"" << "1 6 4 67 1 31" << "geometria 5/4/80, algebra 1/0/0";
        QTest::newRow("ENEM in the last 30 days") << "30" << "\"enem\"" << "1 2 1 50 0 50" << "porcentagem 2/1/50";
        // The olympiad exam lies outside the window, so nothing matches. The call still succeeds,
        // with zeros and an empty list of tags.
        QTest::newRow("olympiad in the last 30 days") << "30" << "\"olympiad\"" << "0 0 0 0 0 0" << "";
    }
    void analyticsByWindowAndSource()
    {
        QFETCH(QString, days);
        QFETCH(QString, source);
        AnalyticsFixture f;
        QVERIFY(f.started && f.playHistory());
        const Json sent = parseJson(source).value();
        const Json r = f.rpc(QStringLiteral("ana"), QStringLiteral("get_my_simulation_analytics"),
                             Json{{"p_days", parseJson(days).value()}, {"p_source", sent}, {"p_sections", Json()}});
        QVERIFY2(readBool(r, "success"), toJsonBytes(r).constData());
        const Json s = r["summary"];
        // The six figures are joined in the order given beside the summary column, and compared as
        // one text so that a failure shows them together.
        QTEST(QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(readInt(s, "simulations"))
                  .arg(readInt(s, "questions_answered"))
                  .arg(readInt(s, "correct"))
                  .arg(readInt(s, "accuracy_pct"))
                  .arg(readInt(s, "blank"))
                  .arg(readInt(s, "avg_seconds_per_question")),
              "summary");
        // The order of the tags is compared too: they come with the most answered first. algebra
        // counts 1 and not 2, because a2 was left blank.
        QTEST(tallies(r["by_tag"], "tag"), "tags");
        // The reply names the source it used, and a null source comes back as "all".
        QCOMPARE(readString(r["period"], "source"), sent.is_null() ? QStringLiteral("all") : sent.get<QString>());
    }

    // Every breakdown of the whole history, as worked out above.
    void breakdownsOfTheWholeHistory()
    {
        AnalyticsFixture f;
        QVERIFY(f.started && f.playHistory());
        // p_sections is left out here, where the test above sends it as null; every breakdown is
        // expected either way.
        const Json r = f.rpc(QStringLiteral("ana"), QStringLiteral("get_my_simulation_analytics"), Json{{"p_days", Json()}, {"p_source", Json()}});
        QVERIFY2(readBool(r, "success"), toJsonBytes(r).constData());
        QCOMPARE(readInt(r["summary"], "distinct_tags"), 3);
        // 215 s in the olympiad exam and 100 s in the ENEM one.
        QCOMPARE(readInt(r["summary"], "total_seconds"), 315);
        const Json geometria = r["by_tag"].at(0);
        // g1 to g5 have difficulties 2, 2, 8, 8 and 5, which add up to 25 over 5 questions.
        QCOMPARE(readDouble(geometria, "avg_difficulty"), 5.0);
        // 80 less the overall 63, already rounded. Rounding the gap from the exact 62.5 would give
        // 18.
        QCOMPARE(readInt(geometria, "delta_vs_me"), 17);
        // 30 + 50 + 20 + 10 + 15 is 125 s over 5 answers.
        QCOMPARE(readInt(geometria, "avg_seconds"), 25);
        // Five answers are a large enough sample; the two of porcentagem, checked below as the
        // second entry, are not.
        QVERIFY(readBool(geometria, "enough_sample"));
        QCOMPARE(readString(geometria, "source"), u"olympiad");
        QVERIFY(!readBool(r["by_tag"].at(1), "enough_sample"));
        // Only geometria was answered often enough, and it sits above the 63 %.
        QCOMPARE(tallies(r["strengths"], "tag"), u"geometria 5/4/80");
        // porcentagem at 50 % and algebra at 0 % are both under the overall 63 %, but too few
        // answers keep them out of the weaknesses.
        QCOMPARE(tallies(r["weaknesses"], "tag"), QString());
        // Difficulty 8 mixes g3 and g4, right, with a1, wrong: 2 of 3 is 67 %. Difficulty 5 holds
        // g5 alone, since the blank a2 is not counted.
        QCOMPARE(tallies(r["by_difficulty"], "difficulty"), u"2 2/1/50, 4 1/1/100, 5 1/1/100, 6 1/0/0, 8 3/2/67");
        QStringList expectations;
        // The delta follows the expected percentage with no separator, its minus sign showing when
        // negative. "facil:80-30" is 80 expected and 50 reached; "media:6040" is 60 expected and
        // 100 reached, a delta of 40.
        for (const Json &d : r["by_difficulty"])
            expectations << QStringLiteral("%1:%2%3").arg(readString(d, "band")).arg(readInt(d, "expected_pct")).arg(readInt(d, "delta"));
        // In these five entries the expected percentage is 100 less ten times the difficulty: 80
        // at 2, 60 at 4, 50 at 5, 40 at 6 and 20 at 8. The last delta is 67 - 20 = 47.
        QCOMPARE(expectations.join(u' '), u"facil:80-30 media:6040 media:5050 media:40-40 dificil:2047");
        // One name for the olympiad subject and the ENEM area, then the olympiad itself.
        QStringList axes;
        for (const Json &a : r["by_axis"])
            axes << QStringLiteral("%1/%2 %3/%4/%5 %6s")
                        .arg(readString(a, "axis"), readString(a, "name"))
                        .arg(readInt(a, "total"))
                        .arg(readInt(a, "correct"))
                        .arg(readInt(a, "accuracy_pct"))
                        .arg(readInt(a, "avg_seconds"));
        // Here the average time is over the answered questions, unlike the one in the summary: 315
        // s over 8 is 39, and 215 s over 6 is 36.
        QCOMPARE(axes.join(u", "), u"discipline/matematica 8/5/63 39s, olympiad/OBMEP 6/4/67 36s");
        QCOMPARE(tallies(r["by_year"], "year"), u"1901 8/5/63");
        const Json time = r["time"];
        // Right answers took 30 + 20 + 10 + 15 + 40 = 115 s over 5, which is 23. Wrong ones took
        // 50 + 90 + 60 = 200 s over 3, rounded to 67.
        QCOMPARE(readInt(time, "avg_seconds_correct"), 23);
        QCOMPARE(readInt(time, "avg_seconds_wrong"), 67);
        QCOMPARE(readInt(time, "tracked_questions"), 8);
        // The ratio comes from the rounded averages: 67 / 23 is 2.91, while the exact 66.67 / 23
        // would give 2.90.
        QCOMPARE(readDouble(time, "ratio_wrong_over_correct"), 2.91);
        QStringList slowest;
        for (const Json &q : readArray(time, "slowest_wrong"))
            slowest << QStringLiteral("%1 %2 %3").arg(readString(q, "source")).arg(readInt(q, "seconds")).arg(readStringList(q, "tags").join(u'+'));
        // The three wrong answers a1, p2 and g2, slowest first, with both exams mixed in one list.
        QCOMPARE(slowest.join(u", "), u"olympiad 90 algebra, enem 60 porcentagem, olympiad 50 geometria");
        QStringList trend;
        for (const Json &p : readArray(r, "trend"))
            trend << QStringLiteral("%1 %2/%3 %4").arg(readString(p, "source")).arg(readInt(p, "answered")).arg(readInt(p, "total_questions")).arg(readInt(p, "score_pct"));
        // One point for each exam, the oldest first. The score is over the questions asked, so the
        // blank lowers it: 4 of 7 is 57 here against the 67 % of accuracy on the 6 answered.
        QCOMPARE(trend.join(u", "), u"olympiad 6/7 57, enem 2/2 50");
    }

    // Only the caller's own records count; nothing is served without a session or for a
    // malformed window or source.
    void analyticsRefusals_data()
    {
        // An empty name stands for a caller without a session, as it finds no token.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("request"); // the parameters as JSON text
        QTest::addColumn<QString>("outcome");
        // bia is signed up but took no part in the history: a successful reply with nothing in it,
        // not an error.
        QTest::newRow("another user sees none of it") << "bia" << R"({"p_days":null})" << "0 simulations";
        QTest::newRow("no session") << "" << R"({"p_days":null})" << "401";
        QTest::newRow("zero days") << "ana" << R"({"p_days":0})" << "invalid_days";
        QTest::newRow("days as text") << "ana" << R"({"p_days":"30"})" << "invalid_days";
        // "obmep" is an olympiad's slug and not a source; the sources used in this suite are
        // "olympiad" and "enem".
        QTest::newRow("unknown source") << "ana" << R"({"p_source":"obmep"})" << "invalid_source";
        // The "rivals" key is a mark for the test body and is not sent. It picks the rivals
        // procedure, which is then called with no parameters.
        QTest::newRow("rivals of no one") << "davi" << R"({"rivals":true})" << "0 rivals";
        QTest::newRow("rivals without a session") << "" << R"({"rivals":true})" << "401";
    }
    void analyticsRefusals()
    {
        QFETCH(QString, who);
        QFETCH(QString, request);
        const Json params = parseJson(request).value();
        AnalyticsFixture f;
        QVERIFY(f.started && f.playHistory());
        const bool rivals = params.contains("rivals");
        const QString procedure = rivals ? QStringLiteral("get_my_simulation_rivals") : QStringLiteral("get_my_simulation_analytics");
        // Posted directly and not through rpc(), because the outcome may be the HTTP status
        // itself.
        const Reply reply = f.client->post(QStringLiteral("/rest/v1/rpc/") + procedure, rivals ? Json::object() : params, f.tokens.value(who));
        const Json r = reply.json();
        QString outcome;
        // The status is looked at first, then the error in a 200 reply, then the counts. Bad
        // parameters are thus expected as a 200 reply carrying an error, and a missing session as
        // a plain 401.
        if (reply.status != 200)
            outcome = QString::number(reply.status);
        else if (!readBool(r, "success"))
            outcome = readString(r, "error");
        else if (rivals)
            outcome = QStringLiteral("%1 rivals").arg(readArray(r, "rivals").size());
        else
            outcome = QStringLiteral("%1 simulations").arg(readInt(r["summary"], "simulations"));
        QTEST(outcome, "outcome");
    }

    // Two rooms: ana, bia and caio, then ana and bia. A tie on score goes to the quicker.
    void rivalsWithTheirRecords()
    {
        AnalyticsFixture f;
        QVERIFY(f.started);
        // Seven right answers at 20 s each: a score of 100 in 140 s.
        const AnswerPlan allRight{{QStringLiteral("g1"), {true, 20}}, {QStringLiteral("g2"), {true, 20}}, {QStringLiteral("g3"), {true, 20}},
                                  {QStringLiteral("g4"), {true, 20}}, {QStringLiteral("g5"), {true, 20}}, {QStringLiteral("a1"), {true, 20}},
                                  {QStringLiteral("a2"), {true, 20}}};
        // The same answers at 30 s each, 210 s in all. The score ties with allRight, so time alone
        // decides between the two.
        AnswerPlan allRightSlow = allRight;
        for (Answer &a : allRightSlow)
            a.secs = 30;
        // Four of the seven turn wrong and keep their 20 s, which leaves g2, g4 and a1 right: 3 of
        // 7, or 43 %.
        AnswerPlan halfRight = allRight;
        for (const char *key : {"g1", "g3", "g5", "a2"})
            halfRight[QLatin1String(key)].right = false;
        QVERIFY(f.daysAgo(2));
        const QString first = f.play(f.olympiadConfig(7, 3), {{QStringLiteral("ana"), allRight}, {QStringLiteral("bia"), halfRight},
                                                              {QStringLiteral("caio"), allRightSlow}});
        QVERIFY(!first.isEmpty() && f.realTime());
        // ana hands in an empty plan, so she scores 0 and bia wins this room with 100.
        const QString second = f.play(f.olympiadConfig(7, 2), {{QStringLiteral("ana"), {}}, {QStringLiteral("bia"), allRight}});
        QVERIFY(!second.isEmpty());
        // davi alone: no rival.
        QVERIFY(!f.play(f.olympiadConfig(7, 1), {{QStringLiteral("davi"), allRight}}).isEmpty());

        const Json r = f.rpc(QStringLiteral("ana"), QStringLiteral("get_my_simulation_rivals"), Json{{"p_limit", 10}, {"p_days", Json()}});
        QVERIFY2(readBool(r, "success"), toJsonBytes(r).constData());
        // Each rival and the meetings with them become one line of text, so the order of both
        // lists is checked along with the figures.
        QStringList rivals;
        for (const Json &rival : readArray(r, "rivals")) {
            QStringList meetings;
            for (const Json &m : readArray(rival, "head_to_head"))
                meetings << QStringLiteral("%1 %2-%3").arg(readString(m, "outcome")).arg(readInt(m, "my_score")).arg(readInt(m, "their_score"));
            // From ana's side: her 100 and 0 average 50. The room played last comes first among
            // the meetings, and caio's tie at 100 counts as her win and not as a tie, 140 s
            // against 210.
            rivals << QStringLiteral("%1: %2 rooms, %3W %4L %5T, avg %6 vs %7, %8 [%9]")
                          .arg(f.ids.key(readString(rival, "user_id")))
                          .arg(readInt(rival, "rooms_together"))
                          .arg(readInt(rival, "wins"))
                          .arg(readInt(rival, "losses"))
                          .arg(readInt(rival, "ties"))
                          .arg(readInt(rival, "my_avg_score"))
                          .arg(readInt(rival, "their_avg_score"))
                          .arg(readInt(rival, "h2h_total"))
                          .arg(meetings.join(u", "));
        }
        // bia: 43 % in the first room (3 of 7), all right in the second: 71.5 rounds to 72.
        QCOMPARE(rivals, QStringList({QStringLiteral("bia: 2 rooms, 1W 1L 0T, avg 50 vs 72, 2 [loss 0-100, win 100-43]"),
                                      QStringLiteral("caio: 1 rooms, 1W 0L 0T, avg 100 vs 100, 1 [win 100-100]")}));
        // caio is the second rival and met ana in the first room alone, so his one meeting must
        // carry that room's id.
        QCOMPARE(readArray(r, "rivals").at(1)["head_to_head"].at(0)["room_id"].get<QString>(), first);

        // The same meetings seen from bia's side, and a window that leaves the first out.
        const Json mirror = f.rpc(QStringLiteral("bia"), QStringLiteral("get_my_simulation_rivals"), Json{{"p_limit", 1}, {"p_days", 1}});
        // The limit of 1 would cut the list anyway, but the one-day window already leaves ana as
        // the sole rival: caio was in the room of two days ago.
        QCOMPARE(readArray(mirror, "rivals").size(), 1u);
        const Json ana = readArray(mirror, "rivals").at(0);
        QCOMPARE(f.ids.key(readString(ana, "user_id")), u"ana");
        // The window applies to the record as well: bia's loss in the first room is gone, and the
        // one room left is her win.
        QCOMPARE(readInt(ana, "wins"), 1);
        QCOMPARE(readInt(ana, "rooms_together"), 1);
    }

    // The embedded bank lists no real past exam, only models written for it: the first
    // phase of OBMEP, level 3 (20 questions, 2 h 30), under the year it was written, with its
    // questions in their numbers' order and difficulty rising; and ENEM's second day (90
    // questions in 5 h), taken whole in its order, Natureza then Matemática. An exam nobody
    // listed is unknown.
    void officialExams()
    {
        AnalyticsFixture f;
        QVERIFY(f.started);
        const Json olympiad = f.rpc(QStringLiteral("ana"), QStringLiteral("get_official_exams"),
                                    Json{{"p_type", "olympiad"}, {"p_olympiad_id", f.obmepId}});
        QVERIFY(readBool(olympiad, "success"));
        // The fixture also seeds seven OBMEP questions of 1901, and they do not show up as an exam
        // of their own.
        QCOMPARE(readArray(olympiad, "exams").size(), 1u);
        const Json exam = readArray(olympiad, "exams").at(0);
        // Compared as JSON text, so the order of the keys and the null day are part of what is
        // checked.
        QCOMPARE(toJsonText(exam), QStringLiteral(R"({"year":2026,"level":3,"stage":1,"day":null,"question_count":20,"duration_seconds":9000,"official_time":true})"));
        const Json enem = f.rpc(QStringLiteral("ana"), QStringLiteral("get_official_exams"), Json{{"p_type", "enem"}, {"p_olympiad_id", Json()}});
        QVERIFY(readBool(enem, "success"));
        QCOMPARE(readArray(enem, "exams").size(), 2u);
        // ENEM exams have a day, with level and stage at 0. The first day lasts 19800 s, or 5 h
        // 30, half an hour more than the second.
        QCOMPARE(toJsonText(readArray(enem, "exams").at(0)),
                 QStringLiteral(R"({"year":2026,"level":0,"stage":0,"day":1,"question_count":90,"duration_seconds":19800,"official_time":true})"));
        QCOMPARE(toJsonText(readArray(enem, "exams").at(1)),
                 QStringLiteral(R"({"year":2026,"level":0,"stage":0,"day":2,"question_count":90,"duration_seconds":18000,"official_time":true})"));
        const Json other = f.rpc(QStringLiteral("ana"), QStringLiteral("get_official_exams"),
                                 Json{{"p_type", "olympiad"}, {"p_olympiad_id", "no-such-olympiad"}});
        QCOMPARE(readArray(other, "exams").size(), 0u);

        // The count of 10 and the 1800 s differ on purpose from the exam's own 20 questions and
        // 9000 s, and level and stage are 0: what counts in official mode is the "exam" object.
        Json config{{"simulation_type", "olympiad"}, {"title", "Prova modelo"}, {"question_count", 10}, {"duration_seconds", 1800},
                    {"max_members", 1}, {"mode", "official"}, {"olympiad_id", f.obmepId}, {"level", 0}, {"stage", 0},
                    {"exam", Json{{"year", 2026}, {"level", 3}, {"stage", 1}}}};
        const Json created = f.rpc(QStringLiteral("ana"), QStringLiteral("create_room"), Json{{"p_config", config}});
        QVERIFY2(readBool(created, "success"), toJsonBytes(created).constData());
        const QString room = readString(created, "room_id");
        QVERIFY(readBool(f.rpc(QStringLiteral("ana"), QStringLiteral("start_room"), Json{{"p_room_id", room}}), "success"));
        const Json questions = f.rpc(QStringLiteral("ana"), QStringLiteral("get_room_questions"), Json{{"p_room_id", room}});
        // The exam's 20 questions, not the 10 asked for.
        QCOMPARE(readArray(questions, "questions").size(), 20u);
        // Starts below any difficulty so that the first question passes. Equal neighbours are
        // allowed; a drop is not.
        qint64 previous = -1;
        for (const Json &q : readArray(questions, "questions")) {
            QCOMPARE(QStringLiteral("%1/%2/%3").arg(readInt(q, "year")).arg(readInt(q, "level")).arg(readInt(q, "stage")), u"2026/3/1");
            QVERIFY(readInt(q, "difficulty") >= previous);
            previous = readInt(q, "difficulty");
        }

        // The same config with just the year changed to one that is not listed, so the error can
        // come from nothing else in it.
        config["exam"] = Json{{"year", 2019}, {"level", 3}, {"stage", 1}};
        QCOMPARE(readString(f.rpc(QStringLiteral("ana"), QStringLiteral("create_room"), Json{{"p_config", config}}), "error"), u"exam_not_found");
        const Json enemConfig{{"simulation_type", "enem"}, {"title", "ENEM 2023"}, {"question_count", 90}, {"duration_seconds", 18000},
                              {"max_members", 1}, {"mode", "official"}, {"disciplines", Json::array()}, {"exam", Json{{"year", 2023}, {"day", 2}}}};
        // bia takes over from here on, as ana's room above was started but not handed in.
        QCOMPARE(readString(f.rpc(QStringLiteral("bia"), QStringLiteral("create_room"), Json{{"p_config", enemConfig}}), "error"), u"exam_not_found");

        // A model day whatever count the form sends, its questions in the day's order: the
        // first day's five foreign-language questions in the language chosen, then the rest
        // of Linguagens and Ciências Humanas; the second day's Natureza then Matemática.
        struct Run {
            qint64 day;
            const char *language;
            QStringList areas; // the expected area of each question, "<area>/<language>"
        };
        // Spells out blocks as one entry per question: {"linguagens/espanhol", 5} becomes five
        // equal strings. Nothing after the slash means a question in no foreign language.
        const auto areas = [](std::initializer_list<std::pair<const char *, int>> blocks) {
            QStringList out;
            for (const auto &[area, n] : blocks)
                for (int i = 0; i < n; ++i)
                    out << QString::fromLatin1(area);
            return out;
        };
        // The blocks add up to 90 on each day: 5 + 40 + 45 on the first, 45 + 45 on the second.
        const QList<Run> runs{
            {1, "espanhol", areas({{"linguagens/espanhol", 5}, {"linguagens/", 40}, {"ciencias-humanas/", 45}})},
            {1, "ingles", areas({{"linguagens/ingles", 5}, {"linguagens/", 40}, {"ciencias-humanas/", 45}})},
            {2, "", areas({{"ciencias-natureza/", 45}, {"matematica/", 45}})},
        };
        for (const Run &run : runs) {
            // A copy for each run, so the language set for the first day does not carry over to
            // the second.
            Json modelConfig = enemConfig;
            modelConfig["title"] = "Prova modelo · ENEM";
            modelConfig["question_count"] = 10;
            modelConfig["duration_seconds"] = run.day == 1 ? 19800 : 18000;
            modelConfig["exam"] = Json{{"year", 2026}, {"day", run.day}};
            // The second day has no foreign-language questions, and its request leaves the key
            // out.
            if (run.day == 1)
                modelConfig["exam"]["language"] = run.language;
            const Json model = f.rpc(QStringLiteral("bia"), QStringLiteral("create_room"), Json{{"p_config", modelConfig}});
            QVERIFY2(readBool(model, "success"), toJsonBytes(model).constData());
            const QString modelRoom = readString(model, "room_id");
            QVERIFY(readBool(f.rpc(QStringLiteral("bia"), QStringLiteral("start_room"), Json{{"p_room_id", modelRoom}}), "success"));
            QVERIFY(f.advance(300000)); // past the countdown
            const Json dayQuestions = readArray(f.rpc(QStringLiteral("bia"), QStringLiteral("get_room_questions"), Json{{"p_room_id", modelRoom}}),
                                                "questions");
            QStringList got;
            qint64 previousId = 0; // an area's items are filed in its order
            QString previousArea;
            for (const Json &q : dayQuestions) {
                const QString area = readString(q, "discipline") + QLatin1Char('/') + readString(q, "language");
                const QString statement = readString(q, "statement");
                QVERIFY2(statement.contains(QStringLiteral("Prova modelo do ENEM, %1º dia").arg(run.day)), qPrintable(statement));
                const qint64 id = readString(q, "id").toLongLong();
                // Ids must rise within a block and may start lower when the area or the language
                // changes. The first question passes because previousArea is still empty.
                QVERIFY(area != previousArea || id > previousId);
                previousId = id;
                previousArea = area;
                got << area;
            }
            // Comparing the whole list checks the count of 90, the areas and their order at once,
            // although the config asked for 10.
            QCOMPARE(got, run.areas);
            // Handed in, so that its owner may open the next.
            QVERIFY(readBool(f.rpc(QStringLiteral("bia"), QStringLiteral("finish_simulation"),
                                   Json{{"p_room_id", modelRoom}, {"p_changes", Json::array()}, {"p_timed_out", false}}),
                             "success"));
        }
    }

    // An exam the bank lacks one question of is listed and refused as incomplete.
    void officialExamMissingAQuestionIsRefused()
    {
        // The plain fixture is enough, as no history is played. The seed removes question 7 of the
        // model exam; ENEM questions live in another table and are not touched.
        BackendFixture f(BackendFixture::defaultOptions(), [](backend::ApiCatalogue &catalogue) {
            catalogue.addSeed({QStringLiteral("analytics_test_gap"), 1, [](backend::Database &db, const QDateTime &) {
                                   db.exec(QStringLiteral("DELETE FROM questions WHERE year = 2026 AND question_number = 7"));
                               }});
        });
        QVERIFY(f.started);
        const QString token = BackendFixture::accessToken(f.signUp(QStringLiteral("eva@kelvra.test")));
        // A null olympiad asks for the exams of every olympiad. The one exam is still listed with
        // a question gone, so the listing does not reveal the gap; creating the room does.
        const Json listed = f.client->post(QStringLiteral("/rest/v1/rpc/get_official_exams"),
                                           Json{{"p_type", "olympiad"}, {"p_olympiad_id", Json()}}, token).json();
        QCOMPARE(readArray(listed, "exams").size(), 1u);
        const QString obmep = readString(f.client->get(QStringLiteral("/rest/v1/olympiads?select=id&slug=eq.obmep"), token).json().at(0), "id");
        const Json config{{"simulation_type", "olympiad"}, {"title", "Prova modelo"}, {"question_count", 20}, {"duration_seconds", 9000},
                          {"max_members", 1}, {"mode", "official"}, {"olympiad_id", obmep}, {"level", 0}, {"stage", 0},
                          {"exam", Json{{"year", 2026}, {"level", 3}, {"stage", 1}}}};
        const Json refused = f.client->post(QStringLiteral("/rest/v1/rpc/create_room"), Json{{"p_config", config}}, token).json();
        // A different error from exam_not_found: the exam is known, but only 19 of its 20
        // questions are there.
        QCOMPARE(readString(refused, "error"), u"exam_incomplete");
    }

    // The ENEM catalogue never promises more than a room picks, whichever foreign
    // language it asks for: the foreign-language questions of an area and year count once.
    void enemCatalogueCountsWhatARoomPicks_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("inglês") << QStringLiteral("ingles");
        QTest::newRow("espanhol") << QStringLiteral("espanhol");
        QTest::newRow("none") << QString();
    }
    void enemCatalogueCountsWhatARoomPicks()
    {
        QFETCH(QString, language);
        AnalyticsFixture f;
        QVERIFY(f.started);
        const Json catalogue = f.rpc(QStringLiteral("ana"), QStringLiteral("get_enem_question_configs"), Json::object());
        // Stays at -1 if the catalogue has no entry for Linguagens in 2026, and the check on the
        // minimum below then fails.
        qint64 counted = -1;
        qint64 sum = 0;
        for (const Json &combo : readArray(catalogue, "combos")) {
            sum += readInt(combo, "count");
            if (readString(combo, "discipline") == u"linguagens" && readInt(combo, "year") == 2026)
                counted = readInt(combo, "count");
        }
        // The total covers every area and year of the catalogue, the two seeded questions of 1901
        // included.
        QCOMPARE(readInt(catalogue, "total"), sum);
        // The bank's language items of that year: those in no foreign language, and one
        // language's share of the others.
        QVERIFY2(counted >= 30, qPrintable(QString::number(counted)));
        // The room asks for exactly the number the catalogue promises, at 120 s a question. A
        // catalogue that counted both languages would ask for more than one room can pick.
        Json config{{"simulation_type", "enem"}, {"title", "Linguagens"}, {"question_count", counted}, {"duration_seconds", 120 * counted},
                    {"max_members", 1}, {"mode", "classic"}, {"year", 2026}, {"disciplines", Json::array({"linguagens"})}};
        // The "none" row sends no language key at all, rather than an empty one.
        if (!language.isEmpty())
            config["language"] = language;
        const Json made = f.rpc(QStringLiteral("ana"), QStringLiteral("create_room"), Json{{"p_config", config}});
        QVERIFY2(readBool(made, "success"), toJsonBytes(made).constData());
        const QString room = readString(made, "room_id");
        QVERIFY(readBool(f.rpc(QStringLiteral("ana"), QStringLiteral("start_room"), Json{{"p_room_id", room}}), "success"));
        const auto &picked = readArray(f.rpc(QStringLiteral("ana"), QStringLiteral("get_room_questions"), Json{{"p_room_id", room}}),
                                       "questions");
        QCOMPARE(qint64(picked.size()), counted);
        for (const Json &q : picked) {
            const QString shown = readString(q, "language");
            // With a language chosen, a question is either in that language or in none. Without
            // one, this check lets any language through, and the count above is what matters.
            QVERIFY2(language.isEmpty() || shown.isEmpty() || shown == language, qPrintable(shown));
        }
    }
};

namespace kelvra::test {
// The class is defined in this source alone, so other sources get the suite from here as a plain
// QObject that they own.
std::unique_ptr<QObject> makeSimulationAnalyticsTests()
{
    return std::make_unique<TestSimulationAnalytics>();
}
} // namespace kelvra::test

#include "tst_simulation_analytics.moc"
