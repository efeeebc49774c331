// Achievements: the catalogue and each student's progress, read as one list, the check
// that unlocks the achievements a reached level earns, and the answer checks (streak,
// questions answered, right answers), each unlock reported once.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

namespace {

constexpr char kAchievementColumns[] =
    "a.id, a.code, a.name, a.description, a.category, a.trigger_type, a.threshold, a.xp_reward, a.sort_order";

struct LevelAchievement {
    const char *code;
    const char *name;
    const char *description;
    int level;
};

constexpr LevelAchievement kLevelAchievements[] = {
    {"nivel_2", "Primeiros Passos", "Alcance o nível 2.", 2},
    {"nivel_5", "Estudante Dedicado", "Alcance o nível 5.", 5},
    {"nivel_10", "Mente Afiada", "Alcance o nível 10.", 10},
    {"nivel_20", "Rumo ao Pódio", "Alcance o nível 20.", 20},
    {"nivel_40", "Lenda do Estudo", "Alcance o nível 40.", 40},
};

// What an answer can unlock: thresholds on the streak, on the questions answered and on
// the questions answered right.
struct AnswerAchievement {
    const char *code;
    const char *name;
    const char *description;
    const char *category;
    const char *triggerType;
    int threshold;
};

constexpr AnswerAchievement kAnswerAchievements[] = {
    {"primeira_questao", "Primeira Questão", "Responda sua primeira questão.", "questoes", "total_questions", 1},
    {"dez_questoes", "Ritmo de Estudo", "Responda 10 questões.", "questoes", "total_questions", 10},
    {"cem_questoes", "Maratonista", "Responda 100 questões.", "questoes", "total_questions", 100},
    {"primeiro_acerto", "Primeiro Acerto", "Acerte sua primeira questão.", "acertos", "correct_answers_total", 1},
    {"dez_acertos", "Mira Certeira", "Acerte 10 questões diferentes.", "acertos", "correct_answers_total", 10},
    {"sequencia_3", "Três Dias Seguidos", "Estude 3 dias seguidos.", "sequencia", "streak_days", 3},
    {"sequencia_7", "Semana Completa", "Estude 7 dias seguidos.", "sequencia", "streak_days", 7},
};

void seedAnswerAchievements(Database &db)
{
    int order = 10;
    for (const AnswerAchievement &a : kAnswerAchievements) {
        const QString code = QString::fromLatin1(a.code);
        db.exec(QStringLiteral("INSERT OR REPLACE INTO achievements (id, code, name, description, category, trigger_type, "
                               "threshold, xp_reward, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                {code, code, QString::fromUtf8(a.name), QString::fromUtf8(a.description), QString::fromLatin1(a.category),
                 QString::fromLatin1(a.triggerType), a.threshold, order++});
    }
}

void seedLevelAchievements(Database &db)
{
    int order = 100;
    for (const LevelAchievement &a : kLevelAchievements) {
        const QString code = QString::fromLatin1(a.code);
        db.exec(QStringLiteral("INSERT OR REPLACE INTO achievements (id, code, name, description, category, trigger_type, "
                               "threshold, xp_reward, sort_order) VALUES (?, ?, ?, ?, 'nivel', 'level_reached', ?, 0, ?)"),
                {code, code, QString::fromUtf8(a.name), QString::fromUtf8(a.description), a.level, order++});
    }
}

// Unlocks every achievement of the trigger type whose threshold the value reaches and
// the user has not unlocked yet; answers those rows, in catalogue order.
Json unlockReached(RpcCall &call, const QString &uid, const QString &triggerType, qint64 value)
{
    Json fresh = call.db.rows(
        QStringLiteral("SELECT %1 FROM achievements a WHERE a.trigger_type = ? AND a.threshold <= ? "
                       "AND NOT EXISTS (SELECT 1 FROM user_achievements u WHERE u.achievement_id = a.id AND u.user_id = ? "
                       "AND u.unlocked_at IS NOT NULL) ORDER BY a.sort_order, a.code")
            .arg(QLatin1String(kAchievementColumns)),
        {triggerType, value, uid});
    const QString stamp = timestampText(call.now);
    for (Json &row : fresh) {
        const QString id = readString(row, "id");
        const qint64 threshold = readInt(row, "threshold");
        call.db.exec(QStringLiteral("INSERT INTO user_achievements (user_id, achievement_id, progress, unlocked_at, "
                                    "notification_shown) VALUES (?, ?, ?, ?, 0) ON CONFLICT (user_id, achievement_id) "
                                    "DO UPDATE SET progress = excluded.progress, unlocked_at = excluded.unlocked_at"),
                     {uid, id, threshold, stamp});
        row["progress"] = threshold;
        row["unlocked_at"] = stamp.toStdString();
        row["is_unlocked"] = true;
        row["notification_shown"] = false;
    }
    return fresh;
}

// The answer checks count from this backend's own records, never from the values the
// client sends (it sends 1 right answer after every answer, right or wrong): the streak
// row, the profile's total, and the distinct questions of either bank answered right.
qint64 answerCounter(RpcCall &call, const QString &uid, const std::string &type)
{
    if (type == "streak_days")
        return call.db.scalar(QStringLiteral("SELECT coalesce(max(current_streak), 0) FROM user_streaks WHERE user_id = ?"), {uid})
            .toLongLong();
    if (type == "total_questions")
        return call.db.scalar(QStringLiteral("SELECT coalesce(max(total_questions_answered), 0) FROM user_profiles WHERE user_id = ?"),
                              {uid})
            .toLongLong();
    return call.db.scalar(QStringLiteral("SELECT (SELECT count(DISTINCT question_id) FROM question_attempts WHERE user_id = ? AND is_correct = 1) "
                                         "+ (SELECT count(DISTINCT question_id) FROM enem_attempts WHERE user_id = ? AND is_correct = 1)"),
                          {uid, uid})
        .toLongLong();
}

Json triggerAchievementChecks(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Json &checks = call.params["p_checks"];
    if (!checks.is_array())
        throw RpcError(QStringLiteral("invalid_checks"));
    Json unlocked = Json::array();
    for (const Json &check : checks) {
        if (!check.is_object() || !check.value("trigger_type", Json()).is_string() || !check.value("value", Json()).is_number_integer())
            throw RpcError(QStringLiteral("invalid_checks"));
        const std::string type = check.at("trigger_type").get<std::string>();
        if (type != "streak_days" && type != "total_questions" && type != "correct_answers_total")
            continue;
        for (const Json &row : unlockReached(call, uid, QString::fromStdString(type), answerCounter(call, uid, type)))
            unlocked.push_back(row);
    }
    return unlocked;
}

// Unlocks what a reached level earns and answers the newly unlocked achievements; other
// trigger types belong to their features and answer nothing new here.
Json triggerAchievementCheck(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Json &type = call.params["p_trigger_type"];
    const Json &value = call.params["p_value"];
    if (!type.is_string() || !value.is_number_integer())
        throw RpcError(QStringLiteral("invalid_trigger"));
    if (type.get<std::string>() != "level_reached")
        return Json::array();
    return unlockReached(call, uid, QStringLiteral("level_reached"), value.get<qint64>());
}

} // namespace

void registerAchievementsRpc(ApiCatalogue &catalogue)
{
    TableSpec achievements;
    achievements.name = QStringLiteral("achievements");
    achievements.columns = {
        col::text(QStringLiteral("id")).notNull(),
        col::text(QStringLiteral("code")).notNull(),
        col::text(QStringLiteral("name")).notNull(),
        col::text(QStringLiteral("description")).notNull().byDefault(""),
        col::text(QStringLiteral("category")).notNull().byDefault(""),
        col::text(QStringLiteral("trigger_type")).notNull().byDefault(""),
        col::integer(QStringLiteral("threshold")).notNull().byDefault(1),
        col::integer(QStringLiteral("xp_reward")).notNull().byDefault(0),
        col::integer(QStringLiteral("sort_order")).notNull().byDefault(0),
    };
    achievements.primaryKey = {QStringLiteral("id")};
    achievements.uniqueKeys = {{QStringLiteral("code")}};
    achievements.policy = TablePolicy::publicRead();
    catalogue.addTable(achievements);

    TableSpec progress;
    progress.name = QStringLiteral("user_achievements");
    progress.columns = {
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("achievement_id")).notNull(),
        col::integer(QStringLiteral("progress")).notNull().byDefault(0),
        col::timestamp(QStringLiteral("unlocked_at")),
        col::boolean(QStringLiteral("notification_shown")).notNull().byDefault(false),
    };
    progress.primaryKey = {QStringLiteral("user_id"), QStringLiteral("achievement_id")};
    progress.policy = TablePolicy::ownReadOnly();
    catalogue.addTable(progress);

    catalogue.addProcedure(QStringLiteral("get_achievements_with_progress"), {}, [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        Json rows = call.db.rows(
            QStringLiteral("SELECT a.id, a.code, a.name, a.description, a.category, a.trigger_type, a.threshold, a.xp_reward, "
                           "a.sort_order, coalesce(u.progress, 0) AS progress, u.unlocked_at, "
                           "u.unlocked_at IS NOT NULL AS is_unlocked, coalesce(u.notification_shown, 0) AS notification_shown "
                           "FROM achievements a LEFT JOIN user_achievements u ON u.achievement_id = a.id AND u.user_id = ? "
                           "ORDER BY a.sort_order, a.code"),
            {uid});
        for (Json &row : rows) {
            row["is_unlocked"] = readInt(row, "is_unlocked") != 0;
            row["notification_shown"] = readInt(row, "notification_shown") != 0;
        }
        return rows;
    });

    catalogue.addSeed({QStringLiteral("level_achievements"), 1, [](Database &db, const QDateTime &) { seedLevelAchievements(db); }});
    catalogue.addSeed({QStringLiteral("answer_achievements"), 1, [](Database &db, const QDateTime &) { seedAnswerAchievements(db); }});
    catalogue.addProcedure(QStringLiteral("trigger_achievement_checks"), {{QStringLiteral("p_checks")}}, triggerAchievementChecks);
    catalogue.addProcedure(QStringLiteral("trigger_achievement_check"),
                           {{QStringLiteral("p_trigger_type")}, {QStringLiteral("p_value")}}, triggerAchievementCheck);
}

} // namespace kelvra::backend
