// The question catalogues the simulation form reads before a room is created: per
// olympiad, the years, levels and stages its questions have and the count of each
// combination; for ENEM, the areas and years with the count of each pair; the number of
// questions of every olympiad; and the count for one olympiad filter. Counted from the
// bank tables, only over questions a simulation can use (an olympiad question needs its
// right alternative), with the filters the room's question picking applies.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"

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

Json catalogueEnemConfigs(RpcCall &call)
{
    (void)call.requireUser();
    Json disciplines = Json::array();
    for (const Json &r : call.db.rows(QStringLiteral("SELECT discipline, count(*) AS n FROM enem_questions GROUP BY discipline "
                                                     "ORDER BY discipline")))
        disciplines.push_back(Json{{"discipline", readString(r, "discipline")}, {"count", readInt(r, "n")}});
    Json years = Json::array();
    for (const Json &r : call.db.rows(QStringLiteral("SELECT year, count(*) AS n FROM enem_questions GROUP BY year ORDER BY year DESC")))
        years.push_back(Json{{"year", readInt(r, "year")}, {"count", readInt(r, "n")}});
    Json combos = Json::array();
    qint64 total = 0;
    for (const Json &r : call.db.rows(QStringLiteral("SELECT discipline, year, count(*) AS n FROM enem_questions "
                                                     "GROUP BY discipline, year ORDER BY year DESC, discipline"))) {
        combos.push_back(Json{{"discipline", readString(r, "discipline")}, {"year", readInt(r, "year")}, {"count", readInt(r, "n")}});
        total += readInt(r, "n");
    }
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

} // namespace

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
}

} // namespace kelvra::backend
