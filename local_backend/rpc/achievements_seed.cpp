/*
 * Turns a compiled-in table of emblems into rows of the achievements table. Each entry carries its
 * own code, texts, look, trigger and tier; the XP, the sort position and the secret flag are
 * worked out from the entry while it is being written. The seeding function walks the table once,
 * in order, and upserts each entry under its code, so a second run over the same table gives the
 * same rows. No progress is measured here: the trigger type and its threshold are stored as plain
 * data.
 */
#include "local_backend/rpc/achievements_seed.h"

#include "local_backend/server/database.h"

#include <QString>
#include <QVariant>

namespace kelvra::backend {

namespace {

// One emblem as written in the table below. Entries are filled by position, so the field order
// here and the value order in every entry must change together; most fields are plain character
// pointers, and swapping two of them still compiles. The pointers refer to string literals, which
// live as long as the program, so nothing here is owned or freed.
struct SeedAchievement {
    // Bound to both the id and the code column, so it has to be unique in the table: with INSERT
    // OR REPLACE, a later entry with the same code would take the place of the earlier one.
    const char *code;
    const char *category;
    const char *name;
    const char *subtitle;    // null: none
    const char *description; // empty: a secret emblem
    const char *icon;
    const char *color;
    // Names the measure that the requirement applies to. Entries that share a trigger form a
    // ladder, such as streak_days at 3, 7, 14, 30, 100 and 365. The text is stored as it stands,
    // so a misspelt trigger raises no error here.
    const char *triggerType;
    // The unit follows from triggerType and is not stored beside the number: 1500 under
    // focus_session_seconds is 25 × 60, while 10 under rest_sessions is ten pauses. For ranking
    // positions the ladder runs downwards: 100, 10 and 1 in the national ranking carry tiers 3, 4
    // and 5.
    qint64 requirement;      // time triggers in seconds; positions are the worst that counts
    // Must stay within 1 to 5, because it indexes kSeedTierXp without a check. Slot 0 there is
    // filler, so that tier 1 lands on 25 and tier 5 on 500; a sixth tier needs its slot added
    // first. Tiers may repeat within a ladder: 7 and 14 days are both tier 2.
    int tier;
    // Separate from the name: foco_total_100h is named "Cem Horas" but has the title "Monge do
    // Foco".
    const char *title;       // null: none
};

// XP by tier: what unlocking grants, once.
constexpr int kSeedTierXp[] = {0, 25, 50, 100, 200, 500};

// The order of the entries is data too, since sort_order is derived from it. A missing subtitle or
// title is nullptr, but a secret emblem has an empty description literal, as descanso_200 and
// top1_nacional do. That emptiness alone sets the secret flag, so writing a description for such
// an entry also clears it.
constexpr SeedAchievement kSeedAchievements[] = {
    // Foco
    {"foco_sessao_25min", "focus", "Primeiro Mergulho", nullptr, "Faça uma sessão de foco de 25 minutos.", "timer", "#8B45A3", "focus_session_seconds", 1500, 1, nullptr},
    {"foco_sessao_1h", "focus", "Uma Hora Inteira", "Sem tirar os olhos do caderno", "Faça uma sessão de foco de 1 hora.", "hourglass_bottom", "#8B45A3", "focus_session_seconds", 3600, 2, nullptr},
    {"foco_sessao_2h", "focus", "Imersão Total", nullptr, "Faça uma sessão de foco de 2 horas seguidas.", "hourglass_full", "#AB68C4", "focus_session_seconds", 7200, 3, nullptr},
    {"foco_total_5h", "focus", "Cinco Horas de Foco", nullptr, "Some 5 horas de foco.", "watch_later", "#8B45A3", "focus_total_seconds", 18000, 1, nullptr},
    {"foco_total_25h", "focus", "Vinte e Cinco Horas", nullptr, "Some 25 horas de foco.", "timer_3", "#8B45A3", "focus_total_seconds", 90000, 2, nullptr},
    {"foco_total_100h", "focus", "Cem Horas", "Disciplina de atleta", "Some 100 horas de foco.", "psychology", "#D66BFF", "focus_total_seconds", 360000, 4, "Monge do Foco"},
    {"foco_total_500h", "focus", "Quinhentas Horas", nullptr, "Some 500 horas de foco.", "self_improvement", "#FF5FA2", "focus_total_seconds", 1800000, 5, "Mestre da Concentração"},
    // Descanso
    {"descanso_1", "rest", "Pausa Merecida", nullptr, "Faça sua primeira pausa.", "spa", "#29B6F6", "rest_sessions", 1, 1, nullptr},
    {"descanso_10", "rest", "Respiro Consciente", nullptr, "Faça 10 pausas.", "local_cafe", "#29B6F6", "rest_sessions", 10, 2, nullptr},
    {"descanso_50", "rest", "Equilíbrio", "Estudar também é descansar", "Faça 50 pausas.", "favorite", "#26C6DA", "rest_sessions", 50, 3, nullptr},
    {"descanso_200", "rest", "Nuvem Leve", nullptr, "", "cloud", "#4FB3F6", "rest_sessions", 200, 4, nullptr},
    // Pomodoro
    {"pomodoro_1", "pomodoro", "Primeiro Pomodoro", nullptr, "Complete um ciclo Pomodoro.", "local_pizza", "#EF5350", "pomodoro_cycles", 1, 1, nullptr},
    {"pomodoro_10", "pomodoro", "Dez Tomates", nullptr, "Complete 10 ciclos Pomodoro.", "lunch_dining", "#EF5350", "pomodoro_cycles", 10, 2, nullptr},
    {"pomodoro_50", "pomodoro", "Pomodoro em Série", nullptr, "Complete 50 ciclos Pomodoro.", "local_dining", "#FF6B35", "pomodoro_cycles", 50, 3, nullptr},
    {"pomodoro_200", "pomodoro", "Fábrica de Pomodoros", nullptr, "Complete 200 ciclos Pomodoro.", "bolt", "#F5B83D", "pomodoro_cycles", 200, 4, "Tomate de Ouro"},
    // Matéria
    {"materia_5", "tag", "Matéria Preferida", nullptr, "Estude a mesma matéria em 5 sessões.", "label", "#4CAF50", "tag_max_repeat", 5, 1, nullptr},
    {"materia_20", "tag", "Especialista", nullptr, "Estude a mesma matéria em 20 sessões.", "school", "#4CAF50", "tag_max_repeat", 20, 2, nullptr},
    {"materia_60", "tag", "Doutor no Assunto", nullptr, "Estude a mesma matéria em 60 sessões.", "library_books", "#4DD0A1", "tag_max_repeat", 60, 3, nullptr},
    {"materia_150", "tag", "Enciclopédia Viva", nullptr, "Estude a mesma matéria em 150 sessões.", "menu_book", "#A8D84A", "tag_max_repeat", 150, 4, "Enciclopédia"},
    // Sequência
    {"sequencia_3", "streak", "Três Dias Seguidos", nullptr, "Estude 3 dias seguidos.", "whatshot", "#FF6B35", "streak_days", 3, 1, nullptr},
    {"sequencia_7", "streak", "Semana Completa", nullptr, "Estude 7 dias seguidos.", "local_fire_department", "#FF6B35", "streak_days", 7, 2, nullptr},
    {"sequencia_14", "streak", "Duas Semanas", nullptr, "Estude 14 dias seguidos.", "local_fire_department", "#FFA726", "streak_days", 14, 2, nullptr},
    {"sequencia_30", "streak", "Mês de Fogo", "Trinta dias sem falhar", "Estude 30 dias seguidos.", "calendar_month", "#FF6B35", "streak_days", 30, 3, "Constante"},
    {"sequencia_100", "streak", "Cem Dias", nullptr, "Estude 100 dias seguidos.", "whatshot", "#F5B83D", "streak_days", 100, 4, nullptr},
    {"sequencia_365", "streak", "Um Ano Inteiro", nullptr, "Estude 365 dias seguidos.", "rocket_launch", "#FF5FA2", "streak_days", 365, 5, "Imparável"},
    // Nível
    {"nivel_2", "level", "Primeiros Passos", nullptr, "Alcance o nível 2.", "trending_up", "#ECC855", "level_reached", 2, 1, nullptr},
    {"nivel_5", "level", "Estudante Dedicado", nullptr, "Alcance o nível 5.", "star", "#ECC855", "level_reached", 5, 1, nullptr},
    {"nivel_10", "level", "Mente Afiada", nullptr, "Alcance o nível 10.", "stars", "#ECC855", "level_reached", 10, 2, nullptr},
    {"nivel_20", "level", "Rumo ao Pódio", nullptr, "Alcance o nível 20.", "workspace_premium", "#F5B83D", "level_reached", 20, 3, nullptr},
    {"nivel_30", "level", "Brilho de Diamante", nullptr, "Alcance o nível 30.", "diamond", "#4FC3E0", "level_reached", 30, 4, nullptr},
    {"nivel_40", "level", "Lenda do Estudo", nullptr, "Alcance o nível 40.", "military_tech", "#F5B83D", "level_reached", 40, 4, "Lenda"},
    {"nivel_50", "level", "Mestre Supremo", nullptr, "Alcance o nível 50.", "crown", "#FF5FA2", "level_reached", 50, 5, "Mestre"},
    // Questões
    {"primeira_questao", "questions", "Primeira Questão", nullptr, "Responda sua primeira questão.", "quiz", "#AB68C4", "total_questions", 1, 1, nullptr},
    {"dez_questoes", "questions", "Ritmo de Estudo", nullptr, "Responda 10 questões.", "help_center", "#AB68C4", "total_questions", 10, 1, nullptr},
    {"cem_questoes", "questions", "Maratonista", nullptr, "Responda 100 questões.", "question_answer", "#AB68C4", "total_questions", 100, 2, nullptr},
    {"quinhentas_questoes", "questions", "Quinhentas Questões", nullptr, "Responda 500 questões.", "local_library", "#7C83FF", "total_questions", 500, 3, nullptr},
    {"mil_questoes", "questions", "Mil Questões", "Cada uma conta", "Responda 1.000 questões.", "auto_stories", "#D66BFF", "total_questions", 1000, 4, "Incansável"},
    {"cinco_mil_questoes", "questions", "Biblioteca Ambulante", nullptr, "", "library_books", "#FF5FA2", "total_questions", 5000, 5, nullptr},
    // Precisão
    {"primeiro_acerto", "precision", "Primeiro Acerto", nullptr, "Acerte sua primeira questão.", "check_circle", "#26A69A", "correct_answers_total", 1, 1, nullptr},
    {"dez_acertos", "precision", "Mira Certeira", nullptr, "Acerte 10 questões diferentes.", "gps_fixed", "#26A69A", "correct_answers_total", 10, 1, nullptr},
    {"cinquenta_acertos", "precision", "Olho de Águia", nullptr, "Acerte 50 questões diferentes.", "target", "#26A69A", "correct_answers_total", 50, 2, nullptr},
    {"duzentos_acertos", "precision", "Precisão Cirúrgica", nullptr, "Acerte 200 questões diferentes.", "verified", "#4DD0A1", "correct_answers_total", 200, 3, nullptr},
    {"mil_acertos", "precision", "Mil Acertos", nullptr, "Acerte 1.000 questões diferentes.", "diamond", "#F5B83D", "correct_answers_total", 1000, 4, "Certeiro"},
    {"acertos_2500", "precision", "Infalível", nullptr, "", "auto_awesome", "#FF5FA2", "correct_answers_total", 2500, 5, nullptr},
    // Simulados
    {"simulado_1", "simulation", "Primeiro Simulado", nullptr, "Conclua um simulado.", "assignment", "#FFA726", "simulations_completed", 1, 1, nullptr},
    {"simulado_5", "simulation", "Treino de Prova", nullptr, "Conclua 5 simulados.", "flag", "#FFA726", "simulations_completed", 5, 2, nullptr},
    {"simulado_20", "simulation", "Rotina de Provas", nullptr, "Conclua 20 simulados.", "bar_chart", "#FF6B35", "simulations_completed", 20, 3, nullptr},
    {"simulado_50", "simulation", "Veterano de Provas", "Prova não assusta mais", "Conclua 50 simulados.", "emoji_events", "#F5B83D", "simulations_completed", 50, 4, "Veterano de Provas"},
    // Ranking
    {"top100_nacional", "ranking", "Entre os 100", nullptr, "Fique entre os 100 primeiros do ranking nacional.", "leaderboard", "#ECC855", "ranking_nacional_position", 100, 3, nullptr},
    {"top10_nacional", "ranking", "Top 10 do Brasil", nullptr, "Fique entre os 10 primeiros do ranking nacional.", "military_tech", "#F5B83D", "ranking_nacional_position", 10, 4, "Elite Nacional"},
    {"top1_nacional", "ranking", "Número Um", nullptr, "", "crown", "#FF5FA2", "ranking_nacional_position", 1, 5, "Número Um"},
    {"top10_estadual", "ranking", "Destaque do Estado", nullptr, "Fique entre os 10 primeiros do seu estado.", "leaderboard", "#ECC855", "ranking_estadual_position", 10, 3, nullptr},
    {"top1_estadual", "ranking", "Orgulho do Estado", nullptr, "Seja o primeiro do seu estado.", "workspace_premium", "#F5B83D", "ranking_estadual_position", 1, 4, nullptr},
    {"top3_semanal_foco", "ranking", "Pódio do Foco", nullptr, "Termine uma semana entre os 3 com mais foco.", "timer", "#ECC855", "weekly_timer_position", 3, 3, nullptr},
    // Ciclo
    {"ciclo_topico_1", "cycle", "Primeiro Tópico", nullptr, "Conclua um tópico do ciclo de estudos.", "target", "#8B45A3", "study_cycle_topics_completed", 1, 1, nullptr},
    {"ciclo_topicos_20", "cycle", "Trilha Firme", nullptr, "Conclua 20 tópicos do ciclo de estudos.", "route", "#8B45A3", "study_cycle_topics_completed", 20, 2, nullptr},
    {"ciclo_semana_1", "cycle", "Semana no Ciclo", nullptr, "Complete uma semana do ciclo de estudos.", "repeat", "#7C83FF", "study_cycle_weeks_completed", 1, 2, nullptr},
    {"ciclo_semanas_8", "cycle", "Estrategista", nullptr, "Complete 8 semanas do ciclo de estudos.", "grid_view", "#D66BFF", "study_cycle_weeks_completed", 8, 4, "Estrategista"},
    {"ciclo_horas_10", "cycle", "Dez Horas no Ciclo", nullptr, "Some 10 horas de foco ligadas ao ciclo.", "rocket_launch", "#8B45A3", "study_cycle_linked_seconds", 36000, 2, nullptr},
    {"ciclo_horas_100", "cycle", "Cem Horas no Ciclo", nullptr, "Some 100 horas de foco ligadas ao ciclo.", "bolt", "#FF5FA2", "study_cycle_linked_seconds", 360000, 5, nullptr},
};

// Keeps "no text" apart from "empty text": a null pointer becomes an invalid QVariant, which
// stands for SQL NULL, while any literal, even an empty one, becomes a string. Subtitle and title
// go through here because they are the two fields that may be null.
QVariant optionalText(const char *text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

} // namespace

// Only inserts or replaces, so the row of an entry that was taken out of the table stays in the
// database. REPLACE drops the conflicting row and inserts a whole new one instead of updating it
// in place; a column added to achievements but not listed in the statement would therefore fall
// back to its default on each run.
void seedAchievementCatalogue(Database &db)
{
    int order = 0;
    for (const SeedAchievement &a : kSeedAchievements) {
        // Codes, categories, icons, colours and triggers are plain ASCII, for which Latin-1 is
        // enough. The Portuguese texts need fromUtf8: read as Latin-1, the two bytes of "ã" would
        // become two characters and "Imersão" would turn into "ImersÃ£o".
        const QString code = QString::fromLatin1(a.code);
        // Kept in a variable because it is used twice: as the stored text and, through isEmpty(),
        // as the value of is_secret.
        const QString description = QString::fromUtf8(a.description);
        // Raised before use, so the first entry gets 10, the seventh and last focus emblem 70 and
        // the first rest emblem 80. An entry added in the middle pushes each later one up by 10,
        // and the same run rewrites them all.
        order += 10;
        // The fifteen values match the placeholders by position, in the order of the column list
        // and not of the struct: subtitle and description come before category here. As an example
        // of the derived values, nivel_30 is tier 4 and so gets an xp_reward of 200.
        db.exec(QStringLiteral("INSERT OR REPLACE INTO achievements (id, code, name, subtitle, description, category, icon, "
                               "icon_color_hex, trigger_type, threshold, xp_reward, sort_order, tier, title, is_secret) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {code, code, QString::fromUtf8(a.name), optionalText(a.subtitle), description, QString::fromLatin1(a.category),
                 QString::fromLatin1(a.icon), QString::fromLatin1(a.color), QString::fromLatin1(a.triggerType), a.requirement,
                 kSeedTierXp[a.tier], order, a.tier, optionalText(a.title), description.isEmpty()});
    }
}

} // namespace kelvra::backend
