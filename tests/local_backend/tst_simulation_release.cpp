// When a room's results come out, against the in-process backend with two students, each
// with their own token and websocket, on the server's test clock: while one has handed in
// and the other still answers, the answer key, the insights and the room's figures answer
// "results_not_ready", the results say only that they are pending, and the exported rows,
// the dashboard and the insights of a later solo run leave the room out; all of it opens
// when the room finishes (the other hands in, or the deadline passes), and a solo room at
// its one hand-in. The room's changes over the realtime channel carry no answers, the
// tables that hold them cannot be followed, and the room's finish is what tells the
// channel that the key is out.

#include "backend_fixture.h"
#include "realtime_wire.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

struct ReleaseStudent {
    QString token;
    QString id;
};

class ReleaseFixture : public BackendFixture {
public:
    explicit ReleaseFixture(const std::function<void(backend::ApiCatalogue &)> &declare = {})
        : BackendFixture(defaultOptions(), declare)
    {
        for (const char *name : {"ana", "bia"}) {
            const Json session = signUp(QStringLiteral("%1@kelvra.test").arg(QLatin1String(name)));
            students.insert(QLatin1String(name), ReleaseStudent{accessToken(session), userId(session)});
        }
    }

    Json rpc(const QString &who, const QString &procedure, const Json &params)
    {
        return client->post(QStringLiteral("/rest/v1/rpc/") + procedure, params, students.value(who).token).json();
    }
    // The refusal code of a call on the room, "-" for a success.
    QString outcome(const QString &who, const QString &procedure, const QString &room)
    {
        const Json r = rpc(who, procedure, Json{{"p_room_id", room}});
        return readBool(r, "success") ? QStringLiteral("-") : readString(r, "error", QStringLiteral("no code"));
    }
    bool advance(qint64 ms)
    {
        return client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", ms}})}).status == 200;
    }

    // A room of ana's of three olympiad questions and ten minutes, bia in it when it has
    // two places, started and past its countdown. Empty when a step failed.
    QString startedRoom(qint64 members)
    {
        const Json olympiads = client->get(QStringLiteral("/rest/v1/olympiads?select=id&has_questions=eq.true&order=id.asc"),
                                           students.value(QStringLiteral("ana")).token)
                                   .json();
        Json config{{"simulation_type", "olympiad"}, {"title", "Dupla"}, {"question_count", 3}, {"duration_seconds", kDurationSecs},
                    {"max_members", members},       {"mode", "classic"}, {"show_progress", true}};
        QString room;
        QString code;
        for (const Json &o : olympiads) {
            config["olympiad_id"] = o["id"];
            const Json r = rpc(QStringLiteral("ana"), QStringLiteral("create_room"), Json{{"p_config", config}});
            if (readBool(r, "success")) {
                room = readString(r, "room_id");
                code = readString(r, "code");
                break;
            }
        }
        if (room.isEmpty())
            return {};
        if (members > 1 && !readBool(rpc(QStringLiteral("bia"), QStringLiteral("join_room"), Json{{"p_code", code}}), "success"))
            return {};
        if (outcome(QStringLiteral("ana"), QStringLiteral("start_room"), room) != QLatin1String("-") || !advance(11000))
            return {};
        return room;
    }

    // Answers question 1 with its first alternative and hands in; that alternative's id,
    // empty when a step failed.
    QString handIn(const QString &who, const QString &room)
    {
        const Json exam = rpc(who, QStringLiteral("get_room_questions"), Json{{"p_room_id", room}});
        const QString choice = readString(readArray(readArray(exam, "questions").at(0), "alternatives").at(0), "id");
        const Json changes = Json::array({Json{{"order", 1}, {"choice", choice}, {"elim", Json::array()}, {"flag", false}, {"seq", 1}, {"secs", 3}}});
        const Json done = rpc(who, QStringLiteral("finish_simulation"), Json{{"p_room_id", room}, {"p_changes", changes}, {"p_timed_out", false}});
        return readBool(done, "success") && !choice.isEmpty() ? choice : QString();
    }

    // Subscribes as the lobby does (the room's updates, every change of its members); the
    // join's reply status.
    QString follow(RealtimeWire &wire, const QString &who, const QString &room)
    {
        return wire.followRoom(backend->baseUrl(), backend->publishableKey(), room, students.value(who).token);
    }

    // The change frames the socket was sent so far, read up to the reply of a heartbeat
    // sent now (the server writes a change before it answers the next frame).
    QList<Json> changesSent(RealtimeWire &wire)
    {
        const QString ref = QStringLiteral("release-%1").arg(++m_heartbeats);
        wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", ref.toStdString()}});
        QList<Json> out;
        const auto reply = wire.next([&](const Json &f) {
            if (readString(f, "event") == QLatin1String("postgres_changes"))
                out << f["payload"]["data"];
            return readString(f, "event") == QLatin1String("phx_reply") && readString(f, "ref") == ref;
        });
        if (!reply)
            out << Json{{"no heartbeat reply", true}};
        return out;
    }

    static constexpr qint64 kDurationSecs = 600;
    QHash<QString, ReleaseStudent> students;

private:
    int m_heartbeats = 0;
};

// What ana's view of the room tells, one reply each.
struct ReleaseView {
    QString key;        // the answer key's outcome, "-" when given
    QString insights;   // likewise
    QString roomStats;  // likewise
    bool waiting = false;
    QStringList outcomeKeys; // which of the results' outcome fields are there
    qint64 rawRows = -1;
    qint64 dashboardExams = -1;
};

ReleaseView releaseViewOf(ReleaseFixture &f, const QString &room)
{
    const QString ana = QStringLiteral("ana");
    ReleaseView v;
    v.key = f.outcome(ana, QStringLiteral("get_simulation_answer_key"), room);
    v.insights = f.outcome(ana, QStringLiteral("get_simulation_insights"), room);
    v.roomStats = f.outcome(ana, QStringLiteral("get_room_simulation_stats"), room);
    const Json results = f.rpc(ana, QStringLiteral("get_simulation_results"), Json{{"p_room_id", room}});
    v.waiting = readBool(results, "success") && readBool(results, "waiting_results");
    for (const char *key : {"correct", "score_pct", "answers", "xp_earned", "medal"})
        if (results.contains(key))
            v.outcomeKeys << QLatin1String(key);
    v.rawRows = qint64(readArray(f.rpc(ana, QStringLiteral("get_my_simulation_raw"), Json::object()), "rows").size());
    v.dashboardExams = readInt(readObject(f.rpc(ana, QStringLiteral("get_my_simulation_analytics"), Json::object()), "summary"),
                               "simulations", -1);
    return v;
}

const QStringList kAllOutcomes{QStringLiteral("correct"), QStringLiteral("score_pct"), QStringLiteral("answers"),
                               QStringLiteral("xp_earned"), QStringLiteral("medal")};

} // namespace

class TestSimulationRelease : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyAndOutcomesWaitForTheRoom_data()
    {
        QTest::addColumn<qint64>("members");
        QTest::addColumn<QString>("ending"); // how the room finishes after ana's hand-in
        QTest::newRow("solo: at the hand-in") << qint64(1) << "";
        QTest::newRow("pair: the other hands in") << qint64(2) << "hand-in";
        QTest::newRow("pair: the deadline passes") << qint64(2) << "deadline";
    }
    void keyAndOutcomesWaitForTheRoom()
    {
        QFETCH(qint64, members);
        QFETCH(QString, ending);
        ReleaseFixture f;
        QVERIFY(f.started);
        const QString room = f.startedRoom(members);
        QVERIFY(!room.isEmpty());
        const QString chosen = f.handIn(QStringLiteral("ana"), room);
        QVERIFY(!chosen.isEmpty());

        // With the pair still answering, a solo run of ana's does not count the pair among
        // her earlier runs (its score and outcomes would tell the key).
        const QString solo = members > 1 ? f.startedRoom(1) : QString();
        const auto earlierRuns = [&] {
            return readInt(readObject(f.rpc(QStringLiteral("ana"), QStringLiteral("get_simulation_insights"), Json{{"p_room_id", solo}}),
                                      "personal"),
                           "attempts_before", -1);
        };
        const qint64 soloRuns = solo.isEmpty() ? 0 : 1;
        if (members > 1) {
            QVERIFY(!solo.isEmpty() && !f.handIn(QStringLiteral("ana"), solo).isEmpty());
            QCOMPARE(earlierRuns(), 0);
            const ReleaseView sealed = releaseViewOf(f, room);
            QCOMPARE(sealed.key, u"results_not_ready");
            QCOMPARE(sealed.insights, u"results_not_ready");
            QCOMPARE(sealed.roomStats, u"results_not_ready");
            QVERIFY(sealed.waiting);
            QCOMPARE(sealed.outcomeKeys, QStringList());
            // One answered question in each exam: the export lists answered questions only.
            QCOMPARE(sealed.rawRows, soloRuns);
            QCOMPARE(sealed.dashboardExams, soloRuns);
            const Json pending = f.rpc(QStringLiteral("ana"), QStringLiteral("get_simulation_results"), Json{{"p_room_id", room}});
            QCOMPARE(readString(pending, "room_status"), u"started");
            QCOMPARE(readInt(pending, "total"), 3);
            QCOMPARE(readInt(pending, "members_total"), 2);

            // Bia is still answering, and has no key of her own before her hand-in.
            const Json changes = Json::array({Json{{"order", 2}, {"choice", nullptr}, {"elim", Json::array()}, {"flag", true}, {"seq", 1}, {"secs", 2}}});
            QVERIFY(readBool(f.rpc(QStringLiteral("bia"), QStringLiteral("save_simulation_answers"), Json{{"p_room_id", room}, {"p_changes", changes}}),
                             "success"));
            QCOMPARE(f.outcome(QStringLiteral("bia"), QStringLiteral("get_simulation_answer_key"), room), u"simulation_not_submitted");

            if (ending == QLatin1String("hand-in")) {
                QVERIFY(!f.handIn(QStringLiteral("bia"), room).isEmpty());
            } else {
                // Still sealed past the deadline while late saves are taken, open after. The
                // exam has run 1 s, and the solo room's countdown 11 s more.
                const qint64 ranSecs = 1 + 11 * soloRuns;
                QVERIFY(f.advance((ReleaseFixture::kDurationSecs + 20 - ranSecs) * 1000));
                QCOMPARE(f.outcome(QStringLiteral("ana"), QStringLiteral("get_simulation_answer_key"), room), u"results_not_ready");
                QVERIFY(f.advance(11000));
            }
        }

        const ReleaseView open = releaseViewOf(f, room);
        QCOMPARE(open.key, u"-");
        QCOMPARE(open.insights, u"-");
        QCOMPARE(open.roomStats, u"-");
        QVERIFY(!open.waiting);
        QCOMPARE(open.outcomeKeys, kAllOutcomes);
        QCOMPARE(open.rawRows, 1 + soloRuns);
        QCOMPARE(open.dashboardExams, 1 + soloRuns);
        if (!solo.isEmpty())
            QCOMPARE(earlierRuns(), 1);
        const Json key = f.rpc(QStringLiteral("ana"), QStringLiteral("get_simulation_answer_key"), Json{{"p_room_id", room}});
        const Json first = readArray(key, "questions").at(0);
        QCOMPARE(readString(first, "selected_answer"), chosen);
        QVERIFY(!readString(first, "correct_answer").isEmpty());
        QCOMPARE(readBool(first, "is_correct"), readString(first, "correct_answer") == chosen);
        if (members > 1)
            QCOMPARE(f.outcome(QStringLiteral("bia"), QStringLiteral("get_simulation_answer_key"), room), u"-");

        // A solo room has no code, and its answer key names no share of a room.
        const bool room_ = members > 1;
        QCOMPARE(first.contains("room_correct_pct"), room_);
        const Json exam = f.rpc(QStringLiteral("ana"), QStringLiteral("get_room_questions"), Json{{"p_room_id", room}});
        QCOMPARE(exam.value("code", Json()).is_string(), room_);
        const Json finished = f.rpc(QStringLiteral("ana"), QStringLiteral("get_user_simulations"), Json{{"p_group", "finished"}});
        bool listed = false;
        for (const Json &row : readArray(finished, "data"))
            if (readString(row, "room_id") == room) {
                listed = true;
                QCOMPARE(row.value("room_code", Json()).is_string(), room_);
            }
        QVERIFY(listed);
    }

    // A bank statement written in Markdown reaches the exam and its answer key as the text
    // they show: no "**" marks left.
    void markdownStatementsReachTheExamAsText()
    {
        ReleaseFixture f([](backend::ApiCatalogue &catalogue) {
            catalogue.addProcedure(QStringLiteral("test_markdown_question"), {}, [](backend::RpcCall &call) -> Json {
                const auto row = call.db.one(QStringLiteral("SELECT id, olympiad_id FROM questions WHERE markdown_content = 1 AND "
                                                            "statement LIKE '%**%' AND correct_alternative_id IS NOT NULL "
                                                            "ORDER BY id LIMIT 1"));
                return row ? *row : Json();
            });
        });
        QVERIFY(f.started);
        const QString ana = QStringLiteral("ana");
        const Json picked = f.rpc(ana, QStringLiteral("test_markdown_question"), Json::object());
        QVERIFY2(picked.is_object(), picked.dump().c_str());
        const Json config{{"simulation_type", "olympiad"}, {"title", "Leitura"}, {"question_count", 1},
                          {"question_ids", Json::array({picked["id"]})}, {"olympiad_id", picked["olympiad_id"]},
                          {"duration_seconds", 600}, {"max_members", 1}, {"mode", "classic"}};
        const QString room = readString(f.rpc(ana, QStringLiteral("create_room"), Json{{"p_config", config}}), "room_id");
        QCOMPARE(f.outcome(ana, QStringLiteral("start_room"), room), u"-");
        QVERIFY(f.advance(11000));
        const QString statement = readString(readArray(f.rpc(ana, QStringLiteral("get_room_questions"), Json{{"p_room_id", room}}),
                                                       "questions").at(0), "statement");
        QVERIFY2(!statement.isEmpty() && !statement.contains(QStringLiteral("**")), qPrintable(statement));
        QVERIFY(!f.handIn(ana, room).isEmpty());
        const QString context = readString(readArray(f.rpc(ana, QStringLiteral("get_simulation_answer_key"), Json{{"p_room_id", room}}),
                                                     "questions").at(0), "context");
        QCOMPARE(context, statement);
    }

    // Every figure address a procedure returns for an exam, the statement's, the
    // alternatives' and the assets', before and after the hand-in, loads from the backend.
    void everyFigureOfAnExamLoads()
    {
        ReleaseFixture f([](backend::ApiCatalogue &catalogue) {
            catalogue.addProcedure(QStringLiteral("test_questions_with_figures"), {}, [](backend::RpcCall &call) -> Json {
                // Questions of one olympiad with pictured alternatives, and with assets.
                Json ids = Json::array();
                QString olympiad;
                for (const char *figures : {"EXISTS (SELECT 1 FROM question_alternatives a WHERE a.question_id = q.id "
                                            "AND coalesce(a.image_url, '') <> '')",
                                            "EXISTS (SELECT 1 FROM question_assets s WHERE s.question_id = q.id)"})
                    for (const Json &r : call.db.rows(QStringLiteral("SELECT q.id, q.olympiad_id FROM questions q WHERE "
                                                                     "q.correct_alternative_id IS NOT NULL AND %1 AND "
                                                                     "(? = '' OR q.olympiad_id = ?) ORDER BY q.id LIMIT 2")
                                                          .arg(QLatin1String(figures)),
                                                      {olympiad, olympiad})) {
                        olympiad = readString(r, "olympiad_id");
                        ids.push_back(r.at("id"));
                    }
                return Json{{"olympiad_id", olympiad}, {"ids", ids}};
            });
        });
        QVERIFY(f.started);
        const QString ana = QStringLiteral("ana");
        const Json picked = f.rpc(ana, QStringLiteral("test_questions_with_figures"), Json::object());
        const Json ids = readArray(picked, "ids");
        QVERIFY2(ids.size() >= 2, picked.dump().c_str());
        const Json config{{"simulation_type", "olympiad"}, {"title", "Figuras"}, {"question_count", qint64(ids.size())},
                          {"olympiad_id", picked["olympiad_id"]},
                          {"question_ids", ids}, {"duration_seconds", 600}, {"max_members", 1}, {"mode", "classic"}};
        const Json created = f.rpc(ana, QStringLiteral("create_room"), Json{{"p_config", config}});
        QVERIFY2(readBool(created, "success"), created.dump().c_str());
        const QString room = readString(created, "room_id");
        QCOMPARE(f.outcome(ana, QStringLiteral("start_room"), room), u"-");
        QVERIFY(f.advance(11000));

        static const QRegularExpression markdownFigure(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
        const auto addressesOf = [&](const Json &questions) {
            QStringList out;
            for (const Json &q : questions) {
                for (const char *text : {"statement", "context"})
                    for (const auto &m : markdownFigure.globalMatch(readString(q, text)))
                        out << m.captured(1);
                for (const Json &a : readArray(q, "alternatives"))
                    if (const QString url = readString(a, "image_url"); !url.isEmpty())
                        out << url;
                for (const Json &a : readArray(q, "assets"))
                    out << readString(a, "url");
            }
            return out;
        };
        const auto checkLoads = [&](const QStringList &addresses) {
            for (const QString &address : addresses) {
                const QUrl url(address);
                QVERIFY2(url.isValid() && url.scheme().startsWith(QLatin1String("http")), qPrintable(address));
                const Reply r = f.client->get(url.path(QUrl::FullyEncoded));
                QVERIFY2(r.status == 200 && !r.body.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(address).arg(r.status)));
                QVERIFY2(r.header("content-type").startsWith("image/"), qPrintable(address));
            }
        };
        const QStringList exam = addressesOf(readArray(f.rpc(ana, QStringLiteral("get_room_questions"), Json{{"p_room_id", room}}),
                                                       "questions"));
        QVERIFY(!exam.isEmpty());
        checkLoads(exam);
        QVERIFY(!f.handIn(ana, room).isEmpty());
        const QStringList key = addressesOf(readArray(f.rpc(ana, QStringLiteral("get_simulation_answer_key"), Json{{"p_room_id", room}}),
                                                      "questions"));
        QVERIFY(!key.isEmpty());
        checkLoads(key);
    }

    void realtimeCarriesNoAnswers()
    {
        ReleaseFixture f;
        QVERIFY(f.started);
        const QString room = f.startedRoom(2);
        QVERIFY(!room.isEmpty());
        RealtimeWire ana, bia;
        QCOMPARE(f.follow(ana, QStringLiteral("ana"), room), u"ok");
        QCOMPARE(f.follow(bia, QStringLiteral("bia"), room), u"ok");
        (void)f.changesSent(ana);
        (void)f.changesSent(bia);

        // The tables that hold the right answers, the choices and the scores cannot be followed.
        const std::string filter = "room_id=eq." + room.toStdString();
        for (const char *table : {"simulation_room_questions", "simulation_answers", "simulation_records"}) {
            const QString topic = QStringLiteral("realtime:espiao-%1").arg(QLatin1String(table));
            const auto reply = bia.reply(bia.join(topic, Json::array({Json{{"event", "*"}, {"schema", "public"}, {"table", table}, {"filter", filter}}}),
                                                  f.students.value(QStringLiteral("bia")).token));
            QVERIFY(reply);
            QCOMPARE((*reply)["payload"]["status"], Json("error"));
            QVERIFY2(readString((*reply)["payload"]["response"], "reason").contains(QLatin1String("permission denied")), reply->dump().c_str());
        }

        // Ana's hand-in reaches bia as her member row: when, not what.
        const QString chosen = f.handIn(QStringLiteral("ana"), room);
        QVERIFY(!chosen.isEmpty());
        const QList<Json> toBia = f.changesSent(bia);
        QString sent;
        for (const Json &change : toBia)
            sent += toJsonText(change);
        for (const Json &change : f.changesSent(ana))
            sent += toJsonText(change);
        QCOMPARE(toBia.size(), 1);
        QCOMPARE(toBia[0]["table"], Json("simulation_room_members"));
        QStringList columns;
        for (auto it = toBia[0]["record"].begin(); it != toBia[0]["record"].end(); ++it)
            columns << QString::fromStdString(it.key());
        columns.sort();
        // The count of answered questions is the progress the room shows; which ones, and what, never travel.
        QCOMPARE(columns, (QStringList{QStringLiteral("answered_count"), QStringLiteral("id"), QStringLiteral("joined_at"), QStringLiteral("room_id"),
                                       QStringLiteral("status"), QStringLiteral("submitted_at"), QStringLiteral("timed_out"), QStringLiteral("user_id")}));
        QCOMPARE(readString(toBia[0]["record"], "user_id"), f.students.value(QStringLiteral("ana")).id);
        QCOMPARE(f.outcome(QStringLiteral("ana"), QStringLiteral("get_simulation_answer_key"), room), u"results_not_ready");

        // Bia's hand-in finishes the room: its update is the sign that the key is out.
        QVERIFY(!f.handIn(QStringLiteral("bia"), room).isEmpty());
        QStringList toAna;
        for (const Json &change : f.changesSent(ana)) {
            toAna << QStringLiteral("%1 %2").arg(readString(change, "table"), readString(change["record"], "status"));
            if (readString(change, "table") == QLatin1String("simulation_room_members"))
                toAna.last() += QLatin1Char(' ') + readString(change["record"], "user_id");
            sent += toJsonText(change);
        }
        QCOMPARE(toAna, (QStringList{QStringLiteral("simulation_room_members waiting ") + f.students.value(QStringLiteral("bia")).id,
                                     QStringLiteral("simulation_rooms finished")}));
        const Json key = f.rpc(QStringLiteral("ana"), QStringLiteral("get_simulation_answer_key"), Json{{"p_room_id", room}});
        QVERIFY(readBool(key, "success"));
        // Nothing of the key went over the channel.
        for (const Json &q : readArray(key, "questions")) {
            const QString correct = readString(q, "correct_answer");
            QVERIFY(!correct.isEmpty());
            QVERIFY2(!sent.contains(correct), qPrintable(correct));
        }
        QVERIFY(!sent.contains(chosen));
    }
};

namespace kelvra::test {
std::unique_ptr<QObject> makeSimulationReleaseTests()
{
    return std::make_unique<TestSimulationRelease>();
}
} // namespace kelvra::test

#include "tst_simulation_release.moc"
