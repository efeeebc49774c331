/*
 * Fetches the report catalog and sends reports, letting failures of either call out as one
 * exception type. The shared instance keeps the last catalog read and its time, while submit keeps
 * nothing between calls. Both catch whatever their backend call or the reading of its reply
 * throws, and hand it to rethrowAsReportException, which settles the code that selects the user's
 * message.
 */
#include "core/services/report_service.h"

#include "core/services/report_exception.h"
#include "core/supabase/supabase_backend.h"
#include "kelvra/build_config.h"
#include "platform/async/clock.h"
#include "platform/backend_client/backend_error.h"

namespace kelvra {

using backend_client::BackendError;

namespace {

// The backend's refusal keeps its code (the business error's message); anything else,
// a reply of the wrong shape included, is a network failure.
[[noreturn]] void rethrowAsReportException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ReportException &) {
        // Already in final form; without this clause the last one would replace its code with
        // "network_error".
        throw;
    } catch (const BackendError &e) {
        if (e.isNetworkError() || e.code() == QLatin1String("invalid_response"))
            throw ReportException(QString::fromLatin1(ReportException::kNetworkError));
        // The message serves as the code, so "already_reported" reaches messageFor unchanged and
        // finds its text there.
        throw ReportException(e.message());
    } catch (...) {
        // This also takes the std::invalid_argument that ReportCatalog::fromJson throws for an
        // unreadable catalog.
        throw ReportException(QString::fromLatin1(ReportException::kNetworkError));
    }
}

} // namespace

ReportService &ReportService::instance()
{
    static ReportService service;
    return service;
}

void ReportService::resetForTests()
{
    m_catalog.reset();
    m_fetchedAtMs = 0;
}

QString ReportService::appVersion()
{
    return QStringLiteral("%1+%2").arg(QLatin1String(build::kVersionName), QLatin1String(build::kVersionCode));
}

// A held catalog is served up to an age of 21,599,999 ms and fetched again from 21,600,000 ms on.
// Calls that overlap while none is fresh each fetch, and the last to finish is the one kept.
QCoro::Task<ReportCatalog> ReportService::catalog()
{
    // A copy: QCoro's co_return moves from a non-const lvalue, which would empty the held one.
    if (m_catalog && Clock::nowMs() - m_fetchedAtMs < kCatalogMaxAge.count())
        co_return ReportCatalog(*m_catalog);
    std::exception_ptr failure;
    ReportCatalog fresh;
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_report_catalog"));
        if (!reply.is_object())
            throw ReportException(QString::fromLatin1(ReportException::kNetworkError));
        fresh = ReportCatalog::fromJson(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        rethrowAsReportException(failure);
    // Reached only with a fully read catalog; after a failure the old copy and its time stay
    // untouched, so an expired one is fetched again on the next call.
    m_catalog = fresh;
    m_fetchedAtMs = Clock::nowMs();
    co_return fresh;
}

QCoro::Task<QString> ReportService::submit(QString description, QString subkindCode, QStringList tagCodes, ReportTarget target)
{
    // A description of spaces only becomes empty here and is sent as null.
    const QString trimmed = description.trimmed();
    Json tags = Json::array();
    for (const QString &code : std::as_const(tagCodes))
        tags.push_back(code);
    Json context = Json::object();
    for (auto it = target.context.cbegin(); it != target.context.cend(); ++it)
        context[it.key().toStdString()] = it.value();
    // Set after the target's own entries are copied, so these two values win over entries of the
    // same name.
    context["platform"] = kPlatform;
    context["app_version"] = appVersion();
    const Json params{{"p_kind", target.kind},
                      {"p_subkind", subkindCode},
                      {"p_target_type", reportTargetTypeWire(target.type)},
                      {"p_target_id", target.targetId ? Json(*target.targetId) : Json(nullptr)},
                      {"p_tags", tags},
                      {"p_description", trimmed.isEmpty() ? Json(nullptr) : Json(trimmed)},
                      {"p_route", target.route},
                      {"p_context", context}};
    std::exception_ptr failure;
    QString reference;
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("submit_report"), params);
        if (!reply.is_object())
            throw ReportException(QString::fromLatin1(ReportException::kNetworkError));
        const auto code = reply.find("code");
        // A missing or null code still counts as sent and leaves the reference empty; a code of
        // another type, such as a number, is reported as a network error.
        if (code != reply.end() && !code->is_null()) {
            if (!code->is_string())
                throw ReportException(QString::fromLatin1(ReportException::kNetworkError));
            reference = QString::fromStdString(code->get<std::string>());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        rethrowAsReportException(failure);
    co_return reference;
}

} // namespace kelvra
