/*
 * Turns the onboarding answers into the parameters of a backend call, and a refusal code into the
 * text, page and field that the user needs to see. completeOnboarding checks for a session, builds
 * the parameters and awaits the reply; it then either goes on to the featured olympiads or throws
 * OnboardingException with the code. The exception keeps just the code, and its texts and page are
 * looked up in one shared table when asked for. Featuring the olympiads is an extra after a
 * success: its refusals and standard exceptions end in the log.
 */
#include "features/user/onboarding/onboarding_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "features/user/profile/services/profile_page_service.h"

#include <QDebug>
#include <QHash>

namespace kelvra {

namespace {

// The step counts pages from 0, so 1 means the second page. A row that names no field gets choice.
struct Refusal {
    const char *message;
    int step; // -1: no page fixes it
    OnboardingField field = OnboardingField::choice;
};

// Built on the first call and shared from then on. Callers compare constFind() from one call with
// constEnd() from another, which is valid only because both calls return the same table.
const QHash<QString, Refusal> &refusals()
{
    static const QHash<QString, Refusal> table{
        {QStringLiteral("invalid_name"), {"Nome inválido. Use 3 a 40 caracteres, com pelo menos uma letra.", 0, OnboardingField::name}},
        {QStringLiteral("invalid_username"), {"Nome de usuário inválido. Use 3 a 20 caracteres, começando com letra.", 0, OnboardingField::username}},
        {QStringLiteral("username_taken"), {"Esse username já está em uso. Escolha outro.", 0, OnboardingField::username}},
        {QStringLiteral("username_reserved"), {"Esse nome de usuário é reservado.", 0, OnboardingField::username}},
        {QStringLiteral("birth_date_required"), {"Informe o mês e o ano de nascimento.", 0, OnboardingField::birthDate}},
        {QStringLiteral("implausible_date"), {"Data de nascimento inválida.", 0, OnboardingField::birthDate}},
        {QStringLiteral("age_below_minimum"), {"O Kelvra é para quem tem 12 anos ou mais. Confira a data que você escolheu.", 0, OnboardingField::birthDate}},
        {QStringLiteral("invalid_bio"), {"Bio muito longa (até 200 caracteres e 5 linhas).", 0, OnboardingField::bio}},
        {QStringLiteral("bio_contact_info"), {"Não é permitido colocar telefone, redes sociais ou links na bio.", 0, OnboardingField::bio}},
        {QStringLiteral("invalid_state"), {"Estado inválido.", 1}},
        {QStringLiteral("invalid_olympics"), {"Escolha de 1 a 20 olimpíadas.", 2}},
        {QStringLiteral("invalid_experience"), {"Selecione seu nível de experiência.", 3}},
        {QStringLiteral("invalid_main_goals"), {"Selecione ao menos um objetivo.", 4}},
        {QStringLiteral("invalid_daily_time"), {"Selecione quanto tempo você tem por dia.", 5}},
        {QStringLiteral("rate_limited"), {"Você salvou o perfil muitas vezes seguidas. Espere alguns minutos e tente de novo.", -1}},
        {QStringLiteral("not_authenticated"), {"Sessão expirada. Entre novamente.", -1}},
        {QStringLiteral("profile_not_found"), {"Perfil não encontrado.", -1}},
    };
    return table;
}

// An absent key becomes an explicit null, so the parameter is still named in the call. A present
// value keeps its JSON type.
Json valueOrNull(const Json &answers, const char *key)
{
    const auto it = answers.find(key);
    return it == answers.end() ? Json(nullptr) : *it;
}

} // namespace

// The base class is initialised before m_code, so the code is read for what() before it is moved
// from.
OnboardingException::OnboardingException(QString code)
    : std::runtime_error(code.toStdString()), m_code(std::move(code))
{
}

QString OnboardingException::message() const
{
    const auto it = refusals().constFind(m_code);
    return it != refusals().constEnd() ? QString::fromUtf8(it->message)
                                       : QStringLiteral("Não foi possível salvar seu perfil. Tente novamente.");
}

// Derived from refusal(), so the two cannot disagree about whether a page can fix the code.
std::optional<int> OnboardingException::fixableAtStep() const
{
    const std::optional<OnboardingRefusal> r = refusal();
    return r ? std::optional<int>(r->step) : std::nullopt;
}

std::optional<OnboardingRefusal> OnboardingException::refusal() const
{
    // Nothing comes back for an unknown code or for a step of -1: "rate_limited" has a message but
    // no page, while "invalid_daily_time" gives page 5 with the field choice.
    const auto it = refusals().constFind(m_code);
    if (it == refusals().constEnd() || it->step < 0)
        return std::nullopt;
    return OnboardingRefusal{it->step, it->field, message()};
}

QString OnboardingException::title() const
{
    // The two codes tested below have step -1, so this branch never takes them. Other codes
    // without a page, such as "profile_not_found", reach the last title.
    if (fixableAtStep())
        return QStringLiteral("Falta ajustar uma coisa");
    if (m_code == QLatin1String("rate_limited"))
        return QStringLiteral("Calma aí");
    if (m_code == QLatin1String("not_authenticated"))
        return QStringLiteral("Sua sessão expirou");
    return QStringLiteral("Ops! Algo deu errado");
}

Json OnboardingService::parametersFor(const Json &answers)
{
    // Olympiads go out as objects and goals as plain strings. An id that is not a string is sent
    // as its JSON text: 7 becomes {"id": "7"}.
    Json olympics = Json::array();
    for (const Json &id : readArray(answers, "selected_olympics"))
        olympics.push_back(Json{{"id", id.is_string() ? id.get<QString>() : QString::fromStdString(id.dump())}});
    Json goals = Json::array();
    for (const Json &goal : readArray(answers, "main_goals"))
        goals.push_back(goal.is_string() ? goal.get<QString>() : QString::fromStdString(goal.dump()));
    Json p = Json::object();
    p["p_name"] = readString(answers, "name");
    p["p_username"] = readString(answers, "username");
    p["p_birth_month"] = valueOrNull(answers, "birth_month");
    p["p_birth_year"] = valueOrNull(answers, "birth_year");
    p["p_state"] = valueOrNull(answers, "state");
    p["p_state_code"] = valueOrNull(answers, "state_code");
    p["p_selected_olympics"] = olympics;
    p["p_experience"] = valueOrNull(answers, "experience");
    p["p_main_goals"] = goals;
    p["p_daily_time"] = valueOrNull(answers, "daily_time");
    p["p_bio"] = valueOrNull(answers, "bio");
    return p;
}

// The answers are taken by value because they are read again after the co_await; the coroutine
// keeps its own copy while it is suspended.
QCoro::Task<> OnboardingService::completeOnboarding(Json answers)
{
    // A missing session is raised like a backend refusal, before any request, so callers handle
    // both in one place.
    if (SupabaseBackend::currentUserId().isEmpty())
        throw OnboardingException(QStringLiteral("not_authenticated"));
    Json params = parametersFor(answers);
    const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("complete_onboarding"), std::move(params));
    if (!reply.is_object())
        throw std::runtime_error("the onboarding reply is not an object");
    if (readBool(reply, "success")) {
        QStringList chosen;
        for (const Json &id : readArray(answers, "selected_olympics"))
            if (id.is_string())
                chosen << id.get<QString>();
        // An exception caught inside this step cannot turn the completed onboarding into a failure
        // for the caller.
        co_await featureChosenOlympiads(std::move(chosen));
        co_return;
    }
    const QString code = readString(reply, "error_code");
    // "internal_error" has no row in the table, so it yields the general message and no page to go
    // back to.
    throw OnboardingException(code.isEmpty() ? QStringLiteral("internal_error") : code);
}

QCoro::Task<> OnboardingService::featureChosenOlympiads(QStringList chosen)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty() || chosen.isEmpty())
        co_return;
    try {
        // Only a student without profile settings yet: one who has edited the profile (and
        // perhaps cleared the list on purpose) keeps it as it is.
        auto query = SupabaseBackend::client().from(QStringLiteral("profile_settings"));
        query.select(QStringLiteral("user_id")).eq(QStringLiteral("user_id"), uid).maybeSingle();
        const backend_client::QueryResult existing = co_await query.execute();
        if (!existing.data.is_null())
            co_return;
        Json ids = Json::array();
        // Takes the first four in the order chosen: six ids give the first four, two give both.
        for (const QString &id : chosen.mid(0, kFeaturedFromOnboarding))
            ids.push_back(id);
        Json patch{{"featured_olympiads", ids}};
        const std::optional<QString> refused = co_await ProfilePageService::instance().saveSettingsPatch(std::move(patch));
        if (refused)
            qCWarning(lcUser) << "⚠️ onboarding: featured olympiads not kept:" << *refused;
    } catch (const std::exception &e) {
        // Swallowed here because completeOnboarding awaits this step: an exception passed on would
        // look like a failed save although the backend has accepted the answers.
        qCWarning(lcUser) << "⚠️ onboarding: featured olympiads not kept:" << e.what();
    }
}

} // namespace kelvra
