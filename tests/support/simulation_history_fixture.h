#pragma once
// A long simulation history made the way students make one: rooms created, joined,
// started and handed in through the simulation procedures themselves, on a bank of
// questions added for it (olympiad questions with tags, ENEM questions of every area,
// all of the year 1901 so that no seeded question is picked). Everything is
// deterministic: how each question is answered and how long it took follow from the
// simulation's number and the question's position in the bank (answersRight,
// secondsFor), so figures can be worked out from them. A test that wants figures it can
// work out by hand plays its own runs (play) on a bank as small as a room: with as many
// questions in the room as in the bank, every room holds every question of its kind.
//
// Benchmarks build it on their own database; in-process tests install the test controls
// "simulation_history" and "simulation_runs" (addSimulationHistoryControl) and ask for it
// over loopback. Link with kelvra_local_backend.

#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kelvra::test {

struct SimulationHistorySpec {
    int simulations = 100;
    int questionsEach = 30; // at most bankSize
    int bankSize = 60;      // questions of each kind
    // Every n-th simulation, the first included, is a room shared with the rivals (when
    // there are any); 0: none is.
    int sharedEvery = 5;
    // Every third simulation is an ENEM one; the others are olympiad ones.
    int enemEvery = 3;
    qint64 daysApart = 1;
};

struct SimulationHistory {
    QString userId;
    QStringList rivalIds;
    QStringList roomIds;       // the user's rooms, oldest first
    QStringList sharedRoomIds; // those the rivals took part in, oldest first
    QString olympiadId;        // the olympiad of the olympiad simulations
};

// One member's exam in a run. answers holds one letter per bank position of the run's
// kind: 'r' right, 'w' wrong, '-' left blank; positions past its end are wrong. seconds
// holds the time per bank position (30 past its end).
struct SimulationAttempt {
    QString userId;
    QString answers;
    QList<qint64> seconds;
};

// One simulation: the first attempt is the host's; more make it a room of that many.
struct SimulationRun {
    bool enem = false;
    int questions = 30;
    QDateTime at;
    QList<SimulationAttempt> attempts;
};

class SimulationHistoryBuilder {
public:
    static constexpr qint64 kHistoryYear = 1901;
    static constexpr qint64 kHistoryEnemBaseId = 9190000;

    SimulationHistoryBuilder(backend::ApiCatalogue &catalogue, backend::Database &db) : m_catalogue(catalogue), m_db(db) {}

    // Whether the user answers the question of bank position i right in simulation k
    // (0-based): from about 40 % of the questions in the first simulation to 80 % in the
    // fifth, and round again. Rival r (0-based) answers right unless (k + i + r) is a
    // multiple of 3.
    [[nodiscard]] static bool answersRight(int k, int i) { return (k * 7 + i * 3) % 10 < 4 + k % 5; }
    [[nodiscard]] static bool rivalAnswersRight(int rival, int k, int i) { return (k + i + rival) % 3 != 0; }
    // Seconds spent on a question: the user 20 to 49, a rival 25 to 54.
    [[nodiscard]] static qint64 secondsFor(int k, int i) { return 20 + (k + i) % 30; }
    [[nodiscard]] static qint64 rivalSecondsFor(int rival, int k, int i) { return 25 + (k * (rival + 1) + i) % 30; }
    // The difficulty (0 to 10) of the question of bank position i, of either kind.
    [[nodiscard]] static qint64 difficultyOf(int i) { return 1 + i % 9; }
    // The tag of the olympiad question of bank position i, and the area of the ENEM one.
    [[nodiscard]] static QString tagOf(int i)
    {
        static const QStringList tags{QStringLiteral("Geometria"),   QStringLiteral("Álgebra"), QStringLiteral("Combinatória"),
                                      QStringLiteral("Aritmética"), QStringLiteral("Lógica"),  QStringLiteral("Probabilidade")};
        return tags.at(i % tags.size());
    }
    [[nodiscard]] static QString areaOf(int i)
    {
        static const QStringList areas{QStringLiteral("matematica"), QStringLiteral("linguagens"), QStringLiteral("ciencias-humanas"),
                                       QStringLiteral("ciencias-natureza")};
        return areas.at(i % areas.size());
    }

    // Adds the history's questions to the bank, positions 0 to size - 1 of each kind; a
    // second call adds only what the first did not.
    void addBank(int size = 60)
    {
        const Json olympiad = *m_db.one(QStringLiteral("SELECT id, name FROM olympiads ORDER BY id LIMIT 1"));
        m_olympiadId = readString(olympiad, "id");
        m_olympiadName = readString(olympiad, "name");
        const QString created = backend::timestampText(QDateTime::currentDateTimeUtc());
        static const QString letters = QStringLiteral("ABCDE");
        for (int i = 0; i < size; ++i) {
            const QString id = QStringLiteral("history-q-%1").arg(i);
            const int right = i % 5;
            m_db.exec(QStringLiteral("INSERT OR IGNORE INTO questions(id, olympiad_id, year, level, stage, question_type, statement, "
                                     "difficulty, correct_alternative_id, search_text, markdown_content, solution, created_at) "
                                     "VALUES (?, ?, ?, '1', 1, 'objetiva', ?, ?, ?, '', 0, ?, ?)"),
                      {id, m_olympiadId, kHistoryYear, QStringLiteral("Questão de histórico %1").arg(i), difficultyOf(i),
                       QStringLiteral("%1-a%2").arg(id).arg(right), QStringLiteral("Resolução da questão de histórico %1.").arg(i), created});
            for (int a = 0; a < 5; ++a)
                m_db.exec(QStringLiteral("INSERT OR IGNORE INTO question_alternatives(id, question_id, text, order_index) VALUES (?, ?, ?, ?)"),
                          {QStringLiteral("%1-a%2").arg(id).arg(a), id, QStringLiteral("Alternativa %1").arg(a), a});
            m_db.exec(QStringLiteral("INSERT OR IGNORE INTO question_tags(question_id, name, position) VALUES (?, ?, 0)"), {id, tagOf(i)});
            m_right.insert(id, QStringLiteral("%1-a%2").arg(id).arg(right));
            m_wrong.insert(id, QStringLiteral("%1-a%2").arg(id).arg((right + 1) % 5));
            m_position.insert(id, i);

            const qint64 enemId = kHistoryEnemBaseId + i;
            Json alternatives = Json::array();
            for (int a = 0; a < 5; ++a)
                alternatives.push_back(Json{{"letter", QString(letters.at(a))}, {"text", QStringLiteral("Opção %1").arg(a)}});
            const QString enemText = QString::number(enemId);
            m_db.exec(QStringLiteral("INSERT OR IGNORE INTO enem_questions(id, year, exam_index, discipline, language, context, files, "
                                     "alternatives_introduction, alternatives, correct_letter, difficulty, tags, search_text) "
                                     "VALUES (?, ?, ?, ?, NULL, ?, '[]', '', ?, ?, ?, ?, '')"),
                      {enemId, kHistoryYear, qint64(i + 1), areaOf(i), QStringLiteral("Texto de histórico %1").arg(i),
                       toJsonText(alternatives), QString(letters.at(right)), difficultyOf(i),
                       toJsonText(Json::array({tagOf(i)}))});
            m_right.insert(enemText, enemText + QLatin1Char('-') + letters.at(right));
            m_wrong.insert(enemText, enemText + QLatin1Char('-') + letters.at((right + 1) % 5));
            m_position.insert(enemText, i);
        }
    }

    // The olympiad of the olympiad questions (known once the bank is added).
    [[nodiscard]] const QString &olympiadId() const { return m_olympiadId; }
    [[nodiscard]] const QString &olympiadName() const { return m_olympiadName; }

    // Plays one run: the room made, joined, started and handed in by every attempt, each
    // past the countdown and within the duration. Answers the room's id. Throws
    // std::runtime_error when a procedure refuses.
    QString play(const SimulationRun &run)
    {
        if (m_right.isEmpty())
            addBank();
        if (run.attempts.isEmpty())
            throw std::runtime_error("a run needs an attempt");
        const QString host = run.attempts.first().userId;
        Json config{{"simulation_type", run.enem ? "enem" : "olympiad"},
                    {"title", QStringLiteral("Simulado %1").arg(++m_played)},
                    {"question_count", run.questions},
                    {"duration_seconds", 60 * run.questions},
                    {"max_members", run.attempts.size()},
                    {"mode", "classic"},
                    {"order", "random"},
                    {"show_progress", true},
                    {"shuffle_alternatives", true},
                    {"year", kHistoryYear}};
        if (run.enem) {
            config["disciplines"] = Json::array();
        } else {
            config["olympiad_id"] = m_olympiadId;
            config["level"] = 0;
            config["stage"] = 0;
        }
        const Json created = call("create_room", host, Json{{"p_config", config}}, run.at);
        const QString room = readString(created, "room_id");
        for (qsizetype m = 1; m < run.attempts.size(); ++m)
            (void)call("join_room", run.attempts.at(m).userId, Json{{"p_code", readString(created, "code")}}, run.at);
        (void)call("start_room", host, Json{{"p_room_id", room}}, run.at);
        const QDateTime handIn = run.at.addSecs(10 + 50 * run.questions);
        for (const SimulationAttempt &attempt : run.attempts)
            finish(room, attempt, handIn);
        return room;
    }

    // The user's history, the first simulation at `start`, each next one daysApart later.
    SimulationHistory build(const QString &userId, const QStringList &rivalIds, const QDateTime &start,
                            const SimulationHistorySpec &spec = {})
    {
        addBank(spec.bankSize);
        SimulationHistory history;
        history.userId = userId;
        history.rivalIds = rivalIds;
        history.olympiadId = m_olympiadId;
        for (int k = 0; k < spec.simulations; ++k) {
            const bool shared = !rivalIds.isEmpty() && spec.sharedEvery > 0 && k % spec.sharedEvery == 0;
            SimulationRun run;
            run.enem = spec.enemEvery > 0 && k % spec.enemEvery == spec.enemEvery - 1;
            run.questions = spec.questionsEach;
            run.at = start.addDays(k * spec.daysApart);
            SimulationAttempt mine{userId, {}, {}};
            for (int i = 0; i < spec.bankSize; ++i) {
                mine.answers += QLatin1Char(answersRight(k, i) ? 'r' : 'w');
                mine.seconds << secondsFor(k, i);
            }
            run.attempts << mine;
            if (shared) {
                for (int r = 0; r < rivalIds.size(); ++r) {
                    SimulationAttempt theirs{rivalIds.at(r), {}, {}};
                    for (int i = 0; i < spec.bankSize; ++i) {
                        theirs.answers += QLatin1Char(rivalAnswersRight(r, k, i) ? 'r' : 'w');
                        theirs.seconds << rivalSecondsFor(r, k, i);
                    }
                    run.attempts << theirs;
                }
            }
            const QString room = play(run);
            history.roomIds << room;
            if (shared)
                history.sharedRoomIds << room;
        }
        return history;
    }

private:
    void finish(const QString &room, const SimulationAttempt &attempt, const QDateTime &now)
    {
        const Json exam = call("get_room_questions", attempt.userId, Json{{"p_room_id", room}}, now);
        Json changes = Json::array();
        for (const Json &q : readArray(exam, "questions")) {
            const QString id = readString(q, "id");
            const int i = m_position.value(id);
            const QChar mark = i < attempt.answers.size() ? attempt.answers.at(i) : QLatin1Char('w');
            if (mark == QLatin1Char('-'))
                continue;
            changes.push_back(Json{{"order", readInt(q, "order")},
                                   {"choice", mark == QLatin1Char('r') ? m_right.value(id) : m_wrong.value(id)},
                                   {"elim", Json::array()},
                                   {"flag", false},
                                   {"seq", 1},
                                   {"secs", i < attempt.seconds.size() ? attempt.seconds.at(i) : qint64(30)}});
        }
        (void)call("finish_simulation", attempt.userId, Json{{"p_room_id", room}, {"p_changes", changes}, {"p_timed_out", false}},
                   now);
    }

    Json call(const char *name, const QString &uid, const Json &params, const QDateTime &now)
    {
        const QString procedure = QString::fromLatin1(name);
        const backend::ProcedureSpec *spec = m_catalogue.procedure(procedure);
        if (!spec)
            throw std::runtime_error(std::string("no procedure ") + name);
        backend::Caller caller;
        caller.role = QStringLiteral("authenticated");
        caller.userId = uid;
        Json out;
        m_db.transaction([&] {
            backend::RpcCall rpc{procedure, params, caller, m_db, now, QUrl(), QString()};
            out = spec->handler(rpc);
        });
        if (out.is_object() && out.value("success", Json(true)) == Json(false))
            throw std::runtime_error(std::string(name) + ": " + toJsonText(out).toStdString());
        return out;
    }

    backend::ApiCatalogue &m_catalogue;
    backend::Database &m_db;
    QString m_olympiadId;
    QString m_olympiadName;
    QHash<QString, QString> m_right;
    QHash<QString, QString> m_wrong;
    QHash<QString, int> m_position;
    int m_played = 0;
};

// The test control "simulation_history" on a backend of this process: body {"user_id",
// "rival_ids"?: [...], "simulations"?, "questions"?, "shared_every"?, "enem_every"?,
// "days_apart"?, "start"?: ISO time (default: that many days before the server's now)};
// answers {"room_ids", "shared_room_ids", "olympiad_id"}.
inline void addSimulationHistoryControl(backend::LocalBackend &backend)
{
    backend::ApiCatalogue *catalogue = &backend.catalogue();
    catalogue->addTestControl(QStringLiteral("simulation_history"), [catalogue](backend::Database &db, const Json &body, const QDateTime &now) -> Json {
        SimulationHistorySpec spec;
        spec.simulations = int(readInt(body, "simulations", spec.simulations));
        spec.questionsEach = int(readInt(body, "questions", spec.questionsEach));
        spec.sharedEvery = int(readInt(body, "shared_every", spec.sharedEvery));
        spec.enemEvery = int(readInt(body, "enem_every", spec.enemEvery));
        spec.daysApart = readInt(body, "days_apart", spec.daysApart);
        spec.bankSize = int(readInt(body, "bank_size", spec.bankSize));
        const auto startText = optString(body, "start");
        const QDateTime start = startText ? backend::parseTimestamp(*startText)
                                          : now.addDays(-(spec.simulations * spec.daysApart) - 1);
        SimulationHistoryBuilder builder(*catalogue, db);
        const SimulationHistory h = builder.build(backend::requiredUserId(body), readStringList(body, "rival_ids"), start, spec);
        Json rooms = Json::array();
        for (const QString &r : h.roomIds)
            rooms.push_back(r);
        Json shared = Json::array();
        for (const QString &r : h.sharedRoomIds)
            shared.push_back(r);
        return Json{{"room_ids", rooms}, {"shared_room_ids", shared}, {"olympiad_id", h.olympiadId}};
    });
    // {"bank_size"?, "runs": [{"enem"?, "questions", "at": ISO time, "attempts": [{"user_id",
    // "answers": "rw-…", "seconds"?: [...]}]}]} → {"room_ids": [...] in the runs' order,
    // "olympiad_id", "olympiad_name"}.
    catalogue->addTestControl(QStringLiteral("simulation_runs"), [catalogue](backend::Database &db, const Json &body, const QDateTime &) -> Json {
        SimulationHistoryBuilder builder(*catalogue, db);
        builder.addBank(int(readInt(body, "bank_size", 60)));
        Json rooms = Json::array();
        for (const Json &r : readArray(body, "runs")) {
            SimulationRun run;
            run.enem = readBool(r, "enem");
            run.questions = int(readInt(r, "questions", run.questions));
            run.at = backend::parseTimestamp(readString(r, "at"));
            for (const Json &a : readArray(r, "attempts")) {
                SimulationAttempt attempt{readString(a, "user_id"), readString(a, "answers"), {}};
                for (const Json &secs : readArray(a, "seconds"))
                    attempt.seconds << secs.get<qint64>();
                run.attempts << attempt;
            }
            rooms.push_back(builder.play(run));
        }
        return Json{{"room_ids", rooms}, {"olympiad_id", builder.olympiadId()}, {"olympiad_name", builder.olympiadName()}};
    });
}

} // namespace kelvra::test
