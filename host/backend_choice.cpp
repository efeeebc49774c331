/*
 * Settles which backend and profile folder a start uses. chooseBackend reads each option through
 * optionValue, falls back to the environment for the address and key, and returns early with only
 * error set when the combination cannot be used. enterProfile then points the XDG variables into
 * the chosen folder, so it has to run before the standard folders are looked up.
 */
#include "host/backend_choice.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <optional>
#include <utility>

namespace kelvra::host {

namespace {

// The value of --name in either form; nullopt when absent, "" when given without a value.
std::optional<QString> optionValue(const QStringList &arguments, const QString &name)
{
    // The first match wins. The equals sign is part of the prefix, so "--profile=x" matches while
    // "--profiles" does not.
    const QString withEquals = name + QLatin1Char('=');
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a.startsWith(withEquals))
            return a.mid(withEquals.size());
        if (a == name)
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
    }
    return std::nullopt;
}

} // namespace

BackendChoice chooseBackend(const QStringList &arguments, const std::function<QString(const char *)> &env)
{
    BackendChoice choice;
    const auto urlArgument = optionValue(arguments, QStringLiteral("--backend-url"));
    const auto keyArgument = optionValue(arguments, QStringLiteral("--backend-key"));
    // An option that is present wins even when empty: "--backend-url=" hides KELVRA_BACKEND_URL,
    // and the address counts as not given.
    const QString url = (urlArgument ? *urlArgument : env("KELVRA_BACKEND_URL")).trimmed();
    const QString key = (keyArgument ? *keyArgument : env("KELVRA_BACKEND_KEY")).trimmed();
    const auto profile = optionValue(arguments, QStringLiteral("--profile"));
    if (profile && profile->trimmed().isEmpty()) {
        choice.error = QStringLiteral("--profile needs a folder");
        return choice;
    }
    if (!url.isEmpty()) {
        const QUrl parsed(url, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.host().isEmpty()
            || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
            choice.error = QStringLiteral("the backend address must be an http:// or https:// URL: %1").arg(url);
            return choice;
        }
        if (key.isEmpty()) {
            choice.error = QStringLiteral("a backend address needs its publishable key (--backend-key or KELVRA_BACKEND_KEY)");
            return choice;
        }
        QUrl base = parsed.adjusted(QUrl::StripTrailingSlash);
        if (base.path() == QLatin1String("/"))
            base.setPath(QString());
        choice.url = base.toString();
        choice.key = key;
    } else if (!key.isEmpty()) {
        choice.error = QStringLiteral("a backend key needs its address (--backend-url or KELVRA_BACKEND_URL)");
        return choice;
    }
    // A relative folder counts from the working directory: "../second" in /home/u/work gives
    // /home/u/second. An absolute one is kept.
    if (profile)
        choice.profile = QDir::cleanPath(QDir::current().absoluteFilePath(*profile));
    return choice;
}

bool enterProfile(const QString &folder, QString *why)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(folder);
    *why = QStringLiteral("--profile is not available on Windows; start Kelvra as another user instead");
    return false;
#else
    // The standard folders follow the XDG variables on every Unix Qt supports.
    const QDir root(folder);
    for (const auto &[variable, sub] : {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                        std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_STATE_HOME", "state"}}) {
        const QString path = root.filePath(QLatin1String(sub));
        if (!QDir().mkpath(path)) {
            *why = QStringLiteral("cannot create the profile folder %1").arg(path);
            return false;
        }
        // Set only once its folder exists. A failure at a later folder returns with the earlier
        // variables already changed.
        qputenv(variable, QFile::encodeName(path));
    }
    return true;
#endif
}

} // namespace kelvra::host
