/*
 * Decides whether the signed-in user should still be asked for an acquisition source, and sends
 * the answer. The decision is looked up in memory, then in the settings store, then in the
 * backend, and a positive finding is written back to the first two. Submitting an answer records
 * the same decision.
 */
#include "core/services/acquisition_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/supabase/supabase_backend.h"

#include <QDebug>

namespace kelvra {

AcquisitionService &AcquisitionService::instance()
{
    static AcquisitionService service;
    return service;
}

// Answers true only when the backend replied without a row for this user. An error answers false
// but records nothing, so a later call tries again.
QCoro::Task<bool> AcquisitionService::needsPrompt()
{
    const QString uid = SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
    if (uid.isEmpty() || uid == m_lookedUpUser)
        co_return false;
    try {
        if (AppStorage::settings().getBool(decidedKey(uid)).value_or(false)) {
            m_lookedUpUser = uid;
            co_return false;
        }
        auto query = SupabaseBackend::client().from(QStringLiteral("user_acquisition"));
        query.select(QStringLiteral("user_id")).eq(QStringLiteral("user_id"), uid).limit(1).maybeSingle();
        const backend_client::QueryResult result = co_await query.execute();
        // Nothing is remembered here, so the query repeats on later calls until an answer is
        // submitted or a row is found.
        if (result.data.is_null())
            co_return true;
        markDecided(uid);
    } catch (const std::exception &e) {
        qCWarning(lcApp) << "AcquisitionService.needsPrompt: " << e.what();
    }
    co_return false;
}

QCoro::Task<bool> AcquisitionService::submit(std::optional<AcquisitionSource> source)
{
    const QString uid = SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
    if (uid.isEmpty())
        co_return false;
    try {
        Json params = Json::object();
        // No source is sent as JSON null, and a successful call then counts as decided just like a
        // real choice.
        params["p_source"] = source ? Json(acquisitionWireValue(*source).toStdString()) : Json(nullptr);
        co_await SupabaseBackend::client().rpc(QStringLiteral("submit_acquisition_source"), std::move(params));
        markDecided(uid);
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcApp) << "AcquisitionService.submit: " << e.what();
    }
    co_return false;
}

void AcquisitionService::markDecided(const QString &userId)
{
    // Memory is set first, so if the settings write fails the user still counts as decided until
    // another user's decision takes this slot. The failure is caught here, so submit() still
    // answers true.
    m_lookedUpUser = userId;
    try {
        AppStorage::settings().setBool(decidedKey(userId), true);
    } catch (const std::exception &e) {
        qCWarning(lcApp) << "AcquisitionService._markDecided: " << e.what();
    }
}

} // namespace kelvra
