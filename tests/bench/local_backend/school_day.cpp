/*
 * Plays many students against one or more backends on a single thread, with a bounded number of
 * workers, and times each call by its kind. forEveryStudent() hands students to the workers; a
 * student's day is a chain of call()s, each started from the reply to the one before, and ends by
 * calling done(), which frees the worker for the next student. prepare() must succeed first: it
 * makes the accounts and tokens the other phases use and picks the room's olympiad. In monday()
 * the first students share one exam room and go on to the bank afterwards, while the others go
 * there directly.
 */
#include "school_day.h"

#include "load_connection.h"

#include <QDateTime>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace kelvra::bench {

namespace {

constexpr char kPassword[] = "senha-forte-42";
constexpr int kRoomQuestions = 10;
// Past the start's countdown (10 s for a group room, 3 s alone).
constexpr qint64 kPastCountdownMs = 11000;

QByteArray rpcPath(const char *name)
{
    return QByteArrayLiteral("/rest/v1/rpc/") + name;
}

// Compares the text, as kinds are plain char pointers. call() uses it to pick out the reads that
// overlap the sign-ins.
bool isBankRead(const char *kind)
{
    return qstrcmp(kind, "bank_feed") == 0 || qstrcmp(kind, "bank_list") == 0;
}

// Why a reply is no success, empty when it is one. The simulation procedures and the
// answer refuse with 200 and "success": false.
QString failureOf(const LoadReply &r, const Json &body)
{
    if (r.status == 0)
        return r.failure;
    if (r.status >= 300)
        return QStringLiteral("HTTP %1: %2").arg(r.status).arg(QString::fromUtf8(r.body.left(300)));
    // Only an explicit false is a refusal; a reply without the field, or one that is no object,
    // passes.
    if (body.is_object() && body.contains("success") && body.at("success") == Json(false))
        return QStringLiteral("refused: ") + QString::fromUtf8(r.body.left(300));
    return {};
}

QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Json bankListBody(int offset)
{
    // The list as it opens, no filter chosen: every parameter the app sends, null.
    Json body{{"p_limit", 10}, {"p_offset", offset}};
    for (const char *p : {"p_statuses", "p_olympiad_ids", "p_subject_ids", "p_levels", "p_difficulties", "p_years",
                          "p_question_types", "p_stages", "p_search"})
        body[p] = nullptr;
    return body;
}

// Objective questions of a page with their first alternative: (question id, alternative id).
std::vector<std::pair<QString, QString>> answerablePicks(const Json &page, size_t want)
{
    // May come back with fewer than wanted, or empty, when the page has too few objective
    // questions. The size is tested after each addition, so want must be at least 1.
    std::vector<std::pair<QString, QString>> out;
    if (!page.is_array())
        return out;
    for (const Json &q : page) {
        const Json alternatives = q.value("alternatives", Json::array());
        if (readString(q, "question_type") == QLatin1String("discursive") || !alternatives.is_array() || alternatives.empty())
            continue;
        // The feed names a question by "question_id", the list by "id".
        const QString id = q.contains("question_id") ? readString(q, "question_id") : readString(q, "id");
        out.emplace_back(id, readString(alternatives.at(0), "id"));
        if (out.size() == want)
            break;
    }
    return out;
}

} // namespace

// An account that outlives the phases: prepare() fills in the token and user id, and each sign-in
// in monday() replaces the token.
struct SchoolDay::Student {
    int index = 0;
    QString email;
    QByteArray token;
    QString userId;
    bool inRoom = false;
    bool host = false;
};

// Serves one student at a time and keeps that student until done(), even while the student just
// waits for the room. This keeps to the connection's rule of one request at a time.
struct SchoolDay::Worker {
    std::unique_ptr<LoadConnection> connection;
};

// The shared state of the exam room. size counts the host and drops when a member is lost; joined
// counts members without the host. The host pointers are borrowed from the student and worker
// lists. The two waiting lists hold the next steps of students parked until the code is known or
// the exam has begun.
struct SchoolDay::Room {
    int size = 0;
    QString id;
    QString code;
    int joined = 0;
    Worker *hostWorker = nullptr;
    Student *host = nullptr;
    bool startSent = false;
    bool failed = false; // not created or not started: its members' days end
    std::vector<std::unique_ptr<LoadConnection>> controls;
    std::vector<std::function<void()>> waitingForCode;
    std::vector<std::function<void()>> waitingForStart;
};

SchoolDay::SchoolDay(std::vector<LoadTarget> targets, SchoolDayOptions options)
    : m_targets(std::move(targets)), m_options(options)
{
    // The order matters, as each bound uses the one before: 3 students, 8 in flight and a room of
    // 5 become 3, 3 and 3.
    m_options.students = std::max(1, m_options.students);
    m_options.inFlight = std::clamp(m_options.inFlight, 1, m_options.students);
    // Each member holds a worker until the exam begins. With 4 workers and a room of 6, all four
    // would wait for two students nobody is free to play.
    m_options.roomSize = std::clamp(m_options.roomSize, 1, m_options.inFlight);
    // A random part in the e-mails keeps a new run from meeting accounts an earlier one left in
    // the same backend.
    const QString run = QString::number(QRandomGenerator::global()->generate(), 36);
    for (int i = 0; i < m_options.students; ++i) {
        auto s = std::make_unique<Student>();
        s->index = i;
        s->email = QStringLiteral("aluno%1.%2@escola.kelvra.test").arg(i).arg(run);
        // The room takes the lowest indexes, which are handed out first, so its members all get a
        // worker at the outset.
        s->inRoom = i < m_options.roomSize;
        s->host = i == 0;
        m_students.push_back(std::move(s));
    }
}

SchoolDay::~SchoolDay() = default;

// Counts the present workers only: those dropped on a timeout and the room's clock connections are
// left out.
int SchoolDay::connectionsOpened() const
{
    int n = 0;
    for (const auto &w : m_workers)
        n += w->connection->connectionsOpened();
    return n;
}

// Runs step once for each student and returns when all are done or the time limit is up. step must
// call its done exactly once, since that both counts the student and gives the worker its next
// one.
void SchoolDay::forEveryStudent(const std::function<void(Worker &, Student &, std::function<void()>)> &step)
{
    // Workers last across phases, so their connections are reused. Targets are dealt in turn: 5
    // workers on 2 targets split 3 and 2. A student can meet another target in the next phase, so
    // the targets must share their accounts, and there must be at least one.
    if (m_workers.empty()) {
        for (int i = 0; i < m_options.inFlight; ++i) {
            const LoadTarget &t = m_targets[size_t(i) % m_targets.size()];
            m_workers.push_back(std::make_unique<Worker>(Worker{std::make_unique<LoadConnection>(t.url, t.key)}));
        }
    }
    QEventLoop loop;
    size_t next = 0;
    int active = 0;
    int finished = 0;
    std::function<void(Worker &)> take = [&](Worker &w) {
        if (next >= m_students.size()) {
            // No students left: this worker retires, and the last one to do so ends the loop.
            if (--active == 0)
                loop.quit();
            return;
        }
        Student &s = *m_students[next++];
        step(w, s, [&, worker = &w] {
            ++finished;
            take(*worker);
        });
    };
    for (auto &w : m_workers) {
        ++active;
        take(*w);
    }
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // One limit for the whole phase, not for each call.
    limit.start(int(m_options.limitMs));
    if (active > 0)
        loop.exec();
    if (finished < int(m_students.size())) {
        // Out of time: the calls still out are dropped with their connections.
        m_unfinished += int(m_students.size()) - finished;
        // The pending callbacks refer to this function's locals, so they must go before it
        // returns. The next phase builds new workers.
        m_workers.clear();
    }
}

// Sends one request and records its time under kind. A success goes on to next with the parsed
// body; a failure is recorded and goes straight to done, which cuts the student's chain short.
// kind is held as a bare pointer until the reply, so it must be a string that lasts, such as a
// literal.
void SchoolDay::call(Worker &w, const char *kind, const QByteArray &method, const QByteArray &path, const QByteArray &bearer,
                     const Json &body, Next next, std::function<void()> done, const QByteArray &prefer)
{
    // Decided when the request is sent: a read begun during the wave counts even if its reply
    // comes after the last sign-in.
    const bool duringSignIns = m_signInWave && isBankRead(kind);
    const QByteArray bytes = body.is_null() ? QByteArray() : toJsonBytes(body);
    w.connection->send(method, path, bearer, bytes, [this, kind, duringSignIns, next = std::move(next), done = std::move(done)](LoadReply r) {
        const double ms = double(r.elapsedNs) / 1e6;
        const Json parsed = r.body.isEmpty() ? Json() : parseJson(r.body).value_or(Json());
        if (const QString why = failureOf(r, parsed); !why.isEmpty()) {
            m_stats->recordError(kind, ms, why);
            done();
            return;
        }
        m_stats->record(kind, ms);
        if (duringSignIns)
            m_readsDuringSignIns.push_back(ms);
        next(parsed);
    }, prefer);
}

bool SchoolDay::prepare(QString *why)
{
    LoadStats stats;
    m_stats = &stats;
    forEveryStudent([this](Worker &w, Student &s, std::function<void()> done) {
        const Json body{{"email", s.email}, {"password", kPassword}};
        call(w, "sign_up", "POST", "/auth/v1/signup", {}, body, [&s, done](const Json &session) {
            s.token = readString(session, "access_token").toLatin1();
            s.userId = readString(readObject(session, "user"), "id");
            done();
        }, done);
    });
    const auto &kinds = stats.kinds();
    // One failed or unfinished sign-up is enough to stop, since the later phases assume that every
    // account exists.
    const bool signedUp = kinds.count("sign_up") && kinds.at("sign_up").errors == 0 && m_unfinished == 0;
    if (!signedUp) {
        *why = QStringLiteral("a sign-up failed: ") + (kinds.count("sign_up") ? kinds.at("sign_up").firstError : QStringLiteral("none ended"));
        return false;
    }
    // The room's olympiad: the one with the most questions a room can pick.
    Worker &w = *m_workers.front();
    Student &first = *m_students.front();
    QEventLoop loop;
    call(w, "olympiad_counts", "POST", rpcPath("get_olympiad_question_counts"), first.token, Json::object(), [&](const Json &counts) {
        qint64 most = 0;
        for (auto it = counts.begin(); counts.is_object() && it != counts.end(); ++it) {
            // Strictly greater, so the first of equal counts wins: with 12, 40 and 40 the second
            // entry is kept. Zero never wins, and if nothing does the id stays empty, which is
            // reported below.
            if (it.value().is_number_integer() && it.value().get<qint64>() > most) {
                most = it.value().get<qint64>();
                m_olympiadId = QString::fromStdString(it.key());
            }
        }
        loop.quit();
    }, [&] { loop.quit(); });
    // This call runs outside forEveryStudent(), so it needs a time limit of its own. The timer is
    // tied to the loop and goes with it.
    QTimer::singleShot(int(m_options.limitMs), &loop, &QEventLoop::quit);
    loop.exec();
    m_stats = nullptr;
    if (m_olympiadId.isEmpty()) {
        *why = QStringLiteral("no olympiad with questions: ")
             + (kinds.count("olympiad_counts") ? kinds.at("olympiad_counts").firstError : QStringLiteral("no reply"));
        return false;
    }
    return true;
}

// The two reads that bankDay() opens with, made with the tokens from prepare() and no sign-ins
// alongside: a baseline for the reads taken during the wave.
void SchoolDay::readsAlone(LoadStats &stats)
{
    m_stats = &stats;
    forEveryStudent([this](Worker &w, Student &s, std::function<void()> done) {
        call(w, "bank_feed", "POST", rpcPath("get_personalized_feed_v2"), s.token,
             Json{{"p_limit", 10}, {"p_offset", 0}, {"p_exclude_ids", nullptr}}, [this, &w, &s, done](const Json &) {
                 call(w, "bank_list", "POST", rpcPath("get_filtered_questions_by_status"), s.token,
                      bankListBody(0), [done](const Json &) { done(); }, done);
             }, done);
    });
    m_stats = nullptr;
}

// Signs everyone in again and plays their day. As a worker takes its next student only after the
// last one's day, early students read the bank while later ones are still signing in; those reads
// are also kept apart.
void SchoolDay::monday(LoadStats &stats)
{
    m_stats = &stats;
    m_room = std::make_unique<Room>();
    m_room->size = m_options.roomSize;
    // Counts down once per sign-in, failed or not, and the wave ends at zero.
    m_signInsOut = m_options.students;
    m_signInWave = true;
    forEveryStudent([this](Worker &w, Student &s, std::function<void()> done) {
        const Json body{{"email", s.email}, {"password", kPassword}};
        // A failed sign-in still ends the wave's count.
        auto signedIn = [this] {
            if (--m_signInsOut == 0)
                m_signInWave = false;
        };
        call(w, "sign_in", "POST", "/auth/v1/token?grant_type=password", {}, body,
             [this, &w, &s, done, signedIn](const Json &session) {
                 // Comes before the day's first call, so the reads that follow the very last
                 // sign-in are not counted as part of the wave.
                 signedIn();
                 s.token = readString(session, "access_token").toLatin1();
                 if (s.inRoom)
                     roomDay(w, s, done);
                 else
                     bankDay(w, s, done);
             },
             [this, &s, done, signedIn] {
                 signedIn();
                 // The others may be waiting for this student. Without its host the room is given
                 // up; without a member it goes on smaller.
                 if (s.inRoom)
                     roomLost(s.host);
                 done();
             });
    });
    // After a timeout the count never reached zero, so the flag is cleared here too.
    m_signInWave = false;
    m_room.reset();
    m_stats = nullptr;
}

// Reads the feed and two pages of the list, one after the other, then answers up to two questions
// from the feed. The picks are carried through the callbacks, as the list replies serve only for
// timing. Room members come here after their exam.
void SchoolDay::bankDay(Worker &w, Student &s, std::function<void()> done)
{
    call(w, "bank_feed", "POST", rpcPath("get_personalized_feed_v2"), s.token,
         Json{{"p_limit", 10}, {"p_offset", 0}, {"p_exclude_ids", nullptr}}, [this, &w, &s, done](const Json &feed) {
             auto picks = answerablePicks(feed, 2);
             call(w, "bank_list", "POST", rpcPath("get_filtered_questions_by_status"), s.token,
                  bankListBody(0), [this, &w, &s, done, picks](const Json &) {
                      call(w, "bank_list", "POST", rpcPath("get_filtered_questions_by_status"), s.token,
                           bankListBody(10),
                           [this, &w, &s, done, picks](const Json &) { answer(w, s, picks, 0, done); }, done);
                  }, done);
         }, done);
}

// Handles pick n and calls itself with n + 1 from the last reply, so the answers go out in turn.
// Past the last pick, or at once when there are none, it uploads the timer session and ends the
// day.
void SchoolDay::answer(Worker &w, Student &s, std::vector<std::pair<QString, QString>> picks, int n, std::function<void()> done)
{
    if (size_t(n) >= picks.size()) {
        // The timer's upload of one finished pomodoro, as the app sends it.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The times agree with the duration: from 1560 s ago to 60 s ago is 1500 s, or 25 minutes.
        const Json row{{"id", uuid()}, {"user_id", s.userId}, {"started_at", now.addSecs(-1560).toString(Qt::ISODateWithMs)},
                       {"saved_at", now.addSecs(-60).toString(Qt::ISODateWithMs)}, {"duration_seconds", 1500},
                       {"activity_type", "estudo"}, {"mode", "pomodoro"}, {"tags", Json::array()}, {"notes", nullptr},
                       {"pomodoro_session_number", 1}, {"study_group_topic_id", nullptr}, {"study_cycle_block_id", nullptr},
                       {"source", "app"}};
        call(w, "timer_save", "POST", "/rest/v1/timer_sessions", s.token, row, [done](const Json &) { done(); }, done,
             "resolution=merge-duplicates,return=minimal");
        return;
    }
    const Json body{{"p_question_id", picks[size_t(n)].first}, {"p_alternative_id", picks[size_t(n)].second},
                    {"p_time_spent", 40}, {"p_attempt_id", uuid()}};
    call(w, "answer", "POST", rpcPath("submit_question_answer"), s.token, body, [this, &w, &s, done, picks, n](const Json &) {
        // The total follows the answers sent so far: 1 after the first and 2 after the second.
        const Json checks = Json::array({Json{{"trigger_type", "streak_days"}, {"value", 1}},
                                         Json{{"trigger_type", "total_questions"}, {"value", n + 1}},
                                         Json{{"trigger_type", "correct_answers_total"}, {"value", 1}}});
        call(w, "answer_checks", "POST", rpcPath("trigger_achievement_checks"), s.token, Json{{"p_checks", checks}},
             [this, &w, &s, done, picks, n](const Json &) { answer(w, s, picks, n + 1, done); }, done);
    }, done);
}

// Called after each event that could complete the room: its creation, a join or the loss of a
// member. It waits for the id and for everyone but the host, so a room of 5 starts at the fourth
// join and a room of 1 right after its creation. startSent keeps a later event from starting it
// twice.
void SchoolDay::startRoomWhenAllIn()
{
    Room &r = *m_room;
    if (r.startSent || r.failed || r.id.isEmpty() || r.joined < r.size - 1)
        return;
    r.startSent = true;
    // Goes out on the host's own worker, which is idle by now: its create call has been answered
    // and the host is only waiting.
    call(*r.hostWorker, "room_start", "POST", rpcPath("start_room"), r.host->token, Json{{"p_room_id", r.id}},
         [this](const Json &reply) { roomStarted(readString(reply, "started_at")); }, [this] { roomLost(true); });
}

// Without this, students parked on a room that cannot go on would hold their workers until the
// time limit.
void SchoolDay::roomLost(bool wholeRoom)
{
    Room &r = *m_room;
    if (!wholeRoom) {
        // A member who never got in: the room starts without them.
        --r.size;
        startRoomWhenAllIn();
        return;
    }
    // Set before the waiting steps run: they test it, and so end their students' days instead of
    // joining or sitting the exam.
    r.failed = true;
    // The list is swapped out first, so that nothing a step does can change it while it is being
    // walked.
    for (auto &join : std::exchange(r.waitingForCode, {}))
        join();
    for (auto &sit : std::exchange(r.waitingForStart, {}))
        sit();
}

// The host creates the room and each member joins it by code; both then park their exam step in
// waitingForStart. Students arrive in whatever order their sign-ins end, so a member may come
// before the code exists, or after the room has failed.
void SchoolDay::roomDay(Worker &w, Student &s, std::function<void()> done)
{
    Room &room = *m_room;
    auto sit = [this, &w, &s, done] {
        if (m_room->failed)
            done();
        else
            sitExam(w, s, done);
    };
    if (s.host) {
        room.hostWorker = &w;
        room.host = &s;
        const Json config{{"simulation_type", "olympiad"}, {"title", "Simulado da turma"}, {"question_count", kRoomQuestions},
                          {"duration_seconds", 60 * 60}, {"max_members", room.size}, {"mode", "classic"},
                          {"show_progress", true}, {"shuffle_alternatives", true}, {"order", "random"},
                          {"olympiad_id", m_olympiadId}, {"level", 0}, {"stage", 0}};
        call(w, "room_create", "POST", rpcPath("create_room"), s.token, Json{{"p_config", config}},
             [this, sit](const Json &created) {
                 // The id and code must be in place before the parked joins run, as they send the
                 // code.
                 m_room->id = readString(created, "room_id");
                 m_room->code = readString(created, "code");
                 // Listed before the start can be sent, so the host is released with the members.
                 m_room->waitingForStart.push_back(sit);
                 for (auto &join : std::exchange(m_room->waitingForCode, {}))
                     join();
                 startRoomWhenAllIn();
             }, [this, done] {
                 roomLost(true);
                 done();
             });
        return;
    }
    auto join = [this, &w, &s, done, sit] {
        // Tested when the step runs, not when it is made, since roomLost() runs the parked joins
        // too.
        if (m_room->failed) {
            done();
            return;
        }
        call(w, "room_join", "POST", rpcPath("join_room"), s.token, Json{{"p_code", m_room->code}},
             [this, sit](const Json &) {
                 ++m_room->joined;
                 m_room->waitingForStart.push_back(sit);
                 startRoomWhenAllIn();
             }, [this, done] {
                 roomLost(false);
                 done();
             });
    };
    // Only a room still to come is worth waiting for. After a failure nobody would empty the list
    // again, so join() runs now and ends the day.
    if (room.id.isEmpty() && !room.failed)
        room.waitingForCode.push_back(join);
    else
        join();
}

// Asks every target to move its clock ahead and lets the members in once all have answered. If
// even one cannot, the whole room waits in real time, as its members are spread over the targets.
void SchoolDay::roomStarted(const QString &startedAt)
{
    // Past the start's countdown on every backend's clock: through its test control where it
    // has one, else by waiting for the start as a member's app does.
    auto release = [this] {
        for (auto &sit : std::exchange(m_room->waitingForStart, {}))
            sit();
    };
    // Shared, because the replies arrive after this function has returned.
    auto pending = std::make_shared<int>(int(m_targets.size()));
    auto waitReal = std::make_shared<bool>(false);
    for (const LoadTarget &t : m_targets) {
        m_room->controls.push_back(std::make_unique<LoadConnection>(t.url, t.key));
        m_room->controls.back()->send("PUT", "/__test/clock", {}, toJsonBytes(Json{{"advance_ms", kPastCountdownMs}}),
                                      [this, pending, waitReal, release, startedAt](LoadReply r) {
                                          *waitReal = *waitReal || r.status != 200;
                                          if (--*pending > 0)
                                              return;
                                          if (!*waitReal) {
                                              release();
                                              return;
                                          }
                                          const QDateTime start = QDateTime::fromString(startedAt, Qt::ISODateWithMs);
                                          // Half a second past the start: one that lies 10 s ahead
                                          // gives a wait of 10,500 ms. The clamp below keeps the
                                          // wait between none and 11 s, should the clocks
                                          // disagree.
                                          const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(start) + 500;
                                          // Tied to a connection the room owns, so the timer dies
                                          // with the room and cannot fire into one that is gone.
                                          QTimer::singleShot(int(std::clamp<qint64>(ms, 0, kPastCountdownMs)), m_room->controls.front().get(),
                                                             release);
                                      });
    }
}

// Fetches the questions, saves the first half of the answers, hands in the rest with the finish
// and goes on to the bank. A failed call on the way ends the student's day there.
void SchoolDay::sitExam(Worker &w, Student &s, std::function<void()> done)
{
    const QString roomId = m_room->id;
    call(w, "room_questions", "POST", rpcPath("get_room_questions"), s.token, Json{{"p_room_id", roomId}},
         [this, &w, &s, done, roomId](const Json &exam) {
             Json first = Json::array();
             Json rest = Json::array();
             const Json questions = exam.value("questions", Json::array());
             for (size_t i = 0; questions.is_array() && i < questions.size(); ++i) {
                 const Json &q = questions.at(i);
                 const Json alternatives = q.value("alternatives", Json::array());
                 // Takes the first alternative, right or wrong; a question without alternatives is
                 // sent with a null choice.
                 const Json choice = alternatives.is_array() && !alternatives.empty() ? Json(readString(alternatives.at(0), "id")) : Json();
                 Json change{{"order", readInt(q, "order")}, {"choice", choice}, {"elim", Json::array()}, {"flag", false},
                             {"seq", 1}, {"secs", 30}};
                 (i * 2 < questions.size() ? first : rest).push_back(std::move(change));
             }
             call(w, "room_save", "POST", rpcPath("save_simulation_answers"), s.token, Json{{"p_room_id", roomId}, {"p_changes", first}},
                  [this, &w, &s, done, roomId, rest](const Json &) {
                      call(w, "room_finish", "POST", rpcPath("finish_simulation"), s.token,
                           Json{{"p_room_id", roomId}, {"p_changes", rest}, {"p_timed_out", false}},
                           [this, &w, &s, done](const Json &) { bankDay(w, s, done); }, done);
                  }, done);
         }, done);
}

} // namespace kelvra::bench
