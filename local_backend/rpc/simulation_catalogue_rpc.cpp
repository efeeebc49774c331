// The question catalogues the simulation form reads before a room is created: per
// olympiad, the years, levels and stages its questions have and the count of each
// combination; for ENEM, the areas and years with the count of each pair; the number of
// questions of every olympiad; and the count for one olympiad filter. Counted from the
// bank tables, only over questions a simulation can use (an olympiad question needs its
// right alternative), with the filters the room's question picking applies.
//
// The official past exams a simulation can reproduce whole are listed here too, each with
// the numbers of its questions; an exam is complete when the bank holds every one of
// them, and only a complete one makes a room.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/simulation_official_seed.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/api_catalogue.h"

#include <functional>
#include <map>

namespace kelvra::backend {

namespace {

// The olympiad questions a room may pick. The bank keeps the level as text; a level
// that is not a number reads 0, "no level", as the client's catalogue expects.
const char kCatalogueOlympiadPool[] = "FROM questions WHERE olympiad_id = ? AND correct_alternative_id IS NOT NULL";
const char kCatalogueLevel[] = "coalesce(CAST(level AS INTEGER), 0)";

Json catalogueValues(Database &db, const QString &column, const QString &olympiadId, const char *order)
{
    Json out = Json::array();
    for (const Json &r : db.rows(QStringLiteral("SELECT DISTINCT %1 AS v %2 ORDER BY v %3")
                                     .arg(column, QLatin1String(kCatalogueOlympiadPool), QLatin1String(order)),
                                 {olympiadId}))
        out.push_back(readInt(r, "v"));
    return out;
}

Json catalogueOlympiadConfigs(RpcCall &call)
{
    (void)call.requireUser();
    const QString olympiadId = readString(call.params, "p_olympiad_id");
    const QString level = QLatin1String(kCatalogueLevel);
    const QString stage = QStringLiteral("coalesce(stage, 0)");
    Json combos = Json::array();
    qint64 total = 0;
    for (const Json &r : call.db.rows(QStringLiteral("SELECT year, %1 AS level, %2 AS stage, count(*) AS n %3 "
                                                     "GROUP BY year, %1, %2 ORDER BY year DESC, level, stage")
                                          .arg(level, stage, QLatin1String(kCatalogueOlympiadPool)),
                                      {olympiadId})) {
        combos.push_back(Json{{"year", readInt(r, "year")}, {"level", readInt(r, "level")}, {"stage", readInt(r, "stage")},
                              {"count", readInt(r, "n")}});
        total += readInt(r, "n");
    }
    return Json{{"olympiad_id", olympiadId},
                {"total_questions", total},
                {"years", catalogueValues(call.db, QStringLiteral("year"), olympiadId, "DESC")},
                {"levels", catalogueValues(call.db, level, olympiadId, "ASC")},
                {"stages", catalogueValues(call.db, stage, olympiadId, "ASC")},
                {"combos", combos}};
}

// The ENEM catalogue counts what a room can pick whatever foreign language it asks for:
// a room takes the questions of no language and those of its own language only, so in
// each area and year the foreign-language questions count once, as many as the language
// with fewer of them holds (the catalogue has no language key of its own).
Json catalogueEnemConfigs(RpcCall &call)
{
    (void)call.requireUser();
    std::map<QString, qint64> byDiscipline;
    std::map<qint64, qint64, std::greater<>> byYear;
    Json combos = Json::array();
    qint64 total = 0;
    for (const Json &r : call.db.rows(QStringLiteral(
             "SELECT discipline, year, sum(language IS NULL) + "
             "min(sum(coalesce(language, '') = 'ingles'), sum(coalesce(language, '') = 'espanhol')) AS n "
             "FROM enem_questions GROUP BY discipline, year ORDER BY year DESC, discipline"))) {
        const qint64 n = readInt(r, "n");
        if (n <= 0)
            continue;
        combos.push_back(Json{{"discipline", readString(r, "discipline")}, {"year", readInt(r, "year")}, {"count", n}});
        byDiscipline[readString(r, "discipline")] += n;
        byYear[readInt(r, "year")] += n;
        total += n;
    }
    Json disciplines = Json::array();
    for (const auto &[discipline, n] : byDiscipline)
        disciplines.push_back(Json{{"discipline", discipline}, {"count", n}});
    Json years = Json::array();
    for (const auto &[year, n] : byYear)
        years.push_back(Json{{"year", year}, {"count", n}});
    return Json{{"total", total}, {"disciplines", disciplines}, {"years", years}, {"combos", combos}};
}

Json catalogueOlympiadCounts(RpcCall &call)
{
    (void)call.requireUser();
    Json out = Json::object();
    for (const Json &r : call.db.rows(QStringLiteral("SELECT olympiad_id, count(*) AS n FROM questions WHERE "
                                                     "correct_alternative_id IS NOT NULL GROUP BY olympiad_id")))
        out[readString(r, "olympiad_id").toStdString()] = readInt(r, "n");
    return out;
}

// The count for one filter: level and stage 0 (or absent) mean any, no year means any.
Json catalogueCountAvailable(RpcCall &call)
{
    (void)call.requireUser();
    QString sql = QStringLiteral("SELECT count(*) ") + QLatin1String(kCatalogueOlympiadPool);
    SqlArgs args{readString(call.params, "p_olympiad_id")};
    if (const qint64 level = readInt(call.params, "p_level"); level > 0) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(kCatalogueLevel));
        args.push_back(level);
    }
    if (const qint64 stage = readInt(call.params, "p_stage"); stage > 0) {
        sql += QStringLiteral(" AND stage = ?");
        args.push_back(stage);
    }
    if (const auto year = optInt(call.params, "p_year")) {
        sql += QStringLiteral(" AND year = ?");
        args.push_back(*year);
    }
    return call.db.scalar(sql, args).toLongLong();
}


// ---- official exams -------------------------------------------------------------------

// An ENEM day's exam, should one be listed: the first five of the first day come once per
// foreign language.
constexpr qint64 kOfficialEnemLanguageQuestions = 5;

Json officialExamEntry(const Json &row)
{
    const Json numbers = parseJson(readString(row, "question_numbers")).value_or(Json::array());
    return Json{{"year", readInt(row, "year")},
                {"level", readInt(row, "level")},
                {"stage", readInt(row, "stage")},
                {"day", row.value("day", Json())},
                {"question_count", qint64(numbers.size())},
                {"duration_seconds", readInt(row, "duration_seconds")},
                {"official_time", readInt(row, "official_time") != 0}};
}

// Every exam of one source (and olympiad), complete or not: a room asked for one the bank
// cannot hold whole is refused with its own code.
Json catalogueOfficialExams(RpcCall &call)
{
    (void)call.requireUser();
    const QString type = readString(call.params, "p_type");
    QString sql = QStringLiteral("SELECT * FROM simulation_official_exams WHERE simulation_type = ?");
    SqlArgs args{type};
    if (const auto olympiadId = optString(call.params, "p_olympiad_id"); olympiadId && type == QLatin1String("olympiad")) {
        sql += QStringLiteral(" AND olympiad_id = ?");
        args.push_back(*olympiadId);
    }
    sql += QStringLiteral(" ORDER BY year DESC, level, stage, day");
    Json exams = Json::array();
    for (const Json &row : call.db.rows(sql, args))
        exams.push_back(officialExamEntry(row));
    return Json{{"success", true}, {"exams", exams}};
}

void insertOfficialExam(Database &db, const QString &id, const QString &type, const QVariant &olympiadId, qint64 year,
                        qint64 level, qint64 stage, const QVariant &day, qint64 first, qint64 last, qint64 seconds)
{
    Json numbers = Json::array();
    for (qint64 n = first; n <= last; ++n)
        numbers.push_back(n);
    db.exec(QStringLiteral("INSERT OR REPLACE INTO simulation_official_exams(id, simulation_type, olympiad_id, year, level, stage, "
                           "day, question_numbers, duration_seconds, official_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {id, type, olympiadId, year, level, stage, day, toJsonText(numbers), seconds});
}

void seedOfficialExams(Database &db, const QDateTime &)
{
    // Earlier seeds listed exams as real past ones (OBMEP 2019, ENEM 2023) over filler
    // questions; the bank holds no real exam, only the model below.
    db.exec(QStringLiteral("DELETE FROM simulation_official_exams WHERE id IN ('obmep-2017-n3-f3', 'obmep-2019-n3-f1', "
                           "'enem-2023-d1', 'enem-2023-d2')"));
    if (const auto obmep = db.one(QStringLiteral("SELECT id FROM olympiads WHERE slug = 'obmep'")))
        insertOfficialExam(db, QString::fromLatin1(kObmepModelExamId), QStringLiteral("olympiad"), readString(*obmep, "id"),
                           kObmepModelYear, kObmepModelLevel, kObmepModelStage, QVariant(), 1, kObmepModelQuestions,
                           kObmepModelSeconds);
    for (const EnemModelDay &model : kEnemModelDays)
        insertOfficialExam(db, QString::fromLatin1(model.id), QStringLiteral("enem"), QVariant(), kEnemModelYear, 0, 0, model.day,
                           model.first, model.last, model.seconds);
}

// Test control: an exam listed as the body gives it ({"id", "simulation_type", "year",
// "level"?, "stage"?, "day"?, "olympiad_id"?, "first", "last", "duration_seconds"}); its
// questions are looked up only when a room takes it.
Json listOfficialExamForTests(Database &db, const Json &body, const QDateTime &)
{
    const auto olympiad = optString(body, "olympiad_id");
    const auto day = optInt(body, "day");
    insertOfficialExam(db, readString(body, "id"), readString(body, "simulation_type"), olympiad ? QVariant(*olympiad) : QVariant(),
                       readInt(body, "year"), readInt(body, "level"), readInt(body, "stage"), day ? QVariant(*day) : QVariant(),
                       readInt(body, "first", 1), readInt(body, "last"), readInt(body, "duration_seconds"));
    return Json{{"ok", true}};
}

} // namespace

std::vector<Json> simOfficialExamQuestions(Database &db, const Json &config)
{
    const Json exam = readObject(config, "exam");
    const bool enem = readString(config, "simulation_type") == QLatin1String("enem");
    std::optional<Json> row;
    if (enem) {
        if (const auto day = optInt(exam, "day"))
            row = db.one(QStringLiteral("SELECT * FROM simulation_official_exams WHERE simulation_type = 'enem' AND year = ? AND day = ?"),
                         {readInt(exam, "year"), *day});
    } else {
        row = db.one(QStringLiteral("SELECT * FROM simulation_official_exams WHERE simulation_type = 'olympiad' AND olympiad_id = ? "
                                    "AND year = ? AND level = ? AND stage = ?"),
                     {readString(config, "olympiad_id"), readInt(exam, "year"), readInt(exam, "level"), readInt(exam, "stage")});
    }
    if (!row)
        throw SimRefusal("exam_not_found");
    const QString language = readString(exam, "language", readString(config, "language", QStringLiteral("ingles")));
    // A model day takes the questions filed under its id; an exam with none filed under it
    // (one a test lists) takes the bank's questions outside every model.
    QString model;
    if (enem && db.scalar(QStringLiteral("SELECT count(*) FROM enem_questions WHERE model_exam = ?"), {readString(*row, "id")}).toLongLong() > 0)
        model = readString(*row, "id");
    std::vector<Json> out;
    for (const Json &number : parseJson(readString(*row, "question_numbers")).value_or(Json::array())) {
        const qint64 n = number.is_number_integer() ? number.get<qint64>() : 0;
        std::optional<Json> question;
        if (enem) {
            // A foreign-language question in the chosen language; the others in none.
            const bool languageQuestion = readInt(*row, "day") == 1 && n <= kOfficialEnemLanguageQuestions;
            question = db.one(QStringLiteral("SELECT id, year, discipline, language, context, files, alternatives_introduction, alternatives, "
                                             "correct_letter, difficulty FROM enem_questions WHERE year = ? AND exam_index = ? AND "
                                             "(CASE WHEN ? = 0 THEN language IS NULL ELSE language = ? END) AND "
                                             "coalesce(model_exam, '') = ? ORDER BY id LIMIT 1"),
                              {readInt(*row, "year"), n, languageQuestion ? 1 : 0, language, model});
        } else {
            question = db.one(QStringLiteral("SELECT id, year, level, stage, question_type, statement, difficulty, olympiad_id, "
                                             "correct_alternative_id FROM questions WHERE olympiad_id = ? AND year = ? AND "
                                             "%1 = ? AND coalesce(stage, 0) = ? AND question_number = ? AND correct_alternative_id "
                                             "IS NOT NULL ORDER BY id LIMIT 1")
                                  .arg(QLatin1String(kCatalogueLevel)),
                              {readString(*row, "olympiad_id"), readInt(*row, "year"), readInt(*row, "level"), readInt(*row, "stage"), n});
        }
        if (!question)
            throw SimRefusal("exam_incomplete");
        out.push_back(std::move(*question));
    }
    if (out.empty())
        throw SimRefusal("exam_incomplete");
    return out;
}

void registerSimulationCatalogueRpc(ApiCatalogue &catalogue)
{
    catalogue.addProcedure(QStringLiteral("get_olympiad_question_configs"), {{QStringLiteral("p_olympiad_id")}},
                           catalogueOlympiadConfigs);
    catalogue.addProcedure(QStringLiteral("get_enem_question_configs"), {}, catalogueEnemConfigs);
    catalogue.addProcedure(QStringLiteral("get_olympiad_question_counts"), {}, catalogueOlympiadCounts);
    catalogue.addProcedure(QStringLiteral("count_available_questions"),
                           {{QStringLiteral("p_olympiad_id")}, {QStringLiteral("p_level"), false}, {QStringLiteral("p_year"), false},
                            {QStringLiteral("p_stage"), false}},
                           catalogueCountAvailable);

    TableSpec exams;
    exams.name = QStringLiteral("simulation_official_exams");
    exams.columns = {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("simulation_type")).notNull(),
                     col::text(QStringLiteral("olympiad_id")), col::integer(QStringLiteral("year")).notNull(),
                     col::integer(QStringLiteral("level")).notNull().byDefault(0),
                     col::integer(QStringLiteral("stage")).notNull().byDefault(0), col::integer(QStringLiteral("day")),
                     col::json(QStringLiteral("question_numbers")).notNull(),
                     col::integer(QStringLiteral("duration_seconds")).notNull(),
                     col::boolean(QStringLiteral("official_time")).notNull().byDefault(false)};
    exams.primaryKey = {QStringLiteral("id")};
    exams.policy = TablePolicy::closed();
    catalogue.addTable(exams);
    catalogue.addSeed({QStringLiteral("simulation_official_exams"), 5, seedOfficialExams});
    catalogue.addTestControl(QStringLiteral("official_exam"), listOfficialExamForTests);
    catalogue.addProcedure(QStringLiteral("get_official_exams"),
                           {{QStringLiteral("p_type")}, {QStringLiteral("p_olympiad_id"), false}}, catalogueOfficialExams);
}

} // namespace kelvra::backend
