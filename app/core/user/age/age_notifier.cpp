/*
 * Keeps one bracket for the whole process and puts it back to under14 on sign-out, through a reset
 * registered while static objects are initialised.
 */
#include "core/user/age/age_notifier.h"

#include "core/supabase/account_data_resets.h"

namespace kelvra {

namespace {
const bool kResetRegistered = AccountDataResets::addSignedOutReset(SignedOutStep::age, "AgeNotifier",
                                                                   [](QString) -> QCoro::Task<> {
                                                                       AgeNotifier::instance().reset();
                                                                       co_return;
                                                                   });
} // namespace

AgeNotifier &AgeNotifier::instance()
{
    static AgeNotifier notifier;
    return notifier;
}

void AgeNotifier::update(AgeBracket bracket)
{
    // Stored before the signal, so a directly connected slot that calls value() gets the new
    // bracket.
    m_value = bracket;
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_age_notifier.cpp"
