/*
 * Calls backend functions for the user's age data and hands the bracket they return to
 * AgeNotifier, where it is shared. syncOnStartup also notes whose account was synced, for
 * syncedForCurrentUser, and keeps newly unlocked keys until consumePendingUnlocks takes them;
 * unlockCopy turns such keys into a text. A std::exception from a call is caught and logged here,
 * and the caller gets the bracket already held, no details, or a failed result instead.
 */
#include "core/user/age/age_service.h"

#include "core/utils/counted_word.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"

#include <QDebug>
#include <cmath>

namespace kelvra {

namespace {
// Any JSON number, truncated toward zero; nullopt when missing or not a number.
std::optional<int> truncatedInt(const Json &o, const char *key)
{
    // 3.9 gives 3 and -3.9 gives -3; a number sent as text, such as "3", gives none.
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number())
        return std::nullopt;
    return static_cast<int>(std::trunc(it->get<double>()));
}

BirthDateChangeResult failedChange()
{
    // The code "error" matches none of the cases in birthDateErrorMessage, so it leads to the
    // general message.
    BirthDateChangeResult r;
    r.errorCode = QStringLiteral("error");
    return r;
}
} // namespace

AgeService &AgeService::instance()
{
    static AgeService service;
    return service;
}

QCoro::Task<AgeBracket> AgeService::syncOnStartup()
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("fn_get_age_unlocks"));
        // Throwing sends a malformed reply down the same path as a failed call: logged, with the
        // notifier and m_syncedFor left as they were.
        if (!reply.is_object())
            throw std::runtime_error("the age reply is not an object");
        const AgeBracket bracket = ageBracketFromWire(readString(reply, "bracket"));
        AgeNotifier::instance().update(bracket);
        m_syncedFor = SupabaseBackend::currentUserId();
        // An empty list leaves earlier keys waiting, while a list with keys replaces them.
        // Assigning it regardless would let a second sync erase unlocks that nobody has taken yet.
        if (const QStringList unlocked = readStringList(reply, "newly_unlocked"); !unlocked.isEmpty())
            m_pendingUnlocks = unlocked;
        co_return bracket;
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ age sync failed:" << e.what();
    }
    co_return AgeNotifier::instance().value();
}

bool AgeService::syncedForCurrentUser() const
{
    // An empty id is ruled out first, because with nobody signed in it would equal an m_syncedFor
    // that is still empty.
    const QString uid = SupabaseBackend::currentUserId();
    return !uid.isEmpty() && uid == m_syncedFor;
}

std::optional<QStringList> AgeService::consumePendingUnlocks()
{
    // The exchange empties the member while reading it, so a set of keys is handed out once.
    auto out = std::exchange(m_pendingUnlocks, std::nullopt);
    if (out && out->isEmpty())
        return std::nullopt;
    return out;
}

QCoro::Task<std::optional<BirthDateInfo>> AgeService::getBirthDateInfo()
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("fn_my_age_bracket"));
        if (!reply.is_object())
            throw std::runtime_error("the birth-date reply is not an object");
        BirthDateInfo info;
        info.bracket = ageBracketFromWire(readString(reply, "bracket"));
        // Reading the details also refreshes the shared bracket, but not m_syncedFor or the
        // waiting unlocks.
        AgeNotifier::instance().update(info.bracket);
        // Month and year stay absent when the reply lacks them, while the counts below fall back
        // to 0, so a missing free_changes_left reads as no free change.
        info.month = truncatedInt(reply, "birth_month");
        info.year = truncatedInt(reply, "birth_year");
        info.changeCount = truncatedInt(reply, "change_count").value_or(0);
        info.freeChangesLeft = truncatedInt(reply, "free_changes_left").value_or(0);
        info.cooldownDaysRemaining = truncatedInt(reply, "cooldown_days_remaining").value_or(0);
        co_return info;
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ birth-date details failed:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<BirthDateChangeResult> AgeService::updateBirthDate(int month, int year)
{
    try {
        const Json params{{"p_month", month}, {"p_year", year}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("update_birth_date"), params);
        if (!reply.is_object())
            co_return failedChange();
        BirthDateChangeResult r;
        r.success = readBool(reply, "success");
        // A refused change keeps the bracket already held; the error code and the numbers are
        // copied in both cases.
        if (r.success)
            AgeNotifier::instance().update(ageBracketFromWire(readString(reply, "bracket")));
        r.errorCode = optString(reply, "error_code");
        r.daysRemaining = truncatedInt(reply, "days_remaining");
        r.freeChangesLeft = truncatedInt(reply, "free_changes_left");
        co_return r;
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ birth-date change failed:" << e.what();
    }
    co_return failedChange();
}

QString AgeService::birthDateErrorMessage(const std::optional<QString> &errorCode, std::optional<int> daysRemaining)
{
    const QString code = errorCode.value_or(QString());
    // 35 fills in when the number of days is missing. A missing or unknown code passes all the
    // cases and ends at the general message.
    if (code == QLatin1String("cooldown"))
        return QStringLiteral("Você já alterou sua data de nascimento. Tente de novo em %1.").arg(counted(daysRemaining.value_or(35), QStringLiteral("dia"), QStringLiteral("dias")));
    if (code == QLatin1String("downgrade_not_allowed"))
        return QStringLiteral("Não é possível trocar por uma data que diminua sua faixa etária.");
    if (code == QLatin1String("implausible_date"))
        return QStringLiteral("Data de nascimento inválida.");
    if (code == QLatin1String("guardian_supervised"))
        return QStringLiteral("Sua conta é supervisionada: quem corrige a data é o seu responsável, no painel dele.");
    if (code == QLatin1String("age_below_minimum"))
        return QStringLiteral("O Kelvra é para quem tem 12 anos ou mais.");
    if (code == QLatin1String("not_authenticated"))
        return QStringLiteral("Sessão expirada. Entre novamente.");
    return QStringLiteral("Não foi possível salvar a data. Tente novamente.");
}

std::optional<UnlockCopy> AgeService::unlockCopy(const QStringList &keys)
{
    // public_name is tested first, so when both keys arrive together only the text for 16 is
    // given, whatever their order in the list. Other keys alone give no text.
    if (keys.contains(QStringLiteral("public_name")))
        return UnlockCopy{QStringLiteral("Você completou 16 anos!"),
                          QStringLiteral("Agora seu nome pode aparecer no ranking e no seu perfil público, e você pode "
                                         "mostrar sua bio. Nada mudou sozinho: quem decide é você, em Configurações › "
                                         "Privacidade.")};
    if (keys.contains(QStringLiteral("ai_chat")))
        return UnlockCopy{QStringLiteral("Você completou 14 anos!"),
                          QStringLiteral("A Kelvra AI e o estado no perfil passam a existir para você. Até os 15, quem "
                                         "libera é o seu responsável, no painel dele.")};
    return std::nullopt;
}

} // namespace kelvra
