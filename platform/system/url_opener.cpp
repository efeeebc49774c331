#include "platform/system/url_opener.h"

#include "platform/system/url_rule.h"

#include <QDesktopServices>

namespace kelvra::system {

UrlOpener &UrlOpener::desktop()
{
    static DesktopUrlOpener opener;
    return opener;
}

bool DesktopUrlOpener::canOpen(const QUrl &url)
{
    // The desktop offers no way to ask first; every address that reaches here is one a
    // browser or mail client takes, and open() reports the system's refusal.
    return url.isValid();
}

bool DesktopUrlOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool RecordingUrlOpener::canOpen(const QUrl &url)
{
    asked.append(url);
    return answersCanOpen;
}

bool RecordingUrlOpener::open(const QUrl &url)
{
    if (!opensSucceed)
        return false;
    opened.append(url);
    return true;
}

bool UrlLauncher::canLaunch(const QUrl &url)
{
    return isOpenableUrl(url) && UrlOpener::current().canOpen(url);
}

bool UrlLauncher::launch(const QUrl &url)
{
    return isOpenableUrl(url) && UrlOpener::current().open(url);
}

bool UrlLauncher::launchText(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return launch(url);
}

} // namespace kelvra::system
