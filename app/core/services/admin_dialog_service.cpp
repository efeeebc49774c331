/*
 * Wraps three remote procedures for operator dialogs so that callers see a plain result instead of
 * an exception. Each method awaits one call and catches whatever it or the reading of the reply
 * throws, logging it at debug level. The dialog's id from the first call is what the caller passes
 * to the other two.
 */
#include "core/services/admin_dialog_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "kelvra/build_config.h"
#include "platform/async/async.h"

#include <QDebug>

namespace kelvra {

AdminDialogService &AdminDialogService::instance()
{
    static AdminDialogService service;
    return service;
}

QCoro::Task<std::optional<AdminDialog>> AdminDialogService::next()
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_dialog_next"));
        // A reply that parses to no dialog returns none without a log line, so only thrown errors
        // are logged.
        co_return AdminDialog::fromJson(reply);
    } catch (...) {
        qCDebug(lcSession) << "⚠️ next:" << describeError(std::current_exception());
        co_return std::nullopt;
    }
}

// The id is taken by value because the coroutine suspends at the call and may outlive the caller's
// string.
QCoro::Task<> AdminDialogService::markShown(QString dialogId)
{
    try {
        const Json params{{"p_dialog_id", dialogId}};
        (void)co_await SupabaseBackend::client().rpc(QStringLiteral("me_dialog_shown"), params);
    } catch (...) {
        qCDebug(lcSession) << "⚠️ shown:" << describeError(std::current_exception());
    }
}

QCoro::Task<bool> AdminDialogService::answer(QString dialogId, AdminDialogChoice choice)
{
    try {
        const Json params{{"p_dialog_id", dialogId},
                          {"p_choice", adminDialogChoiceWire(choice)},
                          {"p_platform", "windows"},
                          {"p_app_version", QString::fromLatin1(build::kVersionName)}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_dialog_answer"), params);
        // Only an object is searched by key. Another kind of reply gets the end iterator and falls
        // to false below.
        const auto it = reply.is_object() ? reply.find("success") : reply.end();
        co_return reply.is_object() && it != reply.end() && it->is_boolean() && it->get<bool>();
    } catch (...) {
        qCDebug(lcSession) << "⚠️ answer:" << describeError(std::current_exception());
        co_return false;
    }
}

} // namespace kelvra
