/*
 * Keeps the checking flag, the availability and the message in line with the latest username text.
 * setText() settles empty or badly formed text on the spot and sends the rest to ask(), at once or
 * through the debounce timer. State is written before changed() is emitted, so listeners read a
 * finished result.
 */
#include "features/user/onboarding/steps/username_check.h"

#include "core/user/services/user_profile_service.h"
#include "features/user/onboarding/steps/identity_rules.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

UsernameCheck::UsernameCheck(TimerSource *timers, QObject *parent)
    : QObject(parent), m_timers(timers ? *timers : TimerSource::system())
{
}

void UsernameCheck::setText(const QString &text, bool immediately)
{
    m_text = text.trimmed();
    // A wait begun for the previous text must not fire for this one.
    m_debounce.cancel();
    m_message.reset();
    if (m_text.isEmpty()) {
        m_checking = false;
        m_available.reset();
    } else if (auto refusal = IdentityRules::usernameMessage(m_text)) {
        m_checking = false;
        m_available = false;
        m_message = refusal;
    } else {
        m_checking = true;
        // Drops the last answer, which was about other text.
        m_available.reset();
        if (immediately)
            fireAndForget(ask(m_text), "username check");
        else
            m_debounce.start(m_timers, kDebounce, [this] { fireAndForget(ask(m_text), "username check"); });
    }
    Q_EMIT changed();
}

void UsernameCheck::refuse(const QString &message)
{
    m_debounce.cancel();
    m_checking = false;
    m_available = false;
    m_message = message;
    Q_EMIT changed();
}

// The text is taken by value: the coroutine needs its own copy to compare after the wait.
QCoro::Task<> UsernameCheck::ask(QString text)
{
    // The object may be destroyed while the request is under way, so it is checked before any
    // member is touched.
    QPointer<UsernameCheck> self = this;
    const UserProfileService::UsernameCheck answer = co_await UserProfileService::instance().checkUsername(text);
    // A newer text has its own check under way; this answer is no longer about the field.
    if (!self || m_text != text)
        co_return;
    m_checking = false;
    m_available = answer.available;
    if (answer.available)
        m_message.reset();
    else
        m_message = IdentityRules::reasonMessage(answer.reason);
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_username_check.cpp"
