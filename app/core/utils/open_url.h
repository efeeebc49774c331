#pragma once
// Opens a link given as text (announcements, AI answers, an olympiad's site) in the
// system's default handler, tolerating links typed without a scheme («obmep.org.br/provas»
// opens as https). Only web and mail addresses are ever handed to the system (the rule of
// platform/system); anything else fails without launching anything.

#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

namespace kelvra {

// The failure of openURL; its message is Portuguese and starts with "Não foi possível abrir".
class OpenUrlError : public std::runtime_error {
public:
    explicit OpenUrlError(const QString &message);
    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

// Returns once the link was handed to the system; throws OpenUrlError otherwise.
void openURL(const QString &text);

// The one rule for links that come from data (notice Markdown, announcement actions, an
// olympiad's site): the text trimmed, "https://" put in front when it has no scheme, and
// a target only when the result is an http or https address with a host.
[[nodiscard]] std::optional<QUrl> webLinkTarget(const QString &text);

} // namespace kelvra
