#pragma once
// What the command line and the environment choose before anything else starts:
//   --backend-url URL, --backend-key KEY  a backend to talk to (a kelvra-backend, or a hosted
//                                         project), over the build's; else the environment's
//                                         KELVRA_BACKEND_URL and KELVRA_BACKEND_KEY
//   --profile FOLDER                      a data folder of its own (data, settings, caches,
//                                         the single-instance lock), so a second profile
//                                         runs beside the first
// Both forms "--name value" and "--name=value" are read.

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvra::host {

struct BackendChoice {
    QString url;     // empty: the build's backend (or the embedded one)
    QString key;
    QString profile; // empty: the user's own folders
    QString error;   // why the choice cannot be used (then nothing else is set)

    [[nodiscard]] bool choosesBackend() const { return !url.isEmpty(); }
};

// env: the environment's value of a name (empty when unset).
[[nodiscard]] BackendChoice chooseBackend(const QStringList &arguments, const std::function<QString(const char *)> &env);

// Points this process's data, settings, caches and state folders into the profile folder
// (made if missing); false with why when it cannot. Before anything asks for a folder.
bool enterProfile(const QString &folder, QString *why);

} // namespace kelvra::host
