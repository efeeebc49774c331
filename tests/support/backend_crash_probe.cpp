/*
 * Plays out the crash run and returns its figures. Each cycle starts the program, fills every
 * student's request slots and ends when a reply handler kills the process; the next start waits
 * until the old requests have all finished. Reply handlers do the driving: a finished request
 * updates its answer, may kill the server, sends the student's next request and lets waitUntil
 * test its condition again. The list of answers carries the state across restarts, since an entry
 * without a first reply is still to be sent. A last cycle makes no new answers, and then the file
 * is compared with that list.
 */
#include "support/backend_crash_probe.h"

#include "local_backend/server/database.h"
#include "support/backend_program.h"
#include "platform/json/json.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <memory>
#include <vector>

namespace kelvra::test {

namespace {

constexpr int kInFlightPerStudent = 2;
constexpr int kRequestTimeoutMs = 15000;
constexpr int kServerStartLimitMs = 60000;
// A repeat of an acknowledged answer, one send in this many.
constexpr int kRepeatOneIn = 12;

// The enem flag decides both the parameters pump writes and the path send posts to, so it must
// match the list the question came from.
struct BankQuestion {
    bool enem = false;
    Json id;
    QStringList answers; // alternative ids, or letters
};

// Entries stay for the whole run and are known by their index. Without firstReply an answer is
// still owed a send; with inFlight set, pump passes over it, so the same attempt is not under way
// twice at once.
struct SentAnswer {
    int student = 0;
    Json params;
    bool enem = false;
    std::optional<Json> firstReply;
    bool inFlight = false;
};

// Good for one call of run(), as figures, answers and the draining flag are not reset. The signal
// handlers hold this object's address.
class BackendCrashRun {
public:
    BackendCrashRun(QString program, QString dataFile, int students, quint32 seed)
        : m_program(std::move(program)), m_dataFile(std::move(dataFile)), m_rng(seed)
    {
        m_students.resize(size_t(students));
        m_figures.students = students;
    }

    BackendCrashFigures run(int kills)
    {
        QElapsedTimer wall;
        wall.start();
        // Accounts are made once, in the first server's life. Their tokens are used after each
        // restart too, so the server has to accept them again from the same data file.
        if (!startServer() || !signUpStudents() || !loadQuestions())
            return finish(wall);
        while (m_figures.kills < kills && m_figures.firstFault.isEmpty()) {
            // bounded(60) gives 0 to 59, so the kill comes after 10 to 69 first replies in this
            // cycle: a draw of 25 kills at the 35th.
            m_killAfter = 10 + int(m_rng.bounded(60));
            m_acksThisRun = 0;
            m_serverUp = true;
            pumpAll();
            // The server being down is not enough: requests cut off by the kill must finish too,
            // which clears their inFlight flags. Otherwise pump would pass over those answers
            // after the restart.
            waitUntil([&] { return !m_serverUp && inFlight() == 0; });
            if (!m_figures.firstFault.isEmpty())
                break;
            ++m_figures.kills;
            if (!startServer())
                break;
        }
        if (!m_figures.firstFault.isEmpty())
            return finish(wall);
        // The last run: every answer still without its reply is sent until it has one.
        m_killAfter = -1;
        m_serverUp = true;
        // Draining stops new answers and repeats, so the number outstanding can only fall. With
        // kills at 0 no answer has been made and the wait ends at once.
        m_draining = true;
        pumpAll();
        waitUntil([&] { return inFlight() == 0 && outstanding() == 0; });
        // Killed here as well, so the last acknowledged answers must already be in the file. The
        // process has to be gone before check() opens it.
        m_server->process()->kill();
        m_server->process()->waitForFinished();
        check();
        return finish(wall);
    }

private:
    struct Student {
        QString email;
        QByteArray token;
        int inFlight = 0;
    };

    // Ends a server still running before the object is destroyed. Members declared after m_server,
    // m_progress among them, are destroyed before it, and the process's finished handler uses
    // them.
    BackendCrashFigures finish(const QElapsedTimer &wall)
    {
        if (m_server && m_server->process() && m_server->process()->state() != QProcess::NotRunning) {
            m_server->process()->kill();
            m_server->process()->waitForFinished();
        }
        m_figures.wallMs = wall.elapsed();
        return m_figures;
    }

    // Keeps the first fault only, as later ones may just follow from it. quit() does nothing to a
    // loop that is not running, so waitUntil looks at firstFault before it enters the loop.
    void fault(const QString &what)
    {
        if (m_figures.firstFault.isEmpty())
            m_figures.firstFault = what;
        m_loop.quit();
    }

    // Runs the event loop until done() holds, a fault is noted or nothing happens for the
    // request time-out.
    void waitUntil(const std::function<bool()> &done)
    {
        QTimer idle;
        idle.setSingleShot(true);
        // Twice the transfer time-out, 30 s against 15 s, so a stalled request is given up and
        // counts as progress before this timer calls the run stuck.
        idle.setInterval(kRequestTimeoutMs * 2);
        QObject::connect(&idle, &QTimer::timeout, &m_loop, [&] { fault(QStringLiteral("nothing happened for a while")); });
        // Called after a handled reply or the server's end: the idle time starts afresh and the
        // condition is tested again.
        m_progress = [&] {
            idle.start();
            if (done())
                m_loop.quit();
        };
        idle.start();
        if (!done() && m_figures.firstFault.isEmpty())
            m_loop.exec();
        // The function refers to idle and done, which end with this call, so it must not outlive
        // it.
        m_progress = nullptr;
    }

    void progressed()
    {
        if (m_progress)
            m_progress();
    }

    // Waits for the old process to end before the new one opens the same file. Callers set
    // m_serverUp themselves, so nothing is sent until they are ready.
    bool startServer()
    {
        if (m_server)
            m_server->process()->waitForFinished();
        m_server = std::make_unique<BackendProgram>();
        if (!m_server->start(m_program, {QStringLiteral("--password-iterations"), QStringLiteral("1")}, kServerStartLimitMs, m_dataFile)) {
            fault(m_server->error());
            return false;
        }
        // Read again at every start, because the program is given port 0 and may come up on
        // another port.
        m_base = m_server->url();
        m_key = m_server->key().toLatin1();
        // Connected only after a successful start; an earlier end is reported by start() itself.
        // With the process as context, the connection goes when the process object does.
        QObject::connect(m_server->process(), &QProcess::finished, m_server->process(), [this] {
            m_serverUp = false;
            progressed();
        });
        return true;
    }

    QNetworkReply *post(const QString &path, const Json &body, const QByteArray &token)
    {
        QNetworkRequest request(m_base.resolved(QUrl(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("apikey", m_key);
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
        // A request that stalls is aborted and so still reaches its finished handler, which frees
        // the student's slot.
        request.setTransferTimeout(kRequestTimeoutMs);
        return m_net.post(request, toJsonBytes(body));
    }

    // A request made while nothing else runs (sign-up, the question lists).
    std::optional<Json> postNow(const QString &path, const Json &body, const QByteArray &token)
    {
        // Deleted directly, not with deleteLater(), since the local loop has returned by then and
        // no handler of the reply is running.
        std::unique_ptr<QNetworkReply> reply(post(path, body, token));
        QEventLoop wait;
        QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
        wait.exec();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return std::nullopt;
        return parseJson(reply->readAll());
    }

    bool signUpStudents()
    {
        for (size_t i = 0; i < m_students.size(); ++i) {
            Student &s = m_students[i];
            s.email = QStringLiteral("aluno%1@exemplo.com.br").arg(i);
            const auto session = postNow(QStringLiteral("/auth/v1/signup"),
                                         Json{{"email", s.email}, {"password", QStringLiteral("segredo-forte")}}, {});
            if (!session || readString(*session, "access_token").isEmpty()) {
                fault(QStringLiteral("sign-up of ") + s.email + QStringLiteral(" failed"));
                return false;
            }
            s.token = readString(*session, "access_token").toLatin1();
        }
        return true;
    }

    // Needs at least one student, whose token is used for both lists. A failed request counts as
    // an empty list, so it shows only if fewer than 10 questions remain in all. Questions without
    // answers are dropped because pump draws one of the answers.
    bool loadQuestions()
    {
        const QByteArray token = m_students.front().token;
        const auto olympiad = postNow(QStringLiteral("/rest/v1/rpc/get_filtered_questions_by_status"),
                                      Json{{"p_limit", 50}, {"p_offset", 0}, {"p_question_types", Json::array({"objetiva"})}}, token);
        const auto enem = postNow(QStringLiteral("/rest/v1/rpc/get_enem_questions"), Json{{"p_limit", 50}, {"p_offset", 0}}, token);
        for (const Json &row : olympiad.value_or(Json::array())) {
            BankQuestion q{false, row.at("id"), {}};
            for (const Json &a : row.value("alternatives", Json::array()))
                q.answers << readString(a, "id");
            if (!q.answers.isEmpty())
                m_questions.push_back(q);
        }
        for (const Json &row : enem.value_or(Json::array())) {
            BankQuestion q{true, row.at("id"), {}};
            for (const Json &a : row.value("alternatives", Json::array()))
                q.answers << readString(a, "letter");
            if (!q.answers.isEmpty())
                m_questions.push_back(q);
        }
        if (m_questions.size() < 10) {
            fault(QStringLiteral("too few questions to answer"));
            return false;
        }
        return true;
    }

    [[nodiscard]] int inFlight() const
    {
        int n = 0;
        for (const Student &s : m_students)
            n += s.inFlight;
        return n;
    }

    // Counts answers in flight as well as those waiting to be sent again.
    [[nodiscard]] int outstanding() const
    {
        int n = 0;
        for (const SentAnswer &a : m_answers)
            n += !a.firstReply;
        return n;
    }

    void pumpAll()
    {
        for (size_t i = 0; i < m_students.size(); ++i)
            pump(int(i));
    }

    // Keeps the student's requests in flight: answers without their reply first, then now
    // and then a repeat of an acknowledged one, else a new answer.
    void pump(int student)
    {
        Student &s = m_students[size_t(student)];
        while (m_serverUp && s.inFlight < kInFlightPerStudent) {
            std::optional<size_t> pick;
            // Searches from the oldest, so answers cut off by a kill go out again before anything
            // new.
            for (size_t i = 0; i < m_answers.size() && !pick; ++i)
                if (m_answers[i].student == student && !m_answers[i].firstReply && !m_answers[i].inFlight)
                    pick = i;
            if (!pick && m_draining)
                return;
            if (!pick && !m_answers.empty() && m_rng.bounded(kRepeatOneIn) == 0) {
                // The draw covers all students' answers, so it may hit another student's, or one
                // unacknowledged or in flight. Then a new answer is made instead.
                const size_t i = size_t(m_rng.bounded(quint32(m_answers.size())));
                if (m_answers[i].student == student && m_answers[i].firstReply && !m_answers[i].inFlight) {
                    pick = i;
                    ++m_figures.repeatedAfterReply;
                }
            }
            if (!pick) {
                const BankQuestion &q = m_questions[size_t(m_rng.bounded(quint32(m_questions.size())))];
                const QString answer = q.answers.at(int(m_rng.bounded(quint32(q.answers.size()))));
                SentAnswer a;
                a.student = student;
                a.enem = q.enem;
                a.params = q.enem ? Json{{"p_question_id", q.id}, {"p_selected_letter", answer}}
                                  : Json{{"p_question_id", q.id}, {"p_alternative_id", answer}};
                a.params["p_time_spent"] = qint64(m_rng.bounded(120));
                // Made once and kept in params, so every later send of this answer carries the
                // same id. That is what lets the server recognise a repeat and check() find its
                // row.
                a.params["p_attempt_id"] = QUuid::createUuid().toString(QUuid::WithoutBraces);
                m_answers.push_back(std::move(a));
                pick = m_answers.size() - 1;
            }
            send(*pick);
        }
    }

    void send(size_t index)
    {
        SentAnswer &a = m_answers[index];
        Student &s = m_students[size_t(a.student)];
        a.inFlight = true;
        ++s.inFlight;
        ++m_figures.sent;
        const QString path = a.enem ? QStringLiteral("/rest/v1/rpc/submit_enem_answer") : QStringLiteral("/rest/v1/rpc/submit_question_answer");
        QNetworkReply *reply = post(path, a.params, s.token);
        // Captures the index and not a reference, because m_answers may grow and move its entries
        // before the reply comes.
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, index] {
            reply->deleteLater();
            SentAnswer &sent = m_answers[index];
            Student &owner = m_students[size_t(sent.student)];
            sent.inFlight = false;
            --owner.inFlight;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const auto body = status == 200 ? parseJson(reply->readAll()) : std::nullopt;
            if (body && body->is_object() && body->value("success", false) == true) {
                // Only a first reply counts towards the kill. A later one is compared by
                // is_correct and xp_earned alone.
                if (!sent.firstReply) {
                    sent.firstReply = *body;
                    ++m_figures.acknowledged;
                    ++m_acksThisRun;
                } else if (body->at("is_correct") != sent.firstReply->at("is_correct")
                           || body->at("xp_earned") != sent.firstReply->at("xp_earned")) {
                    ++m_figures.changedReplies;
                }
            } else if (status != 0 && m_serverUp) {
                // Status 0 means no HTTP response came, and the answer is simply sent again. Once
                // the server is marked down, other failures are passed over in the same way.
                fault(QStringLiteral("an answer was refused with %1: %2").arg(status).arg(QString::fromUtf8(reply->readAll())));
                return;
            }
            if (m_killAfter >= 0 && m_acksThisRun >= m_killAfter && m_serverUp) {
                // Cleared before the kill, so the pump below sends nothing to a dying server and
                // the replies it cuts off are not taken for refusals.
                m_serverUp = false;
                m_server->process()->kill();
            }
            // May add to m_answers and move it, so sent must not be used after this call.
            pump(sent.student);
            progressed();
        });
    }

    // Reads the file directly, with the server gone, and sets what it holds against the replies
    // the students saw.
    void check()
    {
        backend::Database db;
        QString error;
        if (!db.open(m_dataFile, &error)) {
            fault(QStringLiteral("the data file does not open: ") + error);
            return;
        }
        m_figures.integrityOk = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
        QHash<QString, int> rowsPerAttempt;
        // Both tables share one count, so an id found once in each also counts as doubled.
        for (const char *table : {"question_attempts", "enem_attempts"}) {
            for (const Json &r : db.rows(QStringLiteral("SELECT attempt_id FROM %1").arg(QLatin1String(table)))) {
                ++m_figures.rows;
                ++rowsPerAttempt[readString(r, "attempt_id")];
            }
        }
        // Counts ids, not surplus rows: an id with three rows adds 1.
        for (auto it = rowsPerAttempt.cbegin(); it != rowsPerAttempt.cend(); ++it)
            m_figures.doubled += it.value() > 1;
        for (const SentAnswer &a : m_answers) {
            if (a.firstReply && !rowsPerAttempt.contains(readString(a.params, "p_attempt_id")))
                ++m_figures.lost;
        }
        // Sets each profile's stored totals beside counts made from the attempt rows; coalesce
        // turns the null sum of a student without rows into 0.
        const Json totals = db.rows(QStringLiteral(
            "SELECT p.total_questions_answered AS answered, p.correct_answers AS correct, "
            "(SELECT count(*) FROM question_attempts a WHERE a.user_id = p.user_id) "
            "+ (SELECT count(*) FROM enem_attempts e WHERE e.user_id = p.user_id) AS rows_n, "
            "(SELECT coalesce(sum(a.is_correct), 0) FROM question_attempts a WHERE a.user_id = p.user_id) "
            "+ (SELECT coalesce(sum(e.is_correct), 0) FROM enem_attempts e WHERE e.user_id = p.user_id) AS right_n "
            "FROM user_profiles p"));
        // A profile adds 1 at most, even when both its totals are off.
        for (const Json &t : totals)
            m_figures.totalsOff += readInt(t, "answered") != readInt(t, "rows_n") || readInt(t, "correct") != readInt(t, "right_n");
    }

    QString m_program;
    QString m_dataFile;
    QRandomGenerator m_rng;
    QNetworkAccessManager m_net;
    std::unique_ptr<BackendProgram> m_server;
    QUrl m_base;
    QByteArray m_key;
    std::vector<Student> m_students;
    std::vector<BankQuestion> m_questions;
    std::vector<SentAnswer> m_answers;
    BackendCrashFigures m_figures;
    QEventLoop m_loop;
    std::function<void()> m_progress;
    // Number of first replies that triggers the kill; a negative value means no kill.
    int m_killAfter = -1;
    int m_acksThisRun = 0;
    bool m_serverUp = false;
    bool m_draining = false;
};

} // namespace

// dataFile must be an absolute path: BackendProgram puts a relative one in its own temporary
// folder, which is new at each start. The seed fixes the random draws, but not the attempt ids or
// the order in which replies arrive, so two runs with one seed can differ.
BackendCrashFigures runBackendCrashes(const QString &program, const QString &dataFile, int kills, int students, quint32 seed)
{
    BackendCrashRun run(program, dataFile, students, seed);
    return run.run(kills);
}

} // namespace kelvra::test
