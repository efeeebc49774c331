#pragma once
// The room's join link and the invitation text that carries it. The link is the web
// site's address (a build setting) followed by "/simulations/join/" and the code as one
// path segment, so a code can never reach another path or a query. A build without a site
// (the embedded backend's) shares the app's own link instead, which an installed Kelvra
// opens at the join screen: a loopback address would open nothing on a friend's computer.

#include <QString>
#include <QUrl>

namespace kelvra {

class SimulationShareHelper {
public:
    // The link on the build's web address; the app link when the build names none.
    [[nodiscard]] static QString roomJoinUrl(const QString &code);
    // The link on a given web address (any trailing slash dropped).
    [[nodiscard]] static QString roomJoinUrl(const QString &code, const QUrl &webSite);
    // "com.kelvra.prod://simulations/join/<code>".
    [[nodiscard]] static QString appJoinUrl(const QString &code);
    // "Bora fazer um simulado comigo no Kelvra? <title>, <n> questões em <duration>.
    // Código da sala: <code>" and the link on the next line.
    [[nodiscard]] static QString inviteText(const QString &code, const QString &durationLabel, qint64 questionCount,
                                            const QString &title);
};

} // namespace kelvra
