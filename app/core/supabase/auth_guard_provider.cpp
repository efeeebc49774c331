#include "core/supabase/auth_guard_provider.h"

namespace kelvra {

AuthGuardProvider::AuthGuardProvider(QObject *parent) : QObject(parent) {}

AuthGuardProvider::~AuthGuardProvider() = default;

QString AuthGuardProvider::getInitialRoute()
{
    if (m_isPasswordRecovery)
        return QStringLiteral("/reset-password");
    if (!m_isLoggedIn)
        return m_presentationSeen ? QStringLiteral("/auth") : QStringLiteral("/presentation");
    if (m_isGuardianAccount) {
        const auto link = m_pending.consume();
        return link && link->startsWith(QLatin1String("/responsavel")) ? *link : QStringLiteral("/responsavel");
    }
    if (!m_profile || !m_profile->onboardingCompleted)
        return QStringLiteral("/onboarding");
    return m_pending.consume().value_or(QStringLiteral("/hoje"));
}

void AuthGuardProvider::setStateForTests(const State &state)
{
    m_isInitialized = state.isInitialized;
    m_isLoggedIn = state.isLoggedIn;
    m_isPasswordRecovery = state.isPasswordRecovery;
    m_presentationSeen = state.presentationSeen;
    m_profile = state.profile;
    m_isGuardianAccount = state.isGuardianAccount;
    m_ageBracket = state.ageBracket;
    Q_EMIT changed();
}

} // namespace kelvra
