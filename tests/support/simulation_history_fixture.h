#pragma once
// A long simulation history made the way students make one: rooms created, joined,
// started and handed in through the simulation procedures themselves, on a bank of
// questions added for it (olympiad questions with tags, ENEM questions of every area,
// all of the year 1901 so that no seeded question is picked). Everything is
// deterministic: which answers are right and how long each took follow from the
// simulation's and the question's numbers (answersRight, secondsFor), so figures can be
// worked out from them.
//
// Benchmarks build it on their own database; in-process tests install the test control
// "simulation_history" (addSimulationHistoryControl) and ask for it over loopback.
// Link with kelvra_local_backend.

#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kelvra::test {

struct SimulationHistorySpec {
    int simulations = 100;
    int questionsEach = 30; // at most kHistoryBankSize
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

class SimulationHistoryBuilder {
public:
    static constexpr int kHistoryBankSize = 60;
    static constexpr qint64 kHistoryYear = 1901;
    static constexpr qint64 kHistoryEnemBaseId = 9190000;

    SimulationHistoryBuilder(backend::ApiCatalogue &catalogue, backend::Database &db) : m_catalogue(catalogue), m_db(db) {}

    // Whether the user answers question `order` (1-based) of simulation `k` (0-based)
    // right: from 40 % of the questions in the first simulation to 80 % in the fifth, and
    // round again. Rival r (0-based) answers right unless (k + order + r) is a multiple of 3.
    [[nodiscard]] static bool answersRight(int k, int order) { return (k * 7 + order * 3) % 10 < 4 + k % 5; }
    [[nodiscard]] static bool rivalAnswersRight(int rival, int k, int order) { return (k + order + rival) % 3 != 0; }
    // Seconds spent on a question: the user 20 to 49, a rival 25 to 54.
    [[nodiscard]] static qint64 secondsFor(int k, int order) { return 20 + (k + order) % 30; }
    [[nodiscard]] static qint64 rivalSecondsFor(int rival, int k, int order) { return 25 + (k * (rival + 1) + order) % 30; }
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

    // Adds the history's questions to the bank; a second call changes nothing.
    void addBank()
    {
        m_olympiadId = readString(*m_db.one(QStringLiteral("SELECT id FROM olympiads ORDER BY id LIMIT 1")), "id");
        const QString created = backend::timestampText(QDateTime::currentDateTimeUtc());
        static const QString letters = QStringLiteral("ABCDE");
        for (int i = 0; i < kHistoryBankSize; ++i) {
            const QString id = QStringLiteral("history-q-%1").arg(i);
            const int right = i % 5;
            m_db.exec(QStringLiteral("INSERT OR IGNORE INTO questions(id, olympiad_id, year, level, stage, question_type, statement, "
                                     "difficulty, correct_alternative_id, search_text, markdown_content, created_at) "
                                     "VALUES (?, ?, ?, '1', 1, 'objetiva', ?, ?, ?, '', 0, ?)"),
                      {id, m_olympiadId, kHistoryYear, QStringLiteral("Questão de histórico %1").arg(i), 1 + i % 9,
                       QStringLiteral("%1-a%2").arg(id).arg(right), created});
            for (int a = 0; a < 5; ++a)
                m_db.exec(QStringLiteral("INSERT OR IGNORE INTO question_alternatives(id, question_id, text, order_index) VALUES (?, ?, ?, ?)"),
                          {QStringLiteral("%1-a%2").arg(id).arg(a), id, QStringLiteral("Alternativa %1").arg(a), a});
            m_db.exec(QStringLiteral("INSERT OR IGNORE INTO question_tags(question_id, name, position) VALUES (?, ?, 0)"), {id, tagOf(i)});
            m_right.insert(id, QStringLiteral("%1-a%2").arg(id).arg(right));
            m_wrong.insert(id, QStringLiteral("%1-a%2").arg(id).arg((right + 1) % 5));

            const qint64 enemId = kHistoryEnemBaseId + i;
            Json alternatives = Json::array();
            for (int a = 0; a < 5; ++a)
                alternatives.push_back(Json{{"letter", QString(letters.at(a))}, {"text", QStringLiteral("Opção %1").arg(a)}});
            const QString enemText = QString::number(enemId);
            m_db.exec(QStringLiteral("INSERT OR IGNORE INTO enem_questions(id, year, exam_index, discipline, language, context, files, "
                                     "alternatives_introduction, alternatives, correct_letter, difficulty, tags, search_text) "
                                     "VALUES (?, ?, ?, ?, NULL, ?, '[]', '', ?, ?, ?, ?, '')"),
                      {enemId, kHistoryYear, qint64(i + 1), areaOf(i), QStringLiteral("Texto de histórico %1").arg(i),
                       toJsonText(alternatives), QString(letters.at(right)), qint64(1 + i % 9),
                       toJsonText(Json::array({tagOf(i)}))});
            m_right.insert(enemText, enemText + QLatin1Char('-') + letters.at(right));
            m_wrong.insert(enemText, enemText + QLatin1Char('-') + letters.at((right + 1) % 5));
        }
    }

    // The user's history, the first simulation at `start`, each next one daysApart later.
    // Throws std::runtime_error when a procedure refuses.
    SimulationHistory build(const QString &userId, const QStringList &rivalIds, const QDateTime &start,
                            const SimulationHistorySpec &spec = {})
    {
        if (m_right.isEmpty())
            addBank();
        SimulationHistory history;
        history.userId = userId;
        history.rivalIds = rivalIds;
        history.olympiadId = m_olympiadId;
        for (int k = 0; k < spec.simulations; ++k) {
            const bool shared = !rivalIds.isEmpty() && spec.sharedEvery > 0 && k % spec.sharedEvery == 0;
            const bool enem = spec.enemEvery > 0 && k % spec.enemEvery == spec.enemEvery - 1;
            QDateTime now = start.addDays(k * spec.daysApart);
            Json config{{"simulation_type", enem ? "enem" : "olympiad"},
                        {"title", QStringLiteral("Simulado %1").arg(k + 1)},
                        {"question_count", spec.questionsEach},
                        {"duration_seconds", 60 * spec.questionsEach},
                        {"max_members", shared ? 1 + rivalIds.size() : 1},
                        {"mode", "classic"},
                        {"order", "random"},
                        {"show_progress", true},
                        {"shuffle_alternatives", true},
                        {"year", kHistoryYear}};
            if (enem) {
                config["disciplines"] = Json::array();
            } else {
                config["olympiad_id"] = m_olympiadId;
                config["level"] = 0;
                config["stage"] = 0;
            }
            const Json created = call("create_room", userId, Json{{"p_config", config}}, now);
            const QString room = readString(created, "room_id");
            if (shared)
                for (const QString &rival : rivalIds)
                    (void)call("join_room", rival, Json{{"p_code", readString(created, "code")}}, now);
            (void)call("start_room", userId, Json{{"p_room_id", room}}, now);
            // Past the countdown and the answering, within the duration.
            now = now.addSecs(10 + 50 * spec.questionsEach);
            finish(room, userId, now, [k](int order) { return answersRight(k, order); },
                   [k](int order) { return secondsFor(k, order); });
            if (shared)
                for (int r = 0; r < rivalIds.size(); ++r)
                    finish(room, rivalIds.at(r), now, [r, k](int order) { return rivalAnswersRight(r, k, order); },
                           [r, k](int order) { return rivalSecondsFor(r, k, order); });
            history.roomIds << room;
            if (shared)
                history.sharedRoomIds << room;
        }
        return history;
    }

private:
    template<typename Right, typename Seconds>
    void finish(const QString &room, const QString &uid, const QDateTime &now, Right right, Seconds seconds)
    {
        const Json exam = call("get_room_questions", uid, Json{{"p_room_id", room}}, now);
        Json changes = Json::array();
        for (const Json &q : readArray(exam, "questions")) {
            const int order = int(readInt(q, "order"));
            const QString id = readString(q, "id");
            changes.push_back(Json{{"order", order},
                                   {"choice", right(order) ? m_right.value(id) : m_wrong.value(id)},
                                   {"elim", Json::array()},
                                   {"flag", false},
                                   {"seq", 1},
                                   {"secs", seconds(order)}});
        }
        (void)call("finish_simulation", uid, Json{{"p_room_id", room}, {"p_changes", changes}, {"p_timed_out", false}}, now);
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
            backend::RpcCall rpc{procedure, params, caller, m_db, now, QUrl()};
            out = spec->handler(rpc);
        });
        if (out.is_object() && out.value("success", Json(true)) == Json(false))
            throw std::runtime_error(std::string(name) + ": " + toJsonText(out).toStdString());
        return out;
    }

    backend::ApiCatalogue &m_catalogue;
    backend::Database &m_db;
    QString m_olympiadId;
    QHash<QString, QString> m_right;
    QHash<QString, QString> m_wrong;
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
}

} // namespace kelvra::test
