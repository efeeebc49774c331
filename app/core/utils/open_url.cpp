/*
 * Turns typed text into an address and tries several ways of handing it to the system.
 * parseAddress supplies a missing scheme, openAddress tries the parsed URL and its encoded text,
 * and openURL falls back to the trimmed text before giving up. webLinkTarget stands apart: it
 * checks a link and returns its target without launching anything.
 */
#include "core/utils/open_url.h"

#include "platform/system/url_opener.h"

#include <QUrl>
#include <optional>

namespace kelvra {

using system::UrlLauncher;

OpenUrlError::OpenUrlError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

namespace {

// A lenient reading of the text; a host typed without a scheme is read as https.
std::optional<QUrl> parseAddress(const QString &trimmed)
{
    std::optional<QUrl> address;
    const QUrl direct(trimmed, QUrl::TolerantMode);
    if (direct.isValid() && !trimmed.isEmpty())
        address = direct;
    // "obmep.org.br/provas" parses as a valid URL with no scheme, so validity alone is not enough
    // to keep the direct reading.
    if (!address || address->scheme().isEmpty()) {
        const QUrl withScheme(QStringLiteral("https://") + trimmed, QUrl::TolerantMode);
        if (withScheme.isValid() && !trimmed.isEmpty()
            && (withScheme.scheme() == QLatin1String("https") || withScheme.scheme() == QLatin1String("http")))
            address = withScheme;
    }
    return address;
}

void openAddress(const QUrl &url, const QString &text)
{
    const QString asText = url.toString(QUrl::FullyEncoded);
    if (UrlLauncher::canLaunch(url)) {
        // The encoded text is tried only if launching the URL fails. The throw below is caught in
        // openURL, which makes one more attempt.
        if (UrlLauncher::launch(url) || UrlLauncher::launchText(asText))
            return;
        throw OpenUrlError(QStringLiteral("Não foi possível abrir: ") + text);
    }
    if (!UrlLauncher::launchText(asText))
        throw OpenUrlError(QStringLiteral("Não foi possível abrir: ") + text);
}

} // namespace

std::optional<QUrl> webLinkTarget(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + trimmed, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // An address with another scheme, such as "mailto:", keeps it above and is refused here.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void openURL(const QString &text)
{
    const QString trimmed = text.trimmed();
    const std::optional<QUrl> address = parseAddress(trimmed);
    if (!address) {
        if (!UrlLauncher::launchText(trimmed))
            throw OpenUrlError(QStringLiteral("Não foi possível abrir (string fallback): ") + text);
        return;
    }
    try {
        openAddress(*address, text);
    } catch (const std::exception &e) {
        // Last attempt, with the text as typed apart from outer spaces; if it fails too, the new
        // error carries the earlier message.
        if (UrlLauncher::launchText(trimmed))
            return;
        throw OpenUrlError(QStringLiteral("Não foi possível abrir (fallback): ") + text + QStringLiteral(" — erro: ")
                           + QString::fromStdString(e.what()));
    }
}

} // namespace kelvra
