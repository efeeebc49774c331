/*
 * Settles which backend the process talks to, taking the first source that has an address: the
 * run-time choice on qApp, then the build's Base64 texts, then the embedded backend. Address and
 * key come from the same source and are never mixed. A single validity check at the end covers all
 * three branches.
 */
#include "core/app/backend_config.h"

#include "kelvra/build_config.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QVariant>
#include <stdexcept>

namespace kelvra {

namespace {
QString decodeText(const QByteArray &b64, const char *what)
{
    // The abort option makes a stray character fail the decoding; by default Qt skips it and
    // returns altered bytes.
    const auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::runtime_error(std::string("malformed Base64 in the build's ") + what);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(*decoded);
    if (utf8.hasError())
        throw std::runtime_error(std::string("the build's ") + what + " is not UTF-8");
    return text;
}
} // namespace

BackendConfig decodeBackendConfig(const QByteArray &urlB64, const QByteArray &keyB64)
{
    BackendConfig config;
    const QString chosen = qApp ? qApp->property(kRunTimeBackendUrlProperty).toString() : QString();
    if (!chosen.isEmpty()) {
        config.projectUrl = QUrl(chosen, QUrl::StrictMode);
        config.publishableKey = qApp->property(kRunTimeBackendKeyProperty).toString();
    } else if (!urlB64.isEmpty()) {
        config.projectUrl = QUrl(decodeText(urlB64, "backend URL"), QUrl::StrictMode);
        config.publishableKey = decodeText(keyB64, "backend key");
    } else if (qApp) {
        // Set in this branch alone, so a backend chosen at run time counts as not embedded even
        // when it runs locally.
        config.embedded = true;
        config.projectUrl = QUrl(qApp->property(kLocalBackendUrlProperty).toString());
        config.publishableKey = qApp->property(kLocalBackendKeyProperty).toString();
    }
    if (!config.isValid())
        throw std::runtime_error("no usable backend address or key");
    return config;
}

BackendConfig decodeBackendConfig()
{
    return decodeBackendConfig(QByteArray(build::kBackendUrlB64), QByteArray(build::kBackendKeyB64));
}

} // namespace kelvra
