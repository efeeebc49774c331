// The AI host's settings and simulation-creation routes.

#include "local_backend/rpc/question_bank_sql.h"
#include "local_backend/rpc/daily_streak.h"
#include "local_backend/server/log_categories.h"
#include "local_backend/services/ai_chat_host.h"

#include <QDebug>

namespace kelvra::backend {

namespace {

// The body always has "error", the text for the student; "code" is added just when the caller
// gives one, so a client can tell the refusals it must handle by code from those it only shows.
HttpResponse aiHostError(int status, const QString &text, const char *code = nullptr)
{
    Json body = Json::object();
    if (code)
        body["code"] = code;
    body["error"] = text;
    return HttpResponse::json(status, body);
}

Json aiQualityLevels()
{
    return Json::array({
        Json{{"id", "auto"}, {"label", "Auto"}, {"description", "Pensa mais só quando a pergunta pede."}},
        Json{{"id", "fast"}, {"label", "Rápido"}, {"description", "Respostas diretas, sem enrolação."}},
        Json{{"id", "balanced"}, {"label", "Equilibrado"}, {"description", "Bom para quase tudo."}},
        Json{{"id", "deep"}, {"label", "Avançado"}, {"description", "Pensa mais antes de responder, ideal para questões difíceis."}},
    });
}

// The bank's difficulty range (1..10) of a draft's difficulty word; none: any.
std::optional<std::pair<int, int>> aiDifficultyRange(const QString &word)
{
    // The word is compared folded and trimmed, and by prefix where Portuguese endings vary:
    // "Médio" becomes "medio", starts with "medi" and gives 4 to 6.
    const QString w = searchFolded(word).trimmed();
    if (w.startsWith(QLatin1String("facil")) || w == QLatin1String("easy") || w == QLatin1String("iniciante"))
        return std::pair{1, 3};
    if (w.startsWith(QLatin1String("medi")) || w == QLatin1String("medium") || w == QLatin1String("intermediario"))
        return std::pair{4, 6};
    if (w.startsWith(QLatin1String("dificil")) || w == QLatin1String("hard") || w == QLatin1String("avancado"))
        return std::pair{7, 10};
    // An unknown word is not an error: draftQuestions then adds no difficulty condition.
    return std::nullopt;
}

// The draft's text under key, trimmed; empty when absent or not a text.
QString aiDraftText(const Json &draft, const char *key)
{
    return readString(draft, key).trimmed();
}

} // namespace

// The permissions a student can grant or revoke; settingsRoute refuses a key outside this list.
// The list is built once and returned by reference.
const QStringList &AiChatHost::knownPermissions()
{
    static const QStringList keys{QStringLiteral("cycle.archive_group"), QStringLiteral("cycle.adjust_availability"),
                                  QStringLiteral("cycle.reorder_trail"), QStringLiteral("cycle.set_target_date")};
    return keys;
}

// Reads one student's settings and creates the row on first use, so even a GET may write.
// settingsRoute counts on that row being there for its UPDATEs.
Json AiChatHost::userConfigOf(const QString &userId)
{
    auto row = m_db.one(QStringLiteral("SELECT fl_log_enabled, granted_permissions FROM ai_user_settings WHERE user_id = ?"), {userId});
    if (!row) {
        m_db.exec(QStringLiteral("INSERT INTO ai_user_settings(user_id, fl_log_enabled, granted_permissions, updated_at) "
                                 "VALUES (?, 1, '[]', ?)"),
                  {userId, timestampText(m_clock.now())});
        // Stands in for a second read of the new row, so its values must stay equal to those of
        // the INSERT above.
        row = Json{{"fl_log_enabled", 1}, {"granted_permissions", "[]"}};
    }
    // Stored text that does not parse, or is not an array, counts as no permission granted.
    Json granted = parseJson(readString(*row, "granted_permissions")).value_or(Json::array());
    if (!granted.is_array())
        granted = Json::array();
    return Json{{"flLogEnabled", readInt(*row, "fl_log_enabled", 1) != 0}, {"grantedPermissions", granted}};
}

Json AiChatHost::settingsOf(const QString &userId)
{
    return Json{{"qualityLevels", aiQualityLevels()}, {"defaultQuality", "auto"}, {"userConfig", userConfigOf(userId)}};
}

// GET answers the whole settings; every other method reaching this route is taken as a change. The
// session and the suspension are checked before the method, so a suspended student cannot even
// read the settings.
HttpResponse AiChatHost::settingsRoute(const HttpRequest &request)
{
    const auto bearer = m_keys.bearer(request, m_clock.now());
    if (bearer.state != AccessKeys::BearerState::User)
        return aiHostError(401, QStringLiteral("Sessão inválida ou expirada. Entre de novo."));
    const Caller &caller = bearer.caller;
    if (readBool(callAs(caller, QStringLiteral("me_account_status")), "suspended"))
        return aiHostError(403, QStringLiteral("Sua conta está suspensa."), "account_suspended");
    if (request.method == "GET")
        return HttpResponse::json(200, settingsOf(caller.userId));

    const auto body = parseJson(request.body);
    if (!body || !body->is_object())
        return aiHostError(400, QStringLiteral("Pedido inválido."));
    static const char *const kChanges[] = {"flLogEnabled", "grantPermission", "revokePermission"};
    int given = 0;
    for (const char *key : kChanges)
        given += body->contains(key) ? 1 : 0;
    // Two tests are needed: given counts the known keys, size() catches extra ones.
    // {"flLogEnabled": true, "x": 1} has given 1 but size 2 and is refused. After this, a body
    // without "flLogEnabled" holds exactly one of the two permission keys, which the else branch
    // below relies on.
    if (given != 1 || body->size() != 1)
        return aiHostError(400, QStringLiteral("Envie exatamente uma alteração por vez."));

    // Must come before the UPDATEs: it creates a missing row, and an UPDATE without a row would
    // change nothing. It also gives the permissions held so far.
    Json config = userConfigOf(caller.userId);
    const QString now = timestampText(m_clock.now());
    if (body->contains("flLogEnabled")) {
        const Json &flag = body->at("flLogEnabled");
        if (!flag.is_boolean())
            return aiHostError(400, QStringLiteral("\"flLogEnabled\" precisa ser verdadeiro ou falso."));
        m_db.exec(QStringLiteral("UPDATE ai_user_settings SET fl_log_enabled = ?, updated_at = ? WHERE user_id = ?"),
                  {qint64(flag.get<bool>() ? 1 : 0), now, caller.userId});
    } else {
        const bool grant = body->contains("grantPermission");
        const Json &value = body->at(grant ? "grantPermission" : "revokePermission");
        // A value that is not a string becomes an empty key, which is not in the known list and so
        // gets the same 400.
        const QString key = value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
        if (!knownPermissions().contains(key))
            return aiHostError(400, QStringLiteral("Permissão desconhecida."));
        QStringList granted;
        for (const Json &k : config.at("grantedPermissions"))
            if (k.is_string())
                granted << QString::fromStdString(k.get<std::string>());
        // Removing first keeps the list free of duplicates. Granting A to [A, B] gives [B, A];
        // revoking A gives [B]; revoking one not held leaves the list as it was.
        granted.removeAll(key);
        if (grant)
            granted << key;
        Json list = Json::array();
        for (const QString &k : std::as_const(granted))
            list.push_back(k);
        m_db.exec(QStringLiteral("UPDATE ai_user_settings SET granted_permissions = ?, updated_at = ? WHERE user_id = ?"),
                  {toJsonText(list), now, caller.userId});
    }
    // The settings are read back from the table, so the reply shows what was stored and not what
    // was asked.
    return HttpResponse::json(200, Json{{"userConfig", userConfigOf(caller.userId)}});
}

// Gives either the question ids or a refusal ready to send. Ids named in the draft win, and then
// count and the draft's filters are not looked at; otherwise the bank is searched with the filters
// that are filled in.
std::variant<QStringList, HttpResponse> AiChatHost::draftQuestions(const Json &draft, qint64 count)
{
    const Json ids = draft.value("questionIds", Json::array());
    QStringList given;
    if (ids.is_array()) {
        for (const Json &id : ids) {
            // Ids may come as text or as numbers: 42 becomes "42". Other kinds become empty and
            // are skipped, and a repeated id keeps its first place.
            const QString text = id.is_string() ? QString::fromStdString(id.get<std::string>()).trimmed()
                                 : id.is_number() ? QString::fromStdString(id.dump())
                                                  : QString();
            if (!text.isEmpty() && !given.contains(text))
                given << text;
        }
    }
    if (!given.isEmpty()) {
        // The limit is checked after duplicates are dropped, so repeated ids do not count towards
        // it.
        if (given.size() > kMaxDraftQuestions)
            return aiHostError(400, QStringLiteral("Um simulado pode ter no máximo %1 questões.").arg(kMaxDraftQuestions));
        for (const QString &id : std::as_const(given)) {
            // One id that is gone, or has no correct alternative, refuses the whole draft instead
            // of shortening it. The search below has the same condition on correct_alternative_id.
            if (!m_db.one(QStringLiteral("SELECT 1 AS x FROM questions WHERE id = ? AND correct_alternative_id IS NOT NULL"), {id}))
                return aiHostError(422, QStringLiteral("Uma das questões escolhidas não está mais no banco."));
        }
        return given;
    }

    // The inner join leaves out a question without an olympiad row; the left join keeps one
    // without a subject.
    QString sql = QStringLiteral("SELECT q.id FROM questions q JOIN olympiads o ON o.id = q.olympiad_id "
                                 "LEFT JOIN subjects s ON s.id = q.subject_id WHERE q.correct_alternative_id IS NOT NULL");
    // Values are bound by position, so each filter must add its arguments in the order in which
    // its marks join the SQL.
    SqlArgs args;
    if (const QString subject = aiDraftText(draft, "subject"); !subject.isEmpty()) {
        // By id or by name, accents and case aside ("matematica" is Matemática).
        const QString wanted = searchFolded(subject).trimmed();
        QStringList ids;
        for (const Json &row : m_db.rows(QStringLiteral("SELECT id, name FROM subjects"))) {
            if (searchFolded(readString(row, "id")).trimmed() == wanted || searchFolded(readString(row, "name")).trimmed() == wanted)
                ids << readString(row, "id");
        }
        if (ids.isEmpty())
            ids << QString(); // no subject of that name: nothing matches
        // One mark for each id, so two matching subjects give "IN (?,?)" and the ids themselves
        // stay out of the SQL text.
        QStringList marks;
        for (const QString &id : std::as_const(ids)) {
            marks << QStringLiteral("?");
            args.push_back(id);
        }
        sql += QStringLiteral(" AND q.subject_id IN (%1)").arg(marks.join(u','));
    }
    if (const QString olympiad = aiDraftText(draft, "olympiad"); !olympiad.isEmpty()) {
        // The olympiad must match a whole slug, short name, name or id. lower() evens out case but
        // not accents, unlike the subject above. The loop binds the same text once for each of the
        // four marks.
        sql += QStringLiteral(" AND (lower(o.slug) = lower(?) OR lower(o.short_name) = lower(?) OR lower(o.name) = lower(?) "
                              "OR o.id = ?)");
        for (int i = 0; i < 4; ++i)
            args.push_back(olympiad);
    }
    if (const QString topic = aiDraftText(draft, "topic"); !topic.isEmpty()) {
        // A topic matches a whole tag name or any part of the search text. The two arguments
        // differ: the tag is compared with the text as written, search_text with its folded form.
        sql += QStringLiteral(" AND (EXISTS (SELECT 1 FROM question_tags t WHERE t.question_id = q.id AND lower(t.name) = lower(?)) "
                              "OR instr(q.search_text, ?) > 0)");
        args.push_back(topic);
        args.push_back(searchFolded(topic));
    }
    if (const auto range = aiDifficultyRange(aiDraftText(draft, "difficulty"))) {
        sql += QStringLiteral(" AND q.difficulty BETWEEN ? AND ?");
        args.push_back(qint64(range->first));
        args.push_back(qint64(range->second));
    }
    // Questions without a rank sort as 1000000, after those with a lower one. Difficulty and then
    // id break ties, so the same draft on an unchanged bank picks the same questions.
    sql += QStringLiteral(" ORDER BY coalesce(q.priority_rank, 1000000), q.difficulty, q.id LIMIT ?");
    args.push_back(count);
    QStringList picked;
    for (const Json &row : m_db.rows(sql, args))
        picked << readString(row, "id");
    // Too few matches refuse the draft; a shorter simulation is not created in its place.
    if (picked.size() < count)
        return aiHostError(422, QStringLiteral("Não encontrei questões suficientes no banco para esse simulado. "
                                               "Tente outro assunto ou menos questões."));
    return picked;
}

// Turns a draft from the chat into a room. The student is checked first (session, suspension,
// level, inBodyRefusal), then the draft, then the questions are chosen, and only at the end does
// create_room run as the caller, so a refusal before that creates no room.
HttpResponse AiChatHost::createSimulation(const HttpRequest &request)
{
    const auto bearer = m_keys.bearer(request, m_clock.now());
    if (bearer.state != AccessKeys::BearerState::User)
        return aiHostError(401, QStringLiteral("Sessão inválida ou expirada. Entre de novo."));
    const Caller &caller = bearer.caller;
    if (readBool(callAs(caller, QStringLiteral("me_account_status")), "suspended"))
        return aiHostError(403, QStringLiteral("Sua conta está suspensa."), "account_suspended");
    const auto profile = m_db.one(QStringLiteral("SELECT level, xp FROM user_profiles WHERE user_id = ?"), {caller.userId});
    // The higher of the stored level and the one the XP gives counts, so a stored level that lags
    // behind does not shut the student out. Without a profile the level is 1.
    const int level = profile ? std::max(int(readInt(*profile, "level", 1)), levelForXp(readInt(*profile, "xp"))) : 1;
    if (level < kRequiredLevel) {
        // Built by hand because aiHostError has no place for "requiredLevel".
        Json body{{"code", "level_required"}, {"error", QStringLiteral("A Kelvra AI abre no nível %1.").arg(kRequiredLevel)},
                  {"requiredLevel", kRequiredLevel}};
        return HttpResponse::json(403, body);
    }
    // An empty code means no refusal. The bytes from toUtf8() are a temporary that lives until the
    // end of this statement, long enough for aiHostError to use the pointer.
    if (const auto [code, text] = inBodyRefusal(caller); !code.isEmpty())
        return aiHostError(403, text, code.toUtf8().constData());

    const auto body = parseJson(request.body);
    // A missing draft defaults to null, which is not an object, so missing and malformed drafts
    // share one answer and at() below finds its key.
    if (!body || !body->is_object() || !body->value("simulationDraft", Json()).is_object())
        return aiHostError(400, QStringLiteral("Pedido inválido."));
    const Json &draft = body->at("simulationDraft");
    const QString mode = readString(draft, "mode", QStringLiteral("individual"));
    if (mode != QLatin1String("individual") && mode != QLatin1String("group"))
        return aiHostError(400, QStringLiteral("Modo de simulado desconhecido."));
    // Fractions are cut off: 7.9 asks for 7 questions and 0.5 for 0. A count that is missing or
    // not a number is 0 too.
    const qint64 count = draft.value("questionCount", Json()).is_number() ? qint64(draft.at("questionCount").get<double>()) : 0;
    const bool hasIds = draft.value("questionIds", Json()).is_array() && !draft.at("questionIds").empty();
    if (!hasIds && (count < 1 || count > kMaxDraftQuestions))
        return aiHostError(400, QStringLiteral("Um simulado precisa ter de 1 a %1 questões.").arg(kMaxDraftQuestions));

    auto chosen = draftQuestions(draft, count);
    if (auto *refused = std::get_if<HttpResponse>(&chosen))
        return *refused;
    const QStringList questions = std::get<QStringList>(chosen);
    // The room carries the olympiad of the first question, even when the others come from
    // different ones.
    const auto first = m_db.one(QStringLiteral("SELECT olympiad_id FROM questions WHERE id = ?"), {questions.first()});

    QString title = aiDraftText(draft, "title");
    // The length is checked on the trimmed title, so one of two letters gets the default. The
    // later cut to 100 can leave a space at the end, hence the second trim.
    if (title.size() < 3)
        title = QStringLiteral("Simulado da Kelvra AI");
    title = title.left(100).trimmed();
    Json ids = Json::array();
    for (const QString &id : questions)
        ids.push_back(id);
    // The count is that of the chosen questions, not the number in the draft. Each question adds
    // 180 seconds, so 20 questions give 3600.
    Json config{{"simulation_type", "olympiad"},
                {"title", title},
                {"olympiad_id", first ? readString(*first, "olympiad_id") : QString()},
                {"question_count", qint64(questions.size())},
                {"duration_seconds", qint64(questions.size()) * 180},
                {"max_members", mode == QLatin1String("group") ? 10 : 1},
                {"question_ids", ids}};
    const Json params{{"p_config", config}};
    QString error;
    const auto reply = callWith(caller, QStringLiteral("create_room"), params, &error);
    // No reply, or one that is not an object, is a failure of the call itself and gives 500; a
    // refusal by create_room arrives as an object and is handled next.
    if (!reply || !reply->is_object())
        return aiHostError(500, QStringLiteral("Não foi possível criar o simulado agora."));
    if (!readBool(*reply, "success")) {
        // Two refusals the student can act on get their own text and 409; the other codes share
        // one 422.
        const QString code = readString(*reply, "error");
        if (code == QLatin1String("too_many_active_rooms"))
            return aiHostError(409, QStringLiteral("Você já tem salas abertas demais. Feche uma antes de criar outra."));
        if (code == QLatin1String("already_in_active_simulation"))
            return aiHostError(409, QStringLiteral("Termine o simulado em andamento antes de criar outro."));
        return aiHostError(422, QStringLiteral("Não foi possível criar o simulado com esse pedido."));
    }
    return HttpResponse::json(200, Json{{"created", Json{{"id", readString(*reply, "room_id")}}}});
}

} // namespace kelvra::backend
