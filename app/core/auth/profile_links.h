#pragma once
// A student's profile as an app link, "com.kelvra.prod://profile/<username>": what the
// Carta's QR code carries on a build without a website, and what the application opens
// when such a link reaches it (the profile page, through the router like a room link).

#include <QString>
#include <QUrl>
#include <optional>

namespace kelvra {

class ProfileLinks {
public:
    // The app link of a username; empty for a username the rule refuses.
    [[nodiscard]] static QString appLinkFor(const QString &username);
    // The profile page's location for an app link of a valid username; anything else is
    // not a profile link.
    [[nodiscard]] static std::optional<QString> locationOf(const QUrl &url);
    // Opens the page, or keeps it until the session has started.
    static void open(const QString &location);
};

} // namespace kelvra
