#pragma once
// The room's join link and the invitation text that carries it. The link is the web
// site's address (a build setting; the local backend's base under `make run`) followed by
// "/simulations/join/" and the code as one path segment, so a code can never reach
// another path or a query.

#include <QString>
#include <QUrl>

namespace kelvra {

class SimulationShareHelper {
public:
    // The link on the build's web address.
    [[nodiscard]] static QString roomJoinUrl(const QString &code);
    // The link on a given web address (any trailing slash dropped).
    [[nodiscard]] static QString roomJoinUrl(const QString &code, const QUrl &webSite);
    // "Bora fazer um simulado comigo no Kelvra? <title>, <n> questões em <duration>.
    // Código da sala: <code>" and the link on the next line.
    [[nodiscard]] static QString inviteText(const QString &code, const QString &durationLabel, qint64 questionCount,
                                            const QString &title);
};

} // namespace kelvra
