/*
 * Derives the request address and the printable address from a model endpoint's base URL, and
 * leaves the validity check to the identity rule.
 */
#include "local_backend/services/ai_model_endpoint.h"

#include "platform/identity/model_address_rule.h"

namespace kelvra::backend {

QUrl AiModelEndpoint::completionsUrl() const
{
    QUrl out = url;
    QString path = out.path();
    // Trailing slashes go first, so /v1 and /v1/ both give /v1/chat/completions.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    out.setPath(path + QStringLiteral("/chat/completions"));
    return out;
}

QString AiModelEndpoint::shownAddress() const
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash).toString();
}

QString AiModelEndpoint::problemWith(const QString &url, const QString &model)
{
    return identity::modelAddressProblem(url, model);
}

} // namespace kelvra::backend
