// The hub's demo for the first account of seed/google_accounts.json: finished solo and
// room simulations over the last weeks (olympiad and ENEM) against three seeded students,
// a room whose exam runs with some answers marked, a waiting room a friend invited the
// account to, this week's challenges taken by the three students and the account's own
// under way. A trigger marks the account when it is
// made; the first "get_user_simulations" of that account plays everything through the
// same procedures the app calls, each at its own time. A step that a procedure refuses is
// left out and reported, never failing the list.

#include "local_backend/rpc/simulation_demo_seed.h"
#include "local_backend/rpc/simulation_rpc_support.h"

#include "local_backend/server/database.h"
#include "local_backend/server/log_categories.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/services/seed_files.h"

#include <QLoggingCategory>
#include <stdexcept>

namespace kelvra::backend {

namespace {

constexpr char kDemoSchema[] = R"SQL(
CREATE TABLE IF NOT EXISTS simulation_demo_accounts (email TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS simulation_demo_pending (user_id TEXT PRIMARY KEY);
CREATE TRIGGER IF NOT EXISTS simulation_demo_on_signup AFTER INSERT ON auth_users
WHEN lower(NEW.email) IN (SELECT email FROM simulation_demo_accounts)
BEGIN
  INSERT OR IGNORE INTO simulation_demo_pending(user_id) VALUES (NEW.id);
END;
)SQL";

struct DemoStudent {
    const char *id;
    const char *name;
    const char *username;
};

// The account's weak topic: its wrong olympiad answers fall on it first, so its analytics
// name a weakness and "Treinar agora" builds a practice of it.
constexpr char kDemoWeakTag[] = "geometria";

// Every demo exam has this many questions.
constexpr int kDemoQuestions = 10;

constexpr DemoStudent kDemoStudents[] = {{"seed-simulados-1", "Larissa Menezes", "larissa.menezes"},
                                         {"seed-simulados-2", "Caio Albuquerque", "caio.alb"},
                                         {"seed-simulados-3", "Yasmin Ribeiro", "yasmin.rib"}};

class DemoPlayer {
public:
    DemoPlayer(const ApiCatalogue &catalogue, Database &db) : m_catalogue(catalogue), m_db(db) {}

    Json call(const char *name, const QString &uid, const Json &params, const QDateTime &now)
    {
        const ProcedureSpec *spec = m_catalogue.procedure(QString::fromLatin1(name));
        if (!spec)
            throw std::runtime_error(std::string("no procedure ") + name);
        Caller caller;
        caller.role = QStringLiteral("authenticated");
        caller.userId = uid;
        RpcCall rpc{QString::fromLatin1(name), params, caller, m_db, now, QUrl(), QString()};
        Json out = spec->handler(rpc);
        if (out.is_object() && out.value("success", Json(true)) == Json(false))
            throw std::runtime_error(std::string(name) + ": " + toJsonText(out).toStdString());
        return out;
    }

    // A room made by host with the others joined; its id and code.
    std::pair<QString, QString> room(const QString &host, const QStringList &others, const Json &config, const QDateTime &at)
    {
        const Json created = call("create_room", host, Json{{"p_config", config}}, at);
        const QString code = readString(created, "code");
        for (const QString &uid : others)
            (void)call("join_room", uid, Json{{"p_code", code}}, at);
        return {readString(created, "room_id"), code};
    }

    // The member's answers: wrong where rightEvery divides the question's place plus shift,
    // right elsewhere, the first `count` questions only (all with -1). With weakTag, the
    // same number of wrong answers falls on the olympiad questions of that topic first.
    Json changes(const QString &room, const QString &uid, int rightEvery, int shift, int count, const QDateTime &now,
                 const QString &weakTag = QString())
    {
        const Json exam = call("get_room_questions", uid, Json{{"p_room_id", room}}, now);
        QList<Json> questions;
        for (const Json &q : readArray(exam, "questions")) {
            if (count >= 0 && questions.size() >= count)
                break;
            questions << q;
        }
        QList<bool> wrong;
        for (qsizetype k = 0; k < questions.size(); ++k)
            wrong << ((k + shift) % rightEvery == 0);
        if (!weakTag.isEmpty()) {
            const qsizetype misses = wrong.count(true);
            QList<qsizetype> order;
            for (qsizetype k = 0; k < questions.size(); ++k)
                if (m_db.one(QStringLiteral("SELECT 1 AS x FROM question_tags WHERE question_id = ? AND name = ?"),
                             {readString(questions.at(k), "id"), weakTag}))
                    order << k;
            for (qsizetype k = 0; k < questions.size(); ++k)
                if (wrong.at(k) && !order.contains(k))
                    order << k;
            for (qsizetype k = 0; k < questions.size(); ++k)
                wrong[k] = order.indexOf(k) >= 0 && order.indexOf(k) < misses;
        }
        Json out = Json::array();
        for (qsizetype k = 0; k < questions.size(); ++k) {
            const Json &q = questions.at(k);
            out.push_back(Json{{"order", readInt(q, "order")},
                               {"choice", choiceFor(readString(q, "id"), !wrong.at(k))},
                               {"elim", Json::array()},
                               {"flag", false},
                               {"seq", 1},
                               {"secs", 25 + (int(k) * 7 + shift) % 40}});
        }
        return out;
    }

private:
    QString choiceFor(const QString &questionId, bool right)
    {
        if (const auto olympiad = m_db.one(QStringLiteral("SELECT correct_alternative_id FROM questions WHERE id = ?"), {questionId})) {
            const QString correct = readString(*olympiad, "correct_alternative_id");
            if (right)
                return correct;
            const auto wrong = m_db.one(QStringLiteral("SELECT id FROM question_alternatives WHERE question_id = ? AND id <> ? "
                                                       "ORDER BY order_index LIMIT 1"),
                                        {questionId, correct});
            return wrong ? readString(*wrong, "id") : correct;
        }
        static const QString letters = QStringLiteral("ABCDE");
        const auto enem = m_db.one(QStringLiteral("SELECT correct_letter FROM enem_questions WHERE id = ?"), {questionId.toLongLong()});
        const QString letter = enem ? readString(*enem, "correct_letter") : QStringLiteral("A");
        const qsizetype at = std::max<qsizetype>(0, letters.indexOf(letter));
        return questionId + QLatin1Char('-') + (right ? letters.at(at) : letters.at((at + 1) % letters.size()));
    }

    const ApiCatalogue &m_catalogue;
    Database &m_db;
};

Json demoConfig(const QString &title, bool enem, int questions, int members, const QString &mode, const QString &olympiadId)
{
    Json config{{"simulation_type", enem ? "enem" : "olympiad"},
                {"title", title},
                {"question_count", questions},
                {"duration_seconds", 90 * questions},
                {"max_members", members},
                {"mode", mode},
                {"order", "random"},
                {"show_progress", true},
                {"shuffle_alternatives", true}};
    if (enem) {
        config["disciplines"] = Json::array();
    } else {
        config["olympiad_id"] = olympiadId;
        config["level"] = 0;
        config["stage"] = 0;
    }
    return config;
}

// The olympiad questions the demo's exams take, in a fixed order: each exam draws the
// next ten. Every other question of the weak topic is held back, so a practice of it
// always finds questions the account has not met (a random draw could use them all up).
QStringList demoOlympiadQuestions(Database &db, const QString &olympiadId)
{
    QStringList ids;
    bool takeWeak = false;
    for (const Json &r : db.rows(QStringLiteral("SELECT q.id, EXISTS (SELECT 1 FROM question_tags t WHERE t.question_id = q.id AND "
                                                "t.name = ?) AS weak FROM questions q WHERE q.olympiad_id = ? AND "
                                                "q.correct_alternative_id IS NOT NULL ORDER BY q.id"),
                                 {QString::fromLatin1(kDemoWeakTag), olympiadId})) {
        if (readInt(r, "weak") == 1) {
            takeWeak = !takeWeak;
            if (!takeWeak)
                continue;
        }
        ids << readString(r, "id");
    }
    return ids;
}

// One step of the demo in a savepoint of its own: a refusal undoes only that step.
template <class Step>
void demoStep(Database &db, const char *name, Step step)
{
    try {
        db.transaction(step);
    } catch (const std::exception &e) {
        qCWarning(lcBackendSeed) << "simulation demo step" << name << "left out:" << e.what();
    }
}

void buildSimulationDemo(const ApiCatalogue &catalogue, Database &db, const QString &uid, const QDateTime &now)
{
    DemoPlayer player(catalogue, db);
    QStringList students;
    for (const DemoStudent &s : kDemoStudents) {
        db.exec(QStringLiteral("INSERT OR IGNORE INTO user_profiles(user_id, name, username, avatar_config, onboarding_completed, "
                               "show_in_rankings, created_at, updated_at) VALUES (?, ?, ?, ?, 1, 1, ?, ?)"),
                {QString::fromLatin1(s.id), QString::fromUtf8(s.name), QString::fromLatin1(s.username),
                 toJsonText(Json{{"style", "lorelei"}, {"seed", s.username}}), timestampText(now.addDays(-60)),
                 timestampText(now.addDays(-60))});
        students << QString::fromLatin1(s.id);
        // Friends both ways, so they can invite the account to their rooms.
        for (const auto &[a, b] : {std::pair{uid, students.last()}, std::pair{students.last(), uid}})
            db.exec(QStringLiteral("INSERT OR IGNORE INTO user_follows(follower_id, following_id, created_at) VALUES (?, ?, ?)"),
                    {a, b, timestampText(now.addDays(-60))});
    }
    // The olympiad of the largest bank: the demo's exams leave questions unseen, so a
    // practice on its weak topic finds new ones.
    const auto olympiad = db.one(QStringLiteral("SELECT q.olympiad_id AS id FROM questions q WHERE q.olympiad_id IS NOT NULL AND "
                                                "q.correct_alternative_id IS NOT NULL GROUP BY q.olympiad_id "
                                                "ORDER BY count(*) DESC, q.olympiad_id LIMIT 1"));
    const QString olympiadId = olympiad ? readString(*olympiad, "id") : QString();
    const QStringList olympiadIds = demoOlympiadQuestions(db, olympiadId);
    qsizetype nextQuestion = 0;
    // The next kDemoQuestions of the demo's olympiad questions, for a room's fixed question list.
    const auto withQuestions = [&](Json config) {
        if (readString(config, "simulation_type") != QLatin1String("olympiad") || olympiadIds.size() < kDemoQuestions)
            return config;
        Json ids = Json::array();
        for (int k = 0; k < kDemoQuestions; ++k)
            ids.push_back(olympiadIds.at(nextQuestion++ % olympiadIds.size()));
        config["question_ids"] = ids;
        return config;
    };

    struct Finished {
        const char *title;
        bool enem;
        int daysAgo;
        int rivals;
        const char *mode;
        int rightEvery; // 1 in rightEvery questions wrong
        bool timedOut = false; // the account's time ran out before it handed in
    };
    static const Finished finished[] = {
        {"Treino de geometria", false, 34, 0, "classic", 3},    {"Revisão de álgebra", false, 27, 2, "classic", 4},
        {"Matemática do ENEM", true, 23, 0, "classic", 2},     {"Relâmpago de combinatória", false, 19, 0, "lightning", 5},
        {"Duelo com a Larissa", false, 15, 1, "duel", 6},       {"Linguagens e códigos", true, 12, 3, "classic", 3},
        {"Olimpíada em grupo", false, 8, 3, "classic", 10},     {"Natureza no ENEM", true, 5, 0, "classic", 2},
        {"Aritmética rápida", false, 3, 0, "lightning", 4, true},     {"Simulado de domingo", false, 1, 2, "classic", 7},
    };
    int index = 0;
    for (const Finished &f : finished) {
        demoStep(db, f.title, [&] {
            const QDateTime at = now.addDays(-f.daysAgo).addSecs(-3600 * (index % 5 + 1));
            const int questions = kDemoQuestions;
            const QStringList others = students.mid(0, f.rivals);
            const auto [room, code] = player.room(uid, others,
                                                  withQuestions(demoConfig(QString::fromUtf8(f.title), f.enem, questions, int(others.size()) + 1,
                                                                           QString::fromLatin1(f.mode), olympiadId)),
                                                  at);
            (void)player.call("start_room", uid, Json{{"p_room_id", room}}, at);
            // A timed-out exam is handed in at its deadline (the countdown, then 90 s a question).
            const qint64 countdown = others.isEmpty() ? kSimSoloCountdownSecs : kSimCountdownSecs;
            const QDateTime handIn = f.timedOut ? at.addSecs(countdown + 90 * questions) : at.addSecs(15 + 45 * questions);
            QStringList members{uid};
            members += others;
            for (int m = 0; m < members.size(); ++m) {
                const Json answers = player.changes(room, members.at(m), m == 0 ? f.rightEvery : 3 + m, m, -1, handIn,
                                                    m == 0 ? QString::fromLatin1(kDemoWeakTag) : QString());
                (void)player.call("finish_simulation", members.at(m),
                                  Json{{"p_room_id", room}, {"p_changes", answers}, {"p_timed_out", m == 0 && f.timedOut}},
                                  handIn.addSecs(m * 20));
            }
        });
        ++index;
    }

    // A room whose exam runs: the account and two students, seven of ten questions marked.
    demoStep(db, "sala rolando", [&] {
        const QDateTime at = now.addSecs(-15 * 60);
        const auto [room, code] = player.room(
            uid, students.mid(0, 2), withQuestions(demoConfig(QStringLiteral("Sala da turma"), false, kDemoQuestions, 3, QStringLiteral("classic"), olympiadId)),
            at);
        (void)player.call("start_room", uid, Json{{"p_room_id", room}}, at);
        const Json answers = player.changes(room, uid, 4, 0, 7, now);
        (void)player.call("save_simulation_answers", uid, Json{{"p_room_id", room}, {"p_changes", answers}}, now);
    });
    // A friend's waiting room with an invitation for the account.
    demoStep(db, "convite", [&] {
        const auto [room, code] = player.room(students.at(2), {},
                                              demoConfig(QStringLiteral("Desafio da Yasmin"), true, 15, 4, QStringLiteral("classic"), olympiadId),
                                              now.addSecs(-120));
        (void)player.call("invite_to_room", students.at(2), Json{{"p_room_id", room}, {"p_user_ids", Json::array({uid})}}, now.addSecs(-60));
    });
    // The three students already took this week's challenges, so both rankings have rows.
    for (int m = 0; m < students.size(); ++m)
        for (const char *track : {"olympiad", "enem"})
            demoStep(db, "desafio da semana da turma", [&] {
                const QDateTime at = now.addSecs(-3600 * (m + 2));
                const Json started = player.call("start_weekly_challenge", students.at(m), Json{{"p_track", track}}, at);
                const QString room = readString(started, "room_id");
                if (room.isEmpty())
                    return;
                (void)player.call("start_room", students.at(m), Json{{"p_room_id", room}}, at);
                const QDateTime handIn = at.addSecs(kSimSoloCountdownSecs + 60 * (m + 4));
                const Json answers = player.changes(room, students.at(m), 1 + m, m, -1, handIn);
                (void)player.call("finish_simulation", students.at(m), Json{{"p_room_id", room}, {"p_changes", answers}, {"p_timed_out", false}},
                                  handIn);
            });
    // This week's challenge, begun.
    demoStep(db, "desafio da semana", [&] { (void)player.call("start_weekly_challenge", uid, Json{{"p_track", "olympiad"}}, now); });
}

} // namespace

void declareSimulationDemoSeed(ApiCatalogue &catalogue)
{
    catalogue.addSeed({QStringLiteral("simulation_demo_accounts"), 1, [](Database &db, const QDateTime &) {
        db.execScript(QString::fromLatin1(kDemoSchema));
        const Json accounts = seed::json(QStringLiteral("google_accounts.json")).value("accounts", Json::array());
        if (accounts.is_array() && !accounts.empty())
            db.exec(QStringLiteral("INSERT OR IGNORE INTO simulation_demo_accounts(email) VALUES (lower(?))"),
                    {readString(accounts.front(), "email")});
    }});
}

void consumeSimulationDemo(const ApiCatalogue &catalogue, RpcCall &call)
{
    const QString uid = call.caller.userId;
    if (uid.isEmpty())
        return;
    if (call.db.exec(QStringLiteral("DELETE FROM simulation_demo_pending WHERE user_id = ?"), {uid}) > 0)
        buildSimulationDemo(catalogue, call.db, uid, call.now);
}

} // namespace kelvra::backend
