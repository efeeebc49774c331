// Figures for the backend's simulation procedures, called as the server calls them (a
// transaction each, the sweep first) on an in-memory database with the seeded bank plus
// ninety questions of one year added for the big rooms:
//   get_room_questions of a 90-question room for one member (alternatives shuffled);
//   finish_simulation of the last of ten members, a batch of 90 answers, scoring the
//     room and finishing it (rolled back after each run);
//   get_user_simulations, the first page of "finished", for a student with 200.
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/backend_schema.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"

#include <benchmark/benchmark.h>

using namespace kelvra;
using namespace kelvra::backend;

namespace {

// Runs the simulation procedures straight through the catalogue, with no HTTP in between. Each
// benchmark builds its own ProcedureBench, an in-memory database with the schema, the seeds and a
// block of added questions, and brings it to the state it needs through the same procedures:
// create, join, start, read the questions, finish. Time is a stored value that moves only when the
// bench moves it. The finishing benchmark undoes its work after each run, so every iteration meets
// the same unfinished room.
constexpr int kProcQuestions = 90;
constexpr int kProcMembers = 10;
// The added questions have a year to themselves, so a room filtered by it draws on them.
constexpr qint64 kProcBenchYear = 1901;

// Carries no data: it is thrown out of a transaction only to make it roll back.
struct Rollback {};

// Owns the database, the catalogue and the clock. Procedures see m_now as the current time, so a
// run does not depend on how long the setup took.
class ProcedureBench {
public:
    ProcedureBench()
    {
        QString error;
        if (!m_db.open(QStringLiteral(":memory:"), &error) || !m_db.migrate(backendMigrations(), &error))
            qFatal("bench database: %s", qPrintable(error));
        // Modules are registered first because the schema and the seeds are applied through the
        // catalogue. The seeds come before the olympiad query, which dereferences its row and so
        // needs at least one olympiad.
        registerAllModules(m_catalogue);
        m_db.transaction([&] { m_catalogue.applySchema(m_db); });
        m_catalogue.applySeeds(m_db, m_now);
        m_olympiadId = readString(*m_db.one(QStringLiteral("SELECT id FROM olympiads ORDER BY id LIMIT 1")), "id");
        // One transaction covers all 540 inserts: 90 questions with five alternatives each.
        m_db.transaction([&] {
            for (int i = 0; i < kProcQuestions; ++i) {
                const QString id = QStringLiteral("bench-q-%1").arg(i);
                // Difficulty runs from 1 to 9 and starts over: i = 8 gives 9, i = 9 gives 1. The
                // correct alternative is the one inserted below with index 0, so for bench-q-7 it
                // is bench-q-7-a0. arg() fills every %1 of the repeated statement with the same
                // number.
                m_db.exec(QStringLiteral("INSERT INTO questions(id, olympiad_id, year, level, stage, question_type, statement, "
                                         "difficulty, correct_alternative_id, search_text, markdown_content, created_at) "
                                         "VALUES (?, ?, ?, '1', 1, 'objetiva', ?, ?, ?, '', 0, ?)"),
                          {id, m_olympiadId, kProcBenchYear, QStringLiteral("Enunciado de tamanho médio %1 ").repeated(12).arg(i),
                           1 + i % 9, QString(id + QStringLiteral("-a0")), timestampText(m_now)});
                for (int a = 0; a < 5; ++a)
                    m_db.exec(QStringLiteral("INSERT INTO question_alternatives(id, question_id, text, order_index) VALUES (?, ?, ?, ?)"),
                              {QStringLiteral("%1-a%2").arg(id).arg(a), id, QStringLiteral("Alternativa %1").arg(a), a});
            }
        });
    }

    // Calls a procedure as the given user, in a transaction of its own. finishLastOfTenMembers
    // calls it inside a wider transaction, and there the outer one decides whether the writes
    // stay.
    Json call(const QString &name, const QString &uid, const Json &params)
    {
        // The result is used unchecked, so the name must be one that a module has registered.
        const ProcedureSpec *proc = m_catalogue.procedure(name);
        Caller caller;
        caller.role = QStringLiteral("authenticated");
        caller.userId = uid;
        Json out;
        m_db.transaction([&] {
            RpcCall rpc{name, params, caller, m_db, m_now, QUrl(), QString()};
            out = proc->handler(rpc);
        });
        return out;
    }

    // A started room of n questions with its members; the clock a minute in.
    QString startedRoom(int members, int questions, bool bigYear)
    {
        Json config{{"simulation_type", "olympiad"}, {"title", "Simulado de medida"}, {"question_count", questions},
                    {"duration_seconds", 60 * 90}, {"max_members", members}, {"mode", "classic"},
                    {"olympiad_id", m_olympiadId}, {"level", 0}, {"stage", 0}, {"order", "random"},
                    {"shuffle_alternatives", true}, {"show_progress", true}};
        // Needed for the 90-question rooms, which are meant to use the added block; smaller rooms
        // draw without a year filter.
        if (bigYear)
            config["year"] = kProcBenchYear;
        const Json created = call(QStringLiteral("create_room"), user(0), Json{{"p_config", config}});
        const QString room = readString(created, "room_id");
        if (room.isEmpty())
            qFatal("bench room: %s", qPrintable(toJsonText(created)));
        // Starts at 1 because user 0 created the room and is already in it: ten members means nine
        // joins, and one member means none.
        for (int m = 1; m < members; ++m)
            (void)call(QStringLiteral("join_room"), user(m), Json{{"p_code", readString(created, "code")}});
        (void)call(QStringLiteral("start_room"), user(0), Json{{"p_room_id", room}});
        // The clock moves after the start, so answers arrive a minute into a room that lasts 5,400
        // seconds. Successive rooms are also a minute apart, which gives the 200 of the list
        // different times.
        m_now = m_now.addSecs(60);
        return room;
    }

    // Answers every question with the first alternative in the order this user receives. As the
    // alternatives are shuffled, that is not always the correct one. It calls get_room_questions,
    // so it belongs in the setup and not in a measured loop.
    Json answersFor(const QString &room, const QString &uid)
    {
        const Json exam = call(QStringLiteral("get_room_questions"), uid, Json{{"p_room_id", room}});
        Json changes = Json::array();
        for (const Json &q : readArray(exam, "questions"))
            changes.push_back(Json{{"order", readInt(q, "order")}, {"choice", readString(readArray(q, "alternatives").at(0), "id")},
                                   {"elim", Json::array()}, {"flag", false}, {"seq", 1}, {"secs", 20}});
        return changes;
    }

    // Pads the number to twelve digits so that the id has the shape of a UUID: 7 ends in
    // 000000000007.
    static QString user(int i) { return QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0')); }
    Database &db() { return m_db; }
    void advance(qint64 secs) { m_now = m_now.addSecs(secs); }

private:
    Database m_db;
    ApiCatalogue m_catalogue;
    QDateTime m_now = QDateTime::currentDateTimeUtc();
    QString m_olympiadId;
};

void roomQuestionsOf90(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    ProcedureBench bench;
    const QString room = bench.startedRoom(kProcMembers, kProcQuestions, true);
    const Json params{{"p_room_id", room}};
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.call(QStringLiteral("get_room_questions"), ProcedureBench::user(3), params));
}
BENCHMARK(roomQuestionsOf90)->Unit(benchmark::kMillisecond);

void finishLastOfTenMembers(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    ProcedureBench bench;
    const QString room = bench.startedRoom(kProcMembers, kProcQuestions, true);
    // The other nine finish for good, outside the measured loop, so that only the last member's
    // call is left to complete the room.
    for (int m = 0; m < kProcMembers - 1; ++m) {
        const QString uid = ProcedureBench::user(m);
        (void)bench.call(QStringLiteral("finish_simulation"), uid,
                         Json{{"p_room_id", room}, {"p_changes", bench.answersFor(room, uid)}, {"p_timed_out", false}});
    }
    const QString last = ProcedureBench::user(kProcMembers - 1);
    const Json params{{"p_room_id", room}, {"p_changes", bench.answersFor(room, last)}, {"p_timed_out", false}};
    for (auto _ : state) {
        try {
            // This outer transaction is what makes the run repeatable: the exception leaves it
            // before it can commit, and the finish made inside is undone with it.
            bench.db().transaction([&] {
                const Json reply = bench.call(QStringLiteral("finish_simulation"), last, params);
                // Paused at once, so the check and the rollback are not counted.
                state.PauseTiming();
                // all_done shows that this call really closed the room. It would also reveal a
                // setup in which some other member had not finished.
                if (!readBool(reply, "all_done"))
                    qFatal("bench finish: %s", qPrintable(toJsonText(reply)));
                throw Rollback{};
            });
        } catch (const Rollback &) {
        }
        // Placed after the handler, so the timer starts again only when the rollback is over.
        state.ResumeTiming();
    }
}
BENCHMARK(finishLastOfTenMembers)->Unit(benchmark::kMillisecond);

void userSimulationsOf200(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    ProcedureBench bench;
    for (int i = 0; i < 200; ++i) {
        // Rooms of one member and ten questions keep the setup short; each is finished at once by
        // its only member.
        const QString room = bench.startedRoom(1, 10, false);
        (void)bench.call(QStringLiteral("finish_simulation"), ProcedureBench::user(0),
                         Json{{"p_room_id", room}, {"p_changes", bench.answersFor(room, ProcedureBench::user(0))},
                              {"p_timed_out", false}});
    }
    const Json params{{"p_group", "finished"}, {"p_limit", 20}, {"p_offset", 0}};
    for (auto _ : state) {
        const Json page = bench.call(QStringLiteral("get_user_simulations"), ProcedureBench::user(0), params);
        // total counts the whole group, not the page, which holds at most 20 of the 200.
        if (readInt(page, "total") != 200)
            qFatal("bench list: %s", qPrintable(toJsonText(page).left(300)));
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(userSimulationsOf200)->Unit(benchmark::kMillisecond);

} // namespace
