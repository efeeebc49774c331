#include "local_backend/services/ai_model_endpoint.h"

namespace kelvra::backend {

QUrl AiModelEndpoint::completionsUrl() const
{
    QUrl out = url;
    QString path = out.path();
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
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (url.trimmed().isEmpty())
        return QStringLiteral("Informe o endereço do modelo, por exemplo http://127.0.0.1:8080/v1.");
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))
        || parsed.host().isEmpty())
        return QStringLiteral("O endereço do modelo deve começar com http:// ou https://, por exemplo http://127.0.0.1:8080/v1.");
    if (!parsed.userInfo().isEmpty() || parsed.hasQuery() || parsed.hasFragment())
        return QStringLiteral("O endereço do modelo não pode ter usuário, senha ou parâmetros; a chave vai em campo próprio.");
    if (model.trimmed().isEmpty())
        return QStringLiteral("Informe o nome do modelo.");
    return {};
}

} // namespace kelvra::backend
