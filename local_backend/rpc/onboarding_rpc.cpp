// Sign-in, onboarding and presentation: the first profile answers, checked and kept in
// the student's profile row.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QRegularExpression>

namespace kelvra::backend {

namespace {

Json refused(const char *code)
{
    return Json{{"success", false}, {"error_code", code}};
}

// The first refusal of the answers, or nothing when they may be kept.
std::optional<const char *> refusalOf(RpcCall &call, const QString &uid)
{
    const QString name = readString(call.params, "p_name").trimmed();
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    if (name.size() < 3 || name.size() > 40 || !name.contains(letter))
        return "invalid_name";
    const QString username = readString(call.params, "p_username").trimmed().toLower();
    static const QRegularExpression handle(QStringLiteral("^[a-z][a-z0-9_]{2,19}$"));
    if (!handle.match(username).hasMatch())
        return "invalid_username";
    static const QStringList reserved{QStringLiteral("admin"), QStringLiteral("kelvra"), QStringLiteral("suporte"),
                                      QStringLiteral("moderador")};
    if (reserved.contains(username))
        return "username_reserved";
    if (call.db.one(QStringLiteral("SELECT 1 FROM user_profiles WHERE lower(username) = ? AND user_id <> ?"), {username, uid}))
        return "username_taken";
    const auto month = optInt(call.params, "p_birth_month");
    const auto year = optInt(call.params, "p_birth_year");
    if (!month || !year)
        return "birth_date_required";
    const QDate today = call.now.addSecs(-3 * 3600).date();
    if (*month < 1 || *month > 12 || *year < 1900 || QDate(int(*year), int(*month), 1) > today)
        return "implausible_date";
    int age = today.year() - int(*year);
    if (today.month() < *month)
        --age;
    if (age < 12)
        return "age_below_minimum";
    const QString bio = readString(call.params, "p_bio");
    if (bio.size() > 200 || bio.count(QLatin1Char('\n')) >= 5)
        return "invalid_bio";
    return std::nullopt;
}

QVariant textOrNull(const Json &params, const char *key)
{
    const auto v = optString(params, key);
    return v ? QVariant(*v) : QVariant();
}

} // namespace

void registerOnboardingRpc(ApiCatalogue &catalogue)
{
    catalogue.addProcedure(
        QStringLiteral("complete_onboarding"),
        {{QStringLiteral("p_name")}, {QStringLiteral("p_username")}, {QStringLiteral("p_birth_month")},
         {QStringLiteral("p_birth_year")}, {QStringLiteral("p_state"), false}, {QStringLiteral("p_state_code"), false},
         {QStringLiteral("p_selected_olympics"), false}, {QStringLiteral("p_experience"), false},
         {QStringLiteral("p_main_goals"), false}, {QStringLiteral("p_daily_time"), false}, {QStringLiteral("p_bio"), false}},
        [](RpcCall &call) -> Json {
            const QString uid = call.requireUser();
            if (!call.db.one(QStringLiteral("SELECT 1 FROM user_profiles WHERE user_id = ?"), {uid}))
                return refused("profile_not_found");
            if (const auto code = refusalOf(call, uid))
                return refused(*code);
            const QString now = timestampText(call.now);
            call.db.exec(
                QStringLiteral("UPDATE user_profiles SET name = ?, username = ?, birth_month = ?, birth_year = ?, state = ?, "
                               "state_code = ?, experience = ?, main_goals = ?, daily_time = ?, bio = ?, "
                               "onboarding_completed = 1, onboarding_completed_at = coalesce(onboarding_completed_at, ?), "
                               "updated_at = ? WHERE user_id = ?"),
                {readString(call.params, "p_name").trimmed(), readString(call.params, "p_username").trimmed().toLower(),
                 QVariant(qint64(readInt(call.params, "p_birth_month"))), QVariant(qint64(readInt(call.params, "p_birth_year"))),
                 textOrNull(call.params, "p_state"), textOrNull(call.params, "p_state_code"),
                 textOrNull(call.params, "p_experience"), toJsonText(readArray(call.params, "p_main_goals")),
                 textOrNull(call.params, "p_daily_time"), textOrNull(call.params, "p_bio"), now, now, uid});
            return Json{{"success", true}};
        });
}

} // namespace kelvra::backend
