// Content reports: the catalog of what a report may say and the reports themselves.
// "get_report_catalog" serves the kinds "question", "ai" and "profile" with their reasons
// (subkinds) and tags. "submit_report" repeats every rule of the report form on the
// server: the reporter is the token's user, the kind matches the target's type, the
// reason and the tags belong to that kind (three tags at most), the description is at
// least 10 characters when the reason needs one and at most 1000, one open report per
// reporter and target, a limit per hour, and a reported profile must exist and not be the
// reporter's own. It answers a reference "DEN-" followed by digits. No client reads the
// reports.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QSet>

namespace kelvra::backend {

namespace {

constexpr int kReportMaxTags = 3;
// Both description limits are compared with QString::size() after trimming, so they count UTF-16
// units and ignore spaces at the ends.
constexpr int kReportMinDescription = 10;
constexpr int kReportMaxDescription = 1000;
constexpr int kReportsPerHour = 10;
// Added to the row number to form the reference, so the first row gives "DEN-100001" rather than
// "DEN-1".
constexpr int kReferenceBase = 100000;

// One reason of a kind. A null hint reaches the client as JSON null. needsText also decides
// whether submitReport demands a description, while urgent is only passed on to the client.
struct CatalogSubkind {
    const char *code;
    const char *label;
    const char *hint;
    bool needsText;
    bool urgent;
};

struct CatalogTag {
    const char *code;
    const char *label;
};

// A kind owns its reasons and tags, so codes need to be unique only within it: "other" appears in
// all three. targetTypes is not part of the catalog reply; kindFor uses it to check a report's
// target.
struct CatalogKind {
    const char *code;
    const char *label;
    const char *hint;
    QList<CatalogSubkind> subkinds;
    QList<CatalogTag> tags;
    QStringList targetTypes;
};

// The list must stay static: kindFor and subkindFor return references into it that submitReport
// keeps using. The codes are compared and stored as Latin-1, so they have to stay ASCII, while
// labels and hints are read as UTF-8. A report row stores the codes themselves, so renaming one
// leaves earlier rows with the old code.
const QList<CatalogKind> &reportCatalog()
{
    static const QList<CatalogKind> kinds{
        {"question", "Questão", "Conte o que está errado nesta questão. A equipe revisa cada aviso.",
         {{"wrong_answer", "Gabarito errado", "A alternativa marcada como certa não é a correta.", false, false},
          {"typo", "Erro de digitação", nullptr, false, false},
          {"missing_figure", "Figura faltando ou ilegível", nullptr, false, false},
          {"unclear", "Enunciado confuso", "Explique o trecho que não dá para entender.", true, false},
          {"other", "Outro problema", nullptr, true, false}},
         {{"statement", "Enunciado"}, {"alternatives", "Alternativas"}, {"answer_key", "Gabarito"},
          {"figure", "Figura"}, {"explanation", "Resolução"}},
         {QStringLiteral("question"), QStringLiteral("enem_question")}},
        {"ai", "Resposta da Kelvra AI", "Conte o que houve de errado nesta resposta.",
         {{"wrong_content", "Informação errada", nullptr, false, false},
          {"offensive", "Conteúdo ofensivo", nullptr, false, false},
          {"self_harm", "Fala sobre se machucar", "Se você precisa de ajuda agora, não espere: veja o aviso abaixo.", false, true},
          {"other", "Outro problema", nullptr, true, false}},
         {{"math", "Conta errada"}, {"concept", "Conceito errado"}, {"tone", "Tom inadequado"}, {"off_topic", "Fugiu do assunto"}},
         {QStringLiteral("ai_message")}},
        {"profile", "Perfil", nullptr,
         {{"fake", "Perfil falso", "Finge ser outra pessoa.", false, false},
          {"offensive_name", "Nome ou foto ofensivos", nullptr, false, false},
          {"harassment", "Assédio ou ameaça", "Alguém está te perseguindo ou ameaçando.", true, true},
          {"spam", "Spam", nullptr, false, false},
          {"other", "Outro problema", nullptr, true, false}},
         {{"username", "Nome de usuário"}, {"avatar", "Avatar"}, {"bio", "Bio"}, {"messages", "Mensagens"}},
         {QStringLiteral("profile")}},
    };
    return kinds;
}

Json reportOptionalText(const char *text)
{
    return text ? Json(QString::fromUtf8(text)) : Json(nullptr);
}

// The user id is dropped because the catalog is the same for each caller. Both this reply and the
// checks in submitReport read reportCatalog(), so a reason or tag added there is offered and
// accepted at once.
Json catalogReply(RpcCall &call)
{
    (void)call.requireUser();
    Json kinds = Json::array();
    for (const CatalogKind &k : reportCatalog()) {
        Json subkinds = Json::array();
        for (const CatalogSubkind &s : k.subkinds)
            subkinds.push_back(Json{{"code", s.code}, {"label", QString::fromUtf8(s.label)}, {"hint", reportOptionalText(s.hint)},
                                    {"needs_text", s.needsText}, {"urgent", s.urgent}});
        Json tags = Json::array();
        for (const CatalogTag &t : k.tags)
            tags.push_back(Json{{"code", t.code}, {"label", QString::fromUtf8(t.label)}});
        kinds.push_back(Json{{"code", k.code}, {"label", QString::fromUtf8(k.label)}, {"hint", reportOptionalText(k.hint)},
                             {"subkinds", subkinds}, {"tags", tags}});
    }
    return Json{{"kinds", kinds}};
}

// A known kind with the wrong target type fails at once with "invalid_target"; only a code that
// matches no kind reaches "invalid_kind". For example, "question" accepts "enem_question", but
// "ai" with "profile" is an invalid target.
const CatalogKind &kindFor(const QString &code, const QString &targetType)
{
    for (const CatalogKind &k : reportCatalog()) {
        if (code == QLatin1String(k.code)) {
            if (!k.targetTypes.contains(targetType))
                throw RpcError(QStringLiteral("invalid_target"));
            return k;
        }
    }
    throw RpcError(QStringLiteral("invalid_kind"));
}

// The search stays inside the given kind: "typo" is found under "question" but is
// "invalid_subkind" under "ai".
const CatalogSubkind &subkindFor(const CatalogKind &kind, const QString &code)
{
    for (const CatalogSubkind &s : kind.subkinds) {
        if (code == QLatin1String(s.code))
            return s;
    }
    throw RpcError(QStringLiteral("invalid_subkind"));
}

// Returns the tags as the client sent them, in the same order. Absent or null tags become an empty
// list, which gives the NOT NULL column "[]" to store.
Json checkedTags(const CatalogKind &kind, const Json &params)
{
    const auto it = params.find("p_tags");
    if (it == params.end() || it->is_null())
        return Json::array();
    // The size is checked before the loop, so a long list is refused without looking at its
    // elements.
    if (!it->is_array() || it->size() > size_t(kReportMaxTags))
        throw RpcError(QStringLiteral("invalid_tags"));
    QSet<QString> seen;
    for (const Json &tag : *it) {
        if (!tag.is_string())
            throw RpcError(QStringLiteral("invalid_tags"));
        const QString code = QString::fromStdString(tag.get<std::string>());
        const bool known = std::any_of(kind.tags.cbegin(), kind.tags.cend(), [&](const CatalogTag &t) { return code == QLatin1String(t.code); });
        // A repeated tag is refused, not merged: ["math", "math"] fails although "math" belongs to
        // the "ai" kind.
        if (!known || seen.contains(code))
            throw RpcError(QStringLiteral("invalid_tags"));
        seen.insert(code);
    }
    return *it;
}

// What one open report is about: the target's type and id, or for an AI reply (which has
// no id) the reply's text.
QString targetKey(const QString &type, const std::optional<QString> &id, const Json &context)
{
    // The type is part of the key, so a question and a profile with the same id do not collide: id
    // "42" gives "question:42".
    if (id && !id->isEmpty())
        return type + QLatin1Char(':') + *id;
    // Hashing keeps the key at a fixed length however long the reply is, and the same excerpt
    // gives the same key, which is what the open-report check compares.
    const QByteArray excerpt = readString(context, "excerpt").toUtf8();
    return type + QStringLiteral(":excerpt:") + QString::fromLatin1(QCryptographicHash::hash(excerpt, QCryptographicHash::Sha256).toHex());
}

// For a profile the target id is a username, matched without regard to case. The self-report test
// compares the owner's user id, so writing one's own name in other capitals does not get past it.
void checkProfileTarget(Database &db, const QString &reporter, const std::optional<QString> &username)
{
    if (!username || username->isEmpty())
        throw RpcError(QStringLiteral("target_not_found"));
    const auto owner = db.one(QStringLiteral("SELECT user_id FROM user_profiles WHERE lower(username) = lower(?)"), {*username});
    if (!owner)
        throw RpcError(QStringLiteral("target_not_found"));
    if (readString(*owner, "user_id") == reporter)
        throw RpcError(QStringLiteral("cannot_report_self"));
}

// Checks run from the cheapest to those that query the database, and the first failure decides the
// error code. Nothing is written until all have passed.
Json submitReport(RpcCall &call)
{
    const QString reporter = call.requireUser();
    const QString targetType = readString(call.params, "p_target_type");
    const CatalogKind &kind = kindFor(readString(call.params, "p_kind"), targetType);
    const CatalogSubkind &subkind = subkindFor(kind, readString(call.params, "p_subkind"));
    const Json tags = checkedTags(kind, call.params);
    const QString description = readString(call.params, "p_description").trimmed();
    // Trimming came first, so nine letters padded with spaces are still too short; exactly 10
    // characters pass.
    if (subkind.needsText && description.size() < kReportMinDescription)
        throw RpcError(QStringLiteral("description_required"));
    // Applies to every reason, including those that need no text.
    if (description.size() > kReportMaxDescription)
        throw RpcError(QStringLiteral("description_too_long"));
    const std::optional<QString> targetId = optString(call.params, "p_target_id");
    // Anything but an object is replaced by an empty one, so targetKey can look up "excerpt" and
    // the NOT NULL column gets valid JSON.
    Json context = readObject(call.params, "p_context");
    if (!context.is_object())
        context = Json::object();
    if (targetType == QLatin1String("profile"))
        checkProfileTarget(call.db, reporter, targetId);
    const QString key = targetKey(targetType, targetId, context);
    // Only open reports block a new one; once closeReports has run, the same target can be
    // reported again. This comes before the hourly limit, so a repeat is answered
    // "already_reported" even when the limit is reached.
    if (call.db.one(QStringLiteral("SELECT 1 FROM content_reports WHERE reporter_id = ? AND target_key = ? AND status = 'open'"),
                    {reporter, key}))
        throw RpcError(QStringLiteral("already_reported"));
    // The window slides with call.now, the same clock value that is stored as created_at below.
    // Status is not looked at, so closed reports still use up the hourly allowance.
    const qint64 recent = call.db.scalar(QStringLiteral("SELECT count(*) FROM content_reports WHERE reporter_id = ? AND created_at > ?"),
                                         {reporter, timestampText(call.now.addSecs(-3600))})
                              .toLongLong();
    // The count does not include the current report: with 9 recent ones the tenth goes in, and
    // with 10 the next is refused.
    if (recent >= kReportsPerHour)
        throw RpcError(QStringLiteral("rate_limit_exceeded"));
    // An absent target id and an empty description are stored as NULL, not as empty text. The key
    // is the one just checked for duplicates; it must not be computed differently here.
    call.db.exec(QStringLiteral("INSERT INTO content_reports(id, reporter_id, kind, subkind, target_type, target_id, target_key, tags, "
                                "description, route, context, status, created_at) "
                                "VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'open', ?)"),
                 {reporter, QString::fromLatin1(kind.code), QString::fromLatin1(subkind.code), targetType,
                  targetId ? QVariant(*targetId) : QVariant(), key, toJsonText(tags),
                  description.isEmpty() ? QVariant() : QVariant(description), readString(call.params, "p_route"),
                  toJsonText(context), timestampText(call.now)});
    // The reference needs the row number, which exists only after the INSERT, so it is written in
    // a second statement. The number has to be read before any other insert on this connection.
    // Row 7 becomes "DEN-100007".
    const qint64 row = call.db.lastInsertId();
    const QString reference = QStringLiteral("DEN-%1").arg(kReferenceBase + row);
    call.db.exec(QStringLiteral("UPDATE content_reports SET reference = ? WHERE rowid = ?"), {reference, row});
    return Json{{"code", reference}};
}

// {"user_id"}: the reports that student sent, oldest first, as the team would read them.
Json listReports(Database &db, const Json &body, const QDateTime &)
{
    const QString uid = requiredUserId(body);
    // rowid follows the order of insertion, so reports created at the same instant still come out
    // in the order they were sent.
    return Json{{"reports", db.rows(QStringLiteral("SELECT reference, kind, subkind, target_type, target_id, tags, description, route, "
                                                  "context, status FROM content_reports WHERE reporter_id = ? ORDER BY rowid"),
                                   {uid})}};
}

// {"user_id"}: the team closed every open report of that student.
Json closeReports(Database &db, const Json &body, const QDateTime &)
{
    // Rows already closed are simply set to the same value again, so the call can be repeated. It
    // also lifts the duplicate check for that student's targets.
    db.exec(QStringLiteral("UPDATE content_reports SET status = 'closed' WHERE reporter_id = ?"), {requiredUserId(body)});
    return nullptr;
}

} // namespace

// Declares the table and connects the two client procedures and the two test controls to the
// functions above. Column names must match those spelled out in the SQL of submitReport and
// listReports.
void registerReportsRpc(ApiCatalogue &catalogue)
{
    // "reference" may be null because the row exists for a moment before submitReport fills it in.
    // "target_id" and "description" may be null because not every report has them.
    TableSpec reports;
    reports.name = QStringLiteral("content_reports");
    reports.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("reference")),
        col::text(QStringLiteral("reporter_id")).notNull(),
        col::text(QStringLiteral("kind")).notNull(),
        col::text(QStringLiteral("subkind")).notNull(),
        col::text(QStringLiteral("target_type")).notNull(),
        col::text(QStringLiteral("target_id")),
        col::text(QStringLiteral("target_key")).notNull(),
        col::json(QStringLiteral("tags")).notNull(),
        col::text(QStringLiteral("description")),
        col::text(QStringLiteral("route")),
        col::json(QStringLiteral("context")).notNull(),
        col::text(QStringLiteral("status")).notNull().byDefault("open"),
        col::timestamp(QStringLiteral("created_at")).notNull().autoFill(AutoValue::Now),
    };
    // The key is the text id, so rowid remains a separate number; the references and the order in
    // listReports depend on it.
    reports.primaryKey = {QStringLiteral("id")};
    reports.policy = TablePolicy::closed(); // written by the procedure, read by the team only
    catalogue.addTable(reports);

    catalogue.addProcedure(QStringLiteral("get_report_catalog"), {}, catalogReply);
    // The flag false does not mean a value is never needed: a profile report without "p_target_id"
    // fails with "target_not_found", and a reason with needsText fails without "p_description".
    catalogue.addProcedure(QStringLiteral("submit_report"),
                           {{QStringLiteral("p_kind")}, {QStringLiteral("p_subkind")}, {QStringLiteral("p_target_type")},
                            {QStringLiteral("p_target_id"), false}, {QStringLiteral("p_tags"), false},
                            {QStringLiteral("p_description"), false}, {QStringLiteral("p_route"), false},
                            {QStringLiteral("p_context"), false}},
                           submitReport);
    // These controls take the student's id from the request body instead of a signed-in user, and
    // give tests a way to read and close reports that no client procedure offers.
    catalogue.addTestControl(QStringLiteral("content_reports"), listReports);
    catalogue.addTestControl(QStringLiteral("content_reports_close"), closeReports);
}

} // namespace kelvra::backend
