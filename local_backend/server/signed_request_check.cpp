/*
 * Checks a signed request in a set order: bearer token, header shape, time window, signature,
 * repetition. A request that passes them all is remembered by its signature and yields the token's
 * caller; each failure is a 401.
 */
#include "local_backend/server/signed_request_check.h"

#include <QMessageAuthenticationCode>

namespace kelvra::backend {

namespace {

HttpResponse refusal(const QString &message)
{
    return serviceError(401, message);
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Differences are gathered, not returned at once, so the time taken does not tell where the
    // first one lies.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool isDecimal(const QByteArray &text)
{
    // Sixteen digits fit in a qint64, so the conversion in check() cannot overflow.
    if (text.isEmpty() || text.size() > 16)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

QByteArray bearerToken(const HttpRequest &request)
{
    const QByteArray auth = request.header("authorization");
    return auth.startsWith("Bearer ") ? auth.mid(7).trimmed() : QByteArray();
}

} // namespace

SignedRequestCheck::SignedRequestCheck(QByteArray secret, qint64 windowMs) : m_secret(std::move(secret)), m_windowMs(windowMs)
{
}

std::variant<Caller, HttpResponse> SignedRequestCheck::check(const HttpRequest &request, const AccessKeys &keys, const QDateTime &now)
{
    const auto bearer = keys.bearer(request, now);
    if (bearer.state != AccessKeys::BearerState::User)
        return refusal(QStringLiteral("Sessão inválida ou expirada."));

    const QByteArray ts = request.header("x-kv-ts");
    const QByteArray sig = request.header("x-kv-sig").toLower();
    if (!isDecimal(ts) || sig.size() != 64)
        return refusal(QStringLiteral("Requisição sem assinatura válida."));
    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (std::abs(nowMs - ts.toLongLong()) > m_windowMs)
        return refusal(QStringLiteral("Requisição fora do prazo."));

    // The path as it was sent, without the query.
    const QByteArray path = request.target.split('?').first();
    // The signing key is derived from the bearer token, so a signature made for one token fails
    // with another.
    const QByteArray userKey = QMessageAuthenticationCode::hash(bearerToken(request), m_secret, QCryptographicHash::Sha256);
    const QByteArray message = request.method + '\n' + path + '\n' + ts + '\n' + request.body;
    const QByteArray expected = QMessageAuthenticationCode::hash(message, userKey, QCryptographicHash::Sha256).toHex();
    if (!equalInConstantTime(expected, sig))
        return refusal(QStringLiteral("Assinatura inválida."));

    // Entries outside the window can go: a request with such a timestamp was already refused
    // above.
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = std::abs(nowMs - it.value()) > m_windowMs ? m_seen.erase(it) : std::next(it);
    if (m_seen.contains(sig))
        return refusal(QStringLiteral("Requisição repetida."));
    // Recorded only once the signature has matched, so refused requests leave no entry.
    m_seen.insert(sig, ts.toLongLong());
    return bearer.caller;
}

} // namespace kelvra::backend
