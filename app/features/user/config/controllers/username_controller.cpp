/*
 * Drives the username form: loading the current name, checking a typed one after a pause, and
 * changing or reverting it. checkAvailability() notes the text in m_lastSent and starts the timer,
 * which leads to runCheck(); both compare against m_lastSent so that an overtaken text is dropped.
 * The cooldown is worked out from m_lastChange, and a successful change updates the fields here
 * without loading again.
 */
#include "features/user/config/controllers/username_controller.h"

#include "core/utils/counted_word.h"

#include "core/user/services/user_profile_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/identity/username_rule.h"

#include <QPointer>
#include <algorithm>

namespace kelvra {

UsernameController::UsernameController(TimerSource &timers, QObject *parent) : QObject(parent), m_timers(timers) {}

UsernameController::~UsernameController()
{
    dispose();
}

// Stops a waiting check and silences notify(). Calling it twice does no harm, as the destructor
// calls it again.
void UsernameController::dispose()
{
    m_checkTimer.cancel();
    m_disposed = true;
}

void UsernameController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

QCoro::Task<> UsernameController::load()
{
    m_loading = true;
    m_error.reset();
    notify();
    QPointer<UsernameController> self = this;
    const UsernameInfo info = co_await ProfilePageService::instance().getUsernameInfo();
    // The fields below belong to the controller, which may be gone by the time the answer arrives.
    if (!self)
        co_return;
    m_username = info.username;
    m_previous = info.previousUsername;
    m_lastChange = info.lastChange;
    m_loading = false;
    notify();
}

std::optional<qint64> UsernameController::wholeDaysElapsed() const
{
    if (!m_lastChange)
        return std::nullopt;
    // 90000 seconds count as 1 day. One second below zero gives -((1 + 86399) / 86400) = -1, where
    // plain division would give 0.
    const qint64 secs = m_lastChange->secsTo(Clock::now());
    // Rounded down, also below zero (a change after the device's clock).
    return secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
}

bool UsernameController::canChange() const
{
    const auto elapsed = wholeDaysElapsed();
    // Days count when complete: after 6 days and 23 hours the elapsed value is 6, and the change
    // is still refused. With no change on record it is allowed.
    return !elapsed || *elapsed >= kCooldownDays;
}

int UsernameController::daysRemaining() const
{
    const auto elapsed = wholeDaysElapsed();
    if (!elapsed || *elapsed >= kCooldownDays)
        return 0;
    // 3 days elapsed leave 4. A last change 2 days ahead of the clock would give 9, which the
    // clamp brings down to 7.
    return int(std::clamp<qint64>(kCooldownDays - *elapsed, 1, kCooldownDays));
}

bool UsernameController::canSubmit(const QString &typed) const
{
    const QString text = normalized(typed);
    // An empty m_available equals neither true nor false, so with no answer held the name cannot
    // be submitted, and blockedReason() does not call it unavailable either.
    return !text.isEmpty() && text != m_username.toLower() && m_available == true;
}

std::optional<QString> UsernameController::blockedReason(const QString &typed) const
{
    const QString text = normalized(typed);
    if (text.isEmpty() || m_checking || canSubmit(typed))
        return std::nullopt;
    if (text == m_username.toLower())
        return QStringLiteral("Esse já é o seu username.");
    // The rule comes before the availability answer, so a malformed name is told what to correct.
    if (auto problem = ruleProblem(text))
        return problem;
    if (m_available == false)
        return QStringLiteral("Esse username não está disponível.");
    return std::nullopt;
}

std::optional<QString> UsernameController::ruleProblem(const QString &text)
{
    if (identity::isValidUsername(text))
        return std::nullopt;
    // isLetter() also accepts accented letters such as "é" (233), so the limit of 128 is what
    // keeps them out.
    const auto isAsciiLetter = [](QChar c) { return c.isLetter() && c.unicode() < 128; };
    const auto isAsciiDigit = [](QChar c) { return c.isDigit() && c.unicode() < 128; };
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('_'); };
    if (text.size() < identity::kUsernameMinLength)
        return QStringLiteral("Use pelo menos %1 caracteres.").arg(identity::kUsernameMinLength);
    if (text.size() > identity::kUsernameMaxLength)
        return QStringLiteral("Use no máximo %1 caracteres.").arg(identity::kUsernameMaxLength);
    if (!isAsciiLetter(text.front()))
        return QStringLiteral("Comece com uma letra.");
    for (const QChar c : text) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && !isSeparator(c))
            return QStringLiteral("Use só letras sem acento, números, pontos e sublinhados (_).");
    }
    if (isSeparator(text.back()))
        return QStringLiteral("Termine com uma letra ou um número.");
    // Reached by elimination: the name is invalid, yet its length, first letter, characters and
    // ending have all passed.
    return QStringLiteral("Não junte dois pontos ou dois sublinhados.");
}

void UsernameController::checkAvailability(const QString &typed)
{
    // Each edit restarts the wait. If "ana" is typed and "anab" follows 200 ms later, only "anab"
    // is sent, 600 ms after the first edit.
    m_checkTimer.cancel();
    const QString text = normalized(typed);
    if (text.isEmpty() || text == m_username.toLower() || !identity::isValidUsername(text)) {
        m_available.reset();
        m_checking = false;
        notify();
        return;
    }
    m_lastSent = text;
    m_checking = true;
    notify();
    QPointer<UsernameController> self = this;
    // The callback holds a QPointer and its own copy of the text, as it runs after this call has
    // returned.
    m_checkTimer.start(m_timers, kCheckDelay, [self, text] {
        if (self && self->m_lastSent == text)
            fireAndForget(self->runCheck(text), "username availability");
    });
}

QCoro::Task<> UsernameController::runCheck(QString text)
{
    QPointer<UsernameController> self = this;
    const UserProfileService::UsernameCheck answer = co_await UserProfileService::instance().checkUsername(text);
    // If "ana12" was typed while "ana1" was being checked, the answer for "ana1" is dropped here,
    // and m_checking stays true for the newer check.
    if (!self || self->m_lastSent != text)
        co_return;
    m_available = answer.available;
    m_checking = false;
    notify();
}

// A code not listed gets the general message at the end, so a new server code still shows
// something. The days matter only for "cooldown".
QString UsernameController::messageFor(const QString &code, std::optional<int> daysRemaining)
{
    if (code == QLatin1String("cooldown"))
        return QStringLiteral("Aguarde %1 para trocar o nome de usuário.").arg(counted(daysRemaining.value_or(kCooldownDays), QStringLiteral("dia"), QStringLiteral("dias")));
    if (code == QLatin1String("username_taken"))
        return QStringLiteral("Este nome de usuário já está em uso.");
    if (code == QLatin1String("username_reserved"))
        return QStringLiteral("Esse nome de usuário é reservado.");
    if (code == QLatin1String("invalid_username"))
        return QStringLiteral("Nome de usuário inválido. Use 3 a 20 caracteres, começando com letra.");
    return QStringLiteral("Erro ao trocar username. Tente novamente.");
}

QCoro::Task<bool> UsernameController::changeUsername(QString newName)
{
    m_changing = true;
    m_error.reset();
    m_success.reset();
    notify();
    QPointer<UsernameController> self = this;
    const QString trimmed = newName.trimmed();
    const UsernameChangeResult result = co_await ProfilePageService::instance().changeUsername(trimmed);
    // The caller still gets the result when the controller is gone; only the fields are left
    // alone.
    if (!self)
        co_return result.success;
    if (result.success) {
        // Saved before m_username is overwritten, or the old name would be lost to the revert.
        // Changing "ana" to "bia" leaves "ana" as the previous name.
        m_previous = m_username;
        m_username = trimmed.toLower();
        // Starts the cooldown on the local clock, so daysRemaining() gives 7 straight after a
        // change.
        m_lastChange = Clock::now();
        m_available.reset();
        m_checking = false;
        // Makes a check still under way fail its comparison in runCheck(), so its answer cannot
        // refill m_available after the change.
        m_lastSent.clear();
        m_success = QStringLiteral("Nome de usuário alterado para @%1!").arg(m_username);
        UserProfileService::instance().clearCache();
    } else {
        const QString code = result.error.value_or(QStringLiteral("unknown"));
        // A cooldown reply without its days: the days counted here, 7 when none are.
        std::optional<int> days = result.daysRemaining;
        if (code == QLatin1String("cooldown") && !days)
            days = daysRemaining() > 0 ? daysRemaining() : kCooldownDays;
        m_error = messageFor(code, days);
    }
    m_changing = false;
    notify();
    co_return result.success;
}

QCoro::Task<bool> UsernameController::revertUsername()
{
    if (!canRevert())
        co_return false;
    // A revert is an ordinary change: on success the two names trade places and the cooldown
    // starts again. The name is copied into the parameter, so overwriting m_previous during the
    // change does not affect it.
    const bool ok = co_await changeUsername(*m_previous);
    co_return ok;
}

// Does not emit changed(), so a view that clears the messages must redraw by other means.
void UsernameController::clearMessages()
{
    m_error.reset();
    m_success.reset();
}

} // namespace kelvra

#include "moc_username_controller.cpp"
