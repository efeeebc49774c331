/*
 * Asks the configured backend for one row over plain HTTP, apart from the shared client, and warns
 * the student when the answer shows a wrong key or address. checkAfterStart starts checkAndTell
 * without waiting for it; run makes the request, verdictFor judges status and body, and messageFor
 * gives the text, where an empty one means silence. The window and the reply can disappear during
 * the waits, so both are held through QPointer and tested afterwards.
 */
#include "core/supabase/backend_check.h"

#include "core/app/first_frame.h"
#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/app_message.h"
#include "platform/async/async.h"
#include "platform/json/json.h"
#include "platform/net/http_client.h"
#include "platform/net/reply_wait.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>
#include <QWidget>

namespace kelvra {

// A foreign server can answer 200 too, so there only a JSON array counts, even the empty []. A 401
// means a wrong key only when its message speaks of an API key; another 401 ends as notKelvra,
// like a 404, while a 503 is unreachable.
BackendCheck::Verdict BackendCheck::verdictFor(std::optional<int> status, const QByteArray &body)
{
    if (!status)
        return Verdict::unreachable;
    const auto answer = parseJson(body);
    if (*status == 200)
        return answer && answer->is_array() ? Verdict::ok : Verdict::notKelvra;
    // The backend's own refusal of the key: {"message": "Invalid API key"} (or no key).
    if (*status == 401 && answer && answer->is_object()) {
        const QString message = QString::fromStdString(answer->value("message", std::string()));
        if (message.contains(QLatin1String("API key"), Qt::CaseInsensitive))
            return Verdict::wrongKey;
    }
    // A backend that is there but busy or failing answers 5xx, as it would to any request.
    if (*status >= 500)
        return Verdict::unreachable;
    return Verdict::notKelvra;
}

QString BackendCheck::messageFor(Verdict verdict, const QUrl &projectUrl)
{
    const QString address = projectUrl.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    switch (verdict) {
    case Verdict::wrongKey:
        return QStringLiteral("O servidor em %1 recusou a chave do aplicativo. Confira a chave (--backend-key) e abra o Kelvra de novo.")
            .arg(address);
    case Verdict::notKelvra:
        return QStringLiteral("Não há um servidor do Kelvra em %1. Confira o endereço (--backend-url) e abra o Kelvra de novo.")
            .arg(address);
    case Verdict::ok:
    case Verdict::unreachable:
        break;
    }
    return {};
}

QCoro::Task<BackendCheck::Verdict> BackendCheck::run(QUrl projectUrl, QString publishableKey, std::chrono::milliseconds timeout)
{
    QUrl url = projectUrl;
    // A trailing slash is cut first so that the joined path has no double one: "/api/" and "/api"
    // both become "/api/rest/v1/olympiads".
    url.setPath(projectUrl.path().chopped(projectUrl.path().endsWith(QLatin1Char('/')) ? 1 : 0)
                + QStringLiteral("/rest/v1/olympiads"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("select"), QStringLiteral("slug"));
    query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("apikey", publishableKey.toUtf8());
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(int(timeout.count()));
    // The manager is the reply's parent and can take it along during the wait; the QPointer is
    // then null and the verdict unreachable.
    QPointer<QNetworkReply> reply = net::HttpClient::managerForCurrentThread()->get(request);
    co_await net::replyFinished(reply);
    if (!reply)
        co_return Verdict::unreachable;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP answer, as after a refused connection, Qt leaves this attribute unset.
    if (!status.isValid())
        co_return Verdict::unreachable;
    const int code = status.toInt();
    const QByteArray body = reply->readAll();
    co_return verdictFor(code, body);
}

namespace {
// The root travels as a parameter: a lambda's captures would be gone once it suspends.
QCoro::Task<> checkAndTell(QPointer<QWidget> target)
{
    co_await FirstFrame::whenShown();
    // Tested again after the wait, because the client can be gone by the time the first frame is
    // shown.
    if (!SupabaseBackend::isInitialized())
        co_return;
    // Both values are copied before the next wait: config() returns a reference into state that a
    // reset clears.
    const QUrl url = SupabaseBackend::config().projectUrl;
    const QString key = SupabaseBackend::config().publishableKey;
    const BackendCheck::Verdict verdict = co_await BackendCheck::run(url, key);
    const QString text = BackendCheck::messageFor(verdict, url);
    if (text.isEmpty())
        co_return;
    const bool wrongKey = verdict == BackendCheck::Verdict::wrongKey;
    // The key itself is never logged.
    qCWarning(lcSession).noquote() << "❌ The backend at" << url.toString(QUrl::RemoveUserInfo)
                                   << (wrongKey ? "refused the publishable key" : "is not a Kelvra backend");
    // The log line above is written even when the window is gone; only the message needs it.
    if (!target)
        co_return;
    AppMessageOptions options;
    options.title = wrongKey ? QStringLiteral("Chave do servidor recusada") : QStringLiteral("Endereço do servidor errado");
    options.duration = std::chrono::seconds(20);
    AppMessage::error(target, text, options);
}
} // namespace

void BackendCheck::checkAfterStart(QWidget *root)
{
    if (!SupabaseBackend::isInitialized() || SupabaseBackend::config().embedded)
        return;
    fireAndForget(checkAndTell(QPointer<QWidget>(root)), "BackendCheck.checkAfterStart");
}

} // namespace kelvra
