// Sign-in, onboarding and presentation: the Brazilian states, the first profile answers
// checked in the order of the onboarding's pages and kept in the student's profile row,
// and the olympiads each student chose ("user_olympiad_preferences", in the order chosen).
// Once the onboarding is complete the same call changes only the academic answers and a
// bio it names: the name, username and birth date stay as stored, since they change only
// through their own procedures and rules (the username's cooldown, the birth date's change
// rules and the guardian's supervision). A bio has no rule beyond the shared one, so a
// late first run's bio (a second completion, a retry whose first reply was lost) is kept
// or refused, never dropped behind a success.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/username_check.h"
#include "local_backend/rpc/username_metadata.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "platform/identity/bio_rule.h"

#include <QRegularExpression>

namespace kelvra::backend {

namespace {

// Saves a student may make in the window before "rate_limited"; a backend setting, so
// a deployment (or a test) can tune it.
constexpr char kRateLimitSetting[] = "onboarding_rate_limit";
constexpr int kDefaultSavesPerWindow = 10;
constexpr qint64 kRateWindowSec = 10 * 60;

struct State {
    const char *code;
    const char *name;
    const char *region;
};

constexpr State kStates[] = {
    {"AC", "Acre", "Norte"},           {"AL", "Alagoas", "Nordeste"},        {"AP", "Amapá", "Norte"},
    {"AM", "Amazonas", "Norte"},       {"BA", "Bahia", "Nordeste"},          {"CE", "Ceará", "Nordeste"},
    {"DF", "Distrito Federal", "Centro-Oeste"}, {"ES", "Espírito Santo", "Sudeste"}, {"GO", "Goiás", "Centro-Oeste"},
    {"MA", "Maranhão", "Nordeste"},    {"MT", "Mato Grosso", "Centro-Oeste"}, {"MS", "Mato Grosso do Sul", "Centro-Oeste"},
    {"MG", "Minas Gerais", "Sudeste"}, {"PA", "Pará", "Norte"},              {"PB", "Paraíba", "Nordeste"},
    {"PR", "Paraná", "Sul"},           {"PE", "Pernambuco", "Nordeste"},     {"PI", "Piauí", "Nordeste"},
    {"RJ", "Rio de Janeiro", "Sudeste"}, {"RN", "Rio Grande do Norte", "Nordeste"}, {"RS", "Rio Grande do Sul", "Sul"},
    {"RO", "Rondônia", "Norte"},       {"RR", "Roraima", "Norte"},           {"SC", "Santa Catarina", "Sul"},
    {"SP", "São Paulo", "Sudeste"},    {"SE", "Sergipe", "Nordeste"},        {"TO", "Tocantins", "Norte"},
};

// Olympiads beside the catalogue's, so the olympiads page meets every shape of area.
struct ExtraOlympiad {
    const char *id;
    const char *slug;
    const char *name;
    const char *shortName;
    const char *area; // null: none
};

constexpr ExtraOlympiad kExtraOlympiads[] = {
    {"3f1c2b9e-0d4a-5e77-9a61-2b8c4d5e6f01", "mandacaru", "Olimpíada Mandacaru de Matemática", "Mandacaru", "Matemática"},
    {"3f1c2b9e-0d4a-5e77-9a61-2b8c4d5e6f02", "ocg", "Olimpíada de Conhecimentos Gerais", "OCG", "Olimpíada"},
    {"3f1c2b9e-0d4a-5e77-9a61-2b8c4d5e6f03", "ojl", "Olimpíada Jovem de Lógica", "OJL", nullptr},
};

TableSpec statesTable()
{
    TableSpec t;
    t.name = QStringLiteral("states");
    t.columns = {
        col::integer(QStringLiteral("id")).notNull(),
        col::text(QStringLiteral("nome")).notNull().inWordOrder(),
        col::text(QStringLiteral("sigla")).notNull(),
        col::text(QStringLiteral("regiao_nome")),
    };
    t.primaryKey = {QStringLiteral("id")};
    t.uniqueKeys = {{QStringLiteral("sigla")}};
    t.policy = TablePolicy::publicRead();
    return t;
}

// The table's name in data files written before it was renamed.
constexpr char kFormerChosenOlympiads[] = "user_olympiads";

TableSpec chosenOlympiadsTable()
{
    TableSpec t;
    t.name = QStringLiteral("user_olympiad_preferences");
    t.columns = {
        col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
        col::text(QStringLiteral("olympiad_id")).notNull(),
        col::integer(QStringLiteral("position")).notNull(),
        col::timestamp(QStringLiteral("created_at")).autoFill(AutoValue::Now),
    };
    t.primaryKey = {QStringLiteral("user_id"), QStringLiteral("olympiad_id")};
    t.policy = TablePolicy::ownReadOnly();
    // Rows come back in the order chosen, as the hosted table returns them.
    t.storedOrder = QStringLiteral("position");
    return t;
}

// An older data file keeps the chosen olympiads under the former name: they move to the
// new table (positions kept) and the former table goes.
void moveFormerChosenOlympiads(Database &db)
{
    const QString former = QString::fromLatin1(kFormerChosenOlympiads);
    if (!db.tableExists(former))
        return;
    db.exec(QStringLiteral("INSERT INTO user_olympiad_preferences(user_id, olympiad_id, position, created_at) "
                           "SELECT user_id, olympiad_id, position, created_at FROM %1 WHERE true "
                           "ON CONFLICT(user_id, olympiad_id) DO NOTHING").arg(quoteIdent(former)));
    db.execScript(QStringLiteral("DROP TABLE %1").arg(quoteIdent(former)));
}

TableSpec saveLogTable()
{
    TableSpec t;
    t.name = QStringLiteral("onboarding_saves");
    t.columns = {
        col::text(QStringLiteral("user_id")).notNull(),
        col::timestamp(QStringLiteral("at")).notNull(),
    };
    t.policy = TablePolicy::closed();
    return t;
}

Json refused(const char *code)
{
    return Json{{"success", false}, {"error_code", code}};
}

std::optional<const char *> bioRefusal(RpcCall &call)
{
    const QString bio = readString(call.params, "p_bio");
    if (identity::bioTooLong(bio))
        return "invalid_bio";
    if (identity::bioHasContactDetails(bio))
        return "bio_contact_info";
    return std::nullopt;
}

std::optional<const char *> identityRefusal(RpcCall &call, const QString &uid)
{
    const QString name = readString(call.params, "p_name").trimmed();
    static const QRegularExpression namePattern(
        QStringLiteral("^(?=.{3,40}$)(?=.*[A-Za-zÀ-ÿ])[A-Za-zÀ-ÿ0-9]+([ '\\.-][A-Za-zÀ-ÿ0-9]+)*$"));
    if (!namePattern.match(name).hasMatch())
        return "invalid_name";
    switch (judgeUsername(call.db, normalizedUsername(readString(call.params, "p_username")), uid)) {
    case UsernameJudgement::invalid:
        return "invalid_username";
    case UsernameJudgement::reserved:
        return "username_reserved";
    case UsernameJudgement::taken:
        return "username_taken";
    case UsernameJudgement::free:
        break;
    }
    const auto month = optInt(call.params, "p_birth_month");
    const auto year = optInt(call.params, "p_birth_year");
    if (!month || !year)
        return "birth_date_required";
    // The hosted backend counts days on the Brasília date (UTC−3, no daylight saving).
    const QDate today = call.now.addSecs(-3 * 3600).date();
    if (*month < 1 || *month > 12 || *year < 1900 || QDate(int(*year), int(*month), 1) > today)
        return "implausible_date";
    int age = today.year() - int(*year);
    if (today.month() < *month)
        --age;
    if (age < 12)
        return "age_below_minimum";
    return bioRefusal(call);
}

// The olympiad ids as chosen, or none when the choice is refused.
std::optional<QStringList> chosenOlympiads(RpcCall &call)
{
    QStringList ids;
    for (const Json &entry : readArray(call.params, "p_selected_olympics")) {
        const QString id = entry.is_object() ? readString(entry, "id") : QString();
        if (id.isEmpty() || ids.contains(id))
            return std::nullopt;
        ids << id;
    }
    if (ids.isEmpty() || ids.size() > 20)
        return std::nullopt;
    for (const QString &id : ids) {
        if (!call.db.one(QStringLiteral("SELECT 1 FROM olympiads WHERE id = ? AND active = 1"), {id}))
            return std::nullopt;
    }
    return ids;
}

std::optional<const char *> choicesRefusal(RpcCall &call)
{
    const auto stateCode = optString(call.params, "p_state_code");
    if (stateCode && !call.db.one(QStringLiteral("SELECT 1 FROM states WHERE sigla = ?"), {*stateCode}))
        return "invalid_state";
    if (!stateCode && optString(call.params, "p_state"))
        return "invalid_state";
    if (!chosenOlympiads(call))
        return "invalid_olympics";
    static const QStringList experiences{QStringLiteral("zero"), QStringLiteral("self"), QStringLiteral("base"),
                                         QStringLiteral("advanced")};
    if (!experiences.contains(optString(call.params, "p_experience").value_or(QString())))
        return "invalid_experience";
    static const QStringList goals{QStringLiteral("medal"), QStringLiteral("improve"), QStringLiteral("learn"),
                                   QStringLiteral("practice"), QStringLiteral("university")};
    const Json chosenGoals = readArray(call.params, "p_main_goals");
    if (chosenGoals.empty())
        return "invalid_main_goals";
    for (const Json &goal : chosenGoals) {
        if (!goal.is_string() || !goals.contains(goal.get<QString>()))
            return "invalid_main_goals";
    }
    static const QStringList dailyTimes{QStringLiteral("15-30"), QStringLiteral("30-60"), QStringLiteral("60+"),
                                        QStringLiteral("2+")};
    if (!dailyTimes.contains(optString(call.params, "p_daily_time").value_or(QString())))
        return "invalid_daily_time";
    return std::nullopt;
}

// Counts this call against the student's saves; true when it is one too many.
bool overRateLimit(RpcCall &call, const QString &uid)
{
    bool ok = false;
    const int limit = call.db.setting(QString::fromLatin1(kRateLimitSetting)).value_or(QString()).toInt(&ok);
    const int allowed = ok && limit > 0 ? limit : kDefaultSavesPerWindow;
    const QString since = timestampText(call.now.addSecs(-kRateWindowSec));
    call.db.exec(QStringLiteral("DELETE FROM onboarding_saves WHERE at < ?"), {since});
    const qint64 recent = call.db.scalar(QStringLiteral("SELECT count(*) FROM onboarding_saves WHERE user_id = ?"), {uid}).toLongLong();
    if (recent >= allowed)
        return true;
    call.db.exec(QStringLiteral("INSERT INTO onboarding_saves(user_id, at) VALUES(?, ?)"), {uid, timestampText(call.now)});
    return false;
}

QVariant textOrNull(const Json &params, const char *key)
{
    const auto v = optString(params, key);
    return v ? QVariant(*v) : QVariant();
}

Json completeOnboarding(RpcCall &call)
{
    const QString uid = call.requireUser();
    const auto profile = call.db.one(
        QStringLiteral("SELECT coalesce(onboarding_completed, 0) AS done, coalesce(bio, '') AS bio FROM user_profiles WHERE user_id = ?"), {uid});
    if (!profile)
        return refused("profile_not_found");
    // After the first completion the identity is no longer this call's to change.
    const bool completed = readInt(*profile, "done") != 0;
    const QString bio = readString(call.params, "p_bio").trimmed();
    // A bio other than the stored one (the settings' update sends the stored one back,
    // which an older rule may have let through).
    const bool newBio = !bio.isEmpty() && bio != readString(*profile, "bio");
    if (overRateLimit(call, uid))
        return refused("rate_limited");
    if (!completed) {
        if (const auto code = identityRefusal(call, uid))
            return refused(*code);
    } else if (const auto code = newBio ? bioRefusal(call) : std::nullopt) {
        return refused(*code);
    }
    if (const auto code = choicesRefusal(call))
        return refused(*code);
    const QStringList olympiads = *chosenOlympiads(call);
    const QString now = timestampText(call.now);
    const auto stateCode = optString(call.params, "p_state_code");
    // The state's name is the table's, whatever spelling the client sent.
    const QVariant stateName = stateCode ? call.db.scalar(QStringLiteral("SELECT nome FROM states WHERE sigla = ?"), {*stateCode})
                                         : QVariant();
    const SqlArgs answers{stateName,
                          textOrNull(call.params, "p_state_code"),
                          textOrNull(call.params, "p_experience"),
                          toJsonText(readArray(call.params, "p_main_goals")),
                          textOrNull(call.params, "p_daily_time")};
    call.db.transaction([&] {
        if (completed) {
            SqlArgs args = answers;
            args.insert(args.end(), {now, uid});
            call.db.exec(QStringLiteral("UPDATE user_profiles SET state = ?, state_code = ?, experience = ?, main_goals = ?, "
                                        "daily_time = ?, updated_at = ? WHERE user_id = ?"),
                         args);
            // A call without a bio (null) leaves the stored one.
            if (newBio)
                call.db.exec(QStringLiteral("UPDATE user_profiles SET bio = ? WHERE user_id = ?"), {bio, uid});
        } else {
            const QString username = normalizedUsername(readString(call.params, "p_username"));
            SqlArgs args{readString(call.params, "p_name").trimmed(), username,
                         QVariant(qint64(readInt(call.params, "p_birth_month"))),
                         QVariant(qint64(readInt(call.params, "p_birth_year")))};
            args.insert(args.end(), answers.begin(), answers.end());
            args.insert(args.end(), {bio.isEmpty() ? QVariant() : QVariant(bio), now, now, uid});
            call.db.exec(
                QStringLiteral("UPDATE user_profiles SET name = ?, username = ?, birth_month = ?, birth_year = ?, state = ?, "
                               "state_code = ?, experience = ?, main_goals = ?, daily_time = ?, bio = ?, "
                               "onboarding_completed = 1, onboarding_completed_at = coalesce(onboarding_completed_at, ?), "
                               "updated_at = ? WHERE user_id = ?"),
                args);
            syncUsernameMetadata(call.db, uid, username);
        }
        call.db.exec(QStringLiteral("DELETE FROM user_olympiad_preferences WHERE user_id = ?"), {uid});
        for (qsizetype i = 0; i < olympiads.size(); ++i)
            call.db.exec(QStringLiteral("INSERT INTO user_olympiad_preferences(user_id, olympiad_id, position, created_at) "
                                        "VALUES(?, ?, ?, ?)"),
                         {uid, olympiads[i], QVariant(qint64(i)), now});
    });
    return Json{{"success", true}};
}

} // namespace

void registerOnboardingRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(statesTable());
    catalogue.addTable(chosenOlympiadsTable());
    catalogue.addTable(saveLogTable());

    catalogue.addSeed({QStringLiteral("chosen_olympiads_renamed"), 1,
                       [](Database &db, const QDateTime &) { moveFormerChosenOlympiads(db); }});
    catalogue.addSeed({QStringLiteral("states"), 1, [](Database &db, const QDateTime &) {
        qint64 id = 1;
        for (const State &s : kStates)
            db.exec(QStringLiteral("INSERT INTO states(id, nome, sigla, regiao_nome) VALUES(?, ?, ?, ?) ON CONFLICT(id) DO NOTHING"),
                    {QVariant(id++), QString::fromUtf8(s.name), QString::fromLatin1(s.code), QString::fromUtf8(s.region)});
    }});
    // After the catalogue's own rows (the seed steps run in registration order).
    catalogue.addSeed({QStringLiteral("onboarding_olympiads"), 1, [](Database &db, const QDateTime &now) {
        const QString stamp = timestampText(now);
        for (const ExtraOlympiad &o : kExtraOlympiads)
            db.exec(QStringLiteral("INSERT INTO olympiads(id, slug, name, short_name, area, description_md, active, is_free, insc_aluno, "
                                   "insc_escola, has_questions, created_at, updated_at) VALUES(?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1, ?, ?) "
                                   "ON CONFLICT(id) DO NOTHING"),
                    {QString::fromLatin1(o.id), QString::fromLatin1(o.slug), QString::fromUtf8(o.name),
                     QString::fromUtf8(o.shortName), o.area ? QVariant(QString::fromUtf8(o.area)) : QVariant(),
                     QString(QStringLiteral("A ") + QString::fromUtf8(o.name) + QStringLiteral(" em poucas linhas.")), stamp, stamp});
    }});

    catalogue.addProcedure(
        QStringLiteral("complete_onboarding"),
        {{QStringLiteral("p_name")}, {QStringLiteral("p_username")}, {QStringLiteral("p_birth_month")},
         {QStringLiteral("p_birth_year")}, {QStringLiteral("p_state"), false}, {QStringLiteral("p_state_code"), false},
         {QStringLiteral("p_selected_olympics"), false}, {QStringLiteral("p_experience"), false},
         {QStringLiteral("p_main_goals"), false}, {QStringLiteral("p_daily_time"), false}, {QStringLiteral("p_bio"), false}},
        completeOnboarding);

    catalogue.addTestControl(QStringLiteral("onboarding_rate_limit"), [](Database &db, const Json &body, const QDateTime &) {
        db.setSetting(QString::fromLatin1(kRateLimitSetting), QString::number(readInt(body, "saves")));
        return Json();
    });
}

} // namespace kelvra::backend
