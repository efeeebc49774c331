/*
 * Gives the guardian page one object to read and listen to, keeping no state of its own. Reads and
 * invitation calls go to GuardianStatusService and the age bracket comes from AgeNotifier, whose
 * signals are both passed on as changed().
 */
#include "features/user/config/controllers/teen_guardian_controller.h"

#include "core/app/contact_addresses.h"
#include "core/app/service_addresses.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_status_service.h"

namespace kelvra {

TeenGuardianController::TeenGuardianController(QObject *parent) : QObject(parent)
{
    connect(&GuardianStatusService::instance(), &GuardianStatusService::changed, this, &TeenGuardianController::changed);
    connect(&AgeNotifier::instance(), &AgeNotifier::changed, this, &TeenGuardianController::changed);
}

const std::optional<TeenGuardianStatus> &TeenGuardianController::status() const
{
    return GuardianStatusService::instance().status();
}

bool TeenGuardianController::showsAiRow() const
{
    // Excludes one bracket instead of listing the allowed ones, so a bracket added later would
    // show the row.
    return AgeNotifier::instance().value() != AgeBracket::under14;
}

QCoro::Task<> TeenGuardianController::refresh(bool force)
{
    (void)co_await GuardianStatusService::instance().refresh(force);
}

// The address is taken by value, since a reference could outlive the caller's string once the
// coroutine is suspended.
QCoro::Task<> TeenGuardianController::invite(QString email)
{
    co_await GuardianStatusService::instance().invite(std::move(email));
}

QCoro::Task<> TeenGuardianController::resendInvite()
{
    co_await GuardianStatusService::instance().resendInvite();
}

QCoro::Task<> TeenGuardianController::cancelInvite()
{
    co_await GuardianStatusService::instance().cancelInvite();
}

QString TeenGuardianController::guardianPanelAddress()
{
    return ServiceAddresses::fromBuild().webOrigin + QStringLiteral("/responsavel");
}

QString TeenGuardianController::supportAddress()
{
    return supportEmailAddress();
}

} // namespace kelvra

#include "moc_teen_guardian_controller.cpp"
