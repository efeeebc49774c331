/*
 * Checks a model's address and then its name, returning the message for the first rule broken.
 */
#include "platform/identity/model_address_rule.h"

#include <QUrl>

namespace kelvra::identity {

QString modelAddressProblem(const QString &url, const QString &model)
{
    // Only this copy is trimmed; the caller's string keeps its outer spaces.
    const QString text = url.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Informe o endereço do modelo, por exemplo http://127.0.0.1:8080/v1.");
    // Strict mode makes malformed text invalid where QUrl's default would repair it.
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))
        || parsed.host().isEmpty())
        return QStringLiteral("O endereço do modelo deve começar com http:// ou https://, por exemplo http://127.0.0.1:8080/v1.");
    // A bare "?" or "#" at the end counts too.
    if (!parsed.userInfo().isEmpty() || parsed.hasQuery() || parsed.hasFragment())
        return QStringLiteral("O endereço do modelo não pode ter usuário, senha ou parâmetros; a chave vai em campo próprio.");
    if (model.trimmed().isEmpty())
        return QStringLiteral("Informe o nome do modelo.");
    return {};
}

} // namespace kelvra::identity
