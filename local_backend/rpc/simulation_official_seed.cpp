/*
 * Fills the question bank with generated exam questions: one olympiad phase in questions and
 * question_alternatives, and two ENEM days in enem_questions. Texts, answers and ids are computed
 * from the question number n, so two runs produce the same rows. Each slot is looked up before it
 * is written, and the fixed ids with INSERT OR REPLACE let a rewritten question take the place of
 * its earlier row. The two halves share no state and may run in either order.
 */
#include "local_backend/rpc/simulation_official_seed.h"

#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/services/question_bank_seed.h"

#include <QStringList>

namespace kelvra::backend {

namespace {
// Indexed by alternative position, both for the letters stored in the JSON and for correct_letter,
// so the two agree by construction.
const char *const kLetters[5] = {"A", "B", "C", "D", "E"};
constexpr qint64 kEnemOfficialIdBase = 7'202'300'000;

// A question of the first phase: a short computation whose right value is one of five.
struct ObmepItem {
    QString statement;
    qint64 answer;
};

// The operands vary with n but stay in a small range: a runs from 3 to 13 and b from 2 to 10. For
// n = 1, a = 10, b = 7 and case 1 applies: 100 stickers plus 7 from each of 10 cousins gives 170.
// Changing a formula changes the questions a fresh seed produces, so statement and answer have to
// be edited together.
ObmepItem obmepItem(qint64 n)
{
    const qint64 a = 3 + (n * 7) % 11;
    const qint64 b = 2 + (n * 5) % 9;
    switch (n % 4) {
    case 0:
        return {QStringLiteral("Uma caixa tem %1 fileiras com %2 bombons em cada uma. Quantos bombons há na caixa?").arg(a).arg(b), a * b};
    case 1:
        return {QStringLiteral("Ana tinha %1 figurinhas e ganhou %2 de cada um de seus %3 primos. Com quantas figurinhas ela ficou?")
                    .arg(a * 10).arg(b).arg(a),
                a * 10 + a * b};
    case 2:
        return {QStringLiteral("Qual é o perímetro, em centímetros, de um retângulo de lados %1 cm e %2 cm?").arg(a).arg(b), 2 * (a + b)};
    default:
        // The statement shows 3ab because a number plus its double is three times the number,
        // which leaves ab as the whole answer.
        return {QStringLiteral("Um número somado ao seu dobro dá %1. Qual é esse número?").arg(3 * a * b), a * b};
    }
}

void seedObmep(Database &db, const QDateTime &now)
{
    // Without an olympiad of this slug there is no id to file the questions under, so this half is
    // skipped while the ENEM half still runs.
    const auto obmep = db.one(QStringLiteral("SELECT id FROM olympiads WHERE slug = 'obmep'"));
    if (!obmep)
        return;
    const QString olympiadId = readString(*obmep, "id");
    for (qint64 n = 1; n <= kObmepOfficialQuestions; ++n) {
        // A question stored without a correct alternative does not count as held, so its slot is
        // still written. The level is cast because this table receives it as text, while the
        // constant is a number.
        const bool held = db.one(QStringLiteral("SELECT id FROM questions WHERE olympiad_id = ? AND year = ? AND "
                                                "coalesce(CAST(level AS INTEGER), 0) = ? AND coalesce(stage, 0) = ? AND "
                                                "question_number = ? AND correct_alternative_id IS NOT NULL"),
                                 {olympiadId, kObmepOfficialYear, kObmepOfficialLevel, kObmepOfficialStage, n})
                              .has_value();
        if (held)
            continue;
        // The id is derived from a fixed path and n. Changing the path gives new ids, and INSERT
        // OR REPLACE then no longer meets the rows written under the old ones.
        const QString id = QuestionBankSeed::uuidFor(QStringLiteral("official/obmep-2019-n3-f1/%1").arg(n));
        const ObmepItem item = obmepItem(n);
        // The right answer's position rotates with n, and the other values are spaced evenly
        // around it in steps of 1 to 3. For n = 1 the answer 170 sits at position 1 with a step of
        // 2, giving 168, 170, 172, 174, 176.
        const int right = int(n % 5);
        QStringList alternatives;
        for (int k = 0; k < 5; ++k)
            alternatives << QString::number(item.answer + (k - right) * (1 + n % 3));
        // Has to use the same path as the ids in the insert loop below, or correct_alternative_id
        // would point at no alternative.
        const QString rightId = QuestionBankSeed::uuidFor(id + QStringLiteral("/alt/") + QString::number(right));
        db.exec(QStringLiteral("INSERT OR REPLACE INTO questions(id, olympiad_id, subject_id, year, exam_name, modality, level, stage, "
                               "custom_term, question_type, statement, difficulty, question_number, priority_rank, markdown_content, "
                               "solution, correct_alternative_id, search_text, created_at) "
                               "VALUES (?, ?, NULL, ?, ?, NULL, ?, ?, NULL, 'objective', ?, ?, ?, NULL, 0, NULL, ?, ?, ?)"),
                {id, olympiadId, kObmepOfficialYear, QStringLiteral("OBMEP 2019 — 1ª fase"), QString::number(kObmepOfficialLevel),
                 kObmepOfficialStage, item.statement, qint64(1 + n % 3), n, rightId, item.statement.toLower(), timestampText(now)});
        // Clears the alternatives of a replaced question first, since the loop below writes the
        // same five ids again.
        db.exec(QStringLiteral("DELETE FROM question_alternatives WHERE question_id = ?"), {id});
        for (int k = 0; k < 5; ++k)
            db.exec(QStringLiteral("INSERT INTO question_alternatives(id, question_id, text, image_url, order_index) VALUES (?,?,?,NULL,?)"),
                    {QuestionBankSeed::uuidFor(id + QStringLiteral("/alt/") + QString::number(k)), id, alternatives[k], qint64(k)});
    }
}

// The text of one official ENEM question, by its area.
QString enemContext(qint64 n, const QString &discipline, const QString &language)
{
    // The language is tested before the discipline because both foreign-language versions arrive
    // as "linguagens" and would otherwise get the Portuguese text.
    if (language == QLatin1String("ingles"))
        return QStringLiteral("Read the text: \"Learning a new language opens doors to other cultures (%1).\" "
                              "De acordo com o texto, aprender uma nova língua").arg(n);
    if (language == QLatin1String("espanhol"))
        return QStringLiteral("Lea el texto: \"Aprender un nuevo idioma abre puertas a otras culturas (%1).\" "
                              "Segundo o texto, aprender um novo idioma").arg(n);
    if (discipline == QLatin1String("linguagens"))
        return QStringLiteral("Questão %1. No trecho de uma crônica, o narrador descreve a rotina de uma cidade do interior. "
                              "A linguagem empregada no texto evidencia").arg(n);
    if (discipline == QLatin1String("ciencias-natureza"))
        return QStringLiteral("Questão %1. Em uma usina hidrelétrica, a água represada desce pelas turbinas e movimenta os "
                              "geradores. Nesse processo, a energia potencial gravitacional da água é convertida em").arg(n);
    if (discipline == QLatin1String("matematica"))
        return QStringLiteral("Questão %1. Uma escola organizou uma feira de ciências com %2 estandes dispostos em fileiras "
                              "iguais. O número de fileiras possível, entre as opções, é").arg(n).arg(12 + n % 24);
    // Reached by human sciences, and also by any discipline key not matched above.
    return QStringLiteral("Questão %1. Ao tratar da formação territorial brasileira, um historiador destaca o papel das "
                          "rotas comerciais. Essa análise permite compreender").arg(n);
}

// Writes one numbered question. The pair of n and language identifies it, so the first numbers of
// day one can exist twice, once per language; an empty language is stored as NULL.
void insertEnem(Database &db, qint64 n, const QString &discipline, const QString &language)
{
    const bool held = db.one(QStringLiteral("SELECT id FROM enem_questions WHERE year = ? AND exam_index = ? AND "
                                            "coalesce(language, '') = ?"),
                             {kEnemOfficialYear, n, language})
                          .has_value();
    if (held)
        return;
    // The last digit separates the versions of one number: 0 without a language, 1 for English, 2
    // for Spanish. Question 3 in Spanish becomes the base plus 32. The factor of 10 keeps
    // neighbouring numbers from overlapping.
    const qint64 id = kEnemOfficialIdBase + n * 10 + (language == QLatin1String("espanhol") ? 2 : language.isEmpty() ? 0 : 1);
    Json alternatives = Json::array();
    for (int k = 0; k < 5; ++k)
        alternatives.push_back(Json{{"letter", kLetters[k]},
                                    {"text", QStringLiteral("Alternativa %1 da questão %2.").arg(QLatin1String(kLetters[k])).arg(n)}});
    const QString context = enemContext(n, discipline, language);
    db.exec(QStringLiteral("INSERT OR REPLACE INTO enem_questions(id, year, exam_index, discipline, language, context, files, "
                           "alternatives_introduction, alternatives, correct_letter, difficulty, tags, search_text) "
                           "VALUES (?, ?, ?, ?, ?, ?, '[]', ?, ?, ?, ?, '[]', ?)"),
            {id, kEnemOfficialYear, n, discipline, language.isEmpty() ? QVariant() : QVariant(language), context,
             QStringLiteral("Assinale a alternativa correta."), toJsonText(alternatives), QLatin1String(kLetters[n % 5]),
             qint64(1 + n % 3), context.toLower()});
}

// The first day: Linguagens (1 to 45, the first five once per foreign language) and
// Ciências Humanas (46 to 90); the second: Ciências da Natureza (91 to 135) and
// Matemática (136 to 180).
void seedEnemDays(Database &db)
{
    // An earlier seed filed the first day's human sciences under a key no filter knows.
    db.exec(QStringLiteral("UPDATE enem_questions SET discipline = 'ciencias-humanas' WHERE discipline = 'humanas'"));
    // The limit 45 between the two areas is written out here and does not follow the day
    // constants, so a change to the day's length needs both looked at.
    for (qint64 n = 1; n <= kEnemDayOneQuestions; ++n) {
        if (n <= kEnemLanguageQuestions) {
            insertEnem(db, n, QStringLiteral("linguagens"), QStringLiteral("ingles"));
            insertEnem(db, n, QStringLiteral("linguagens"), QStringLiteral("espanhol"));
        } else {
            insertEnem(db, n, n <= 45 ? QStringLiteral("linguagens") : QStringLiteral("ciencias-humanas"), QString());
        }
    }
    // Numbering continues from day one instead of restarting, which the lookup by exam_index and
    // the computed id both rely on.
    for (qint64 n = kEnemDayOneQuestions + 1; n <= kEnemDayOneQuestions + kEnemDayTwoQuestions; ++n)
        insertEnem(db, n, n <= 135 ? QStringLiteral("ciencias-natureza") : QStringLiteral("matematica"), QString());
}
} // namespace

// The time is used for created_at of the olympiad questions; the ENEM rows carry no timestamp.
void seedOfficialExamQuestions(Database &db, const QDateTime &now)
{
    seedObmep(db, now);
    seedEnemDays(db);
}

} // namespace kelvra::backend
