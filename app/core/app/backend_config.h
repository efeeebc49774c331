#pragma once
// Where the backend and the maker's services are. A build configured for a hosted
// project carries its URL and key (Base64 texts); the default build leaves them empty
// and the host publishes the address of the local backend it started. A backend chosen
// at run time (the host's --backend-url, KELVRA_BACKEND_URL) comes before either.

#include <QString>
#include <QUrl>

namespace kelvra {

struct BackendConfig {
    QUrl projectUrl;
    QString publishableKey; // never logged or shown
    bool embedded = false;  // the host's in-process local backend

    [[nodiscard]] bool isValid() const { return projectUrl.isValid() && !projectUrl.isEmpty() && !publishableKey.isEmpty(); }
};

// Property names under which the host publishes the embedded backend on qApp.
inline constexpr const char kLocalBackendUrlProperty[] = "kelvraLocalBackendUrl";
inline constexpr const char kLocalBackendKeyProperty[] = "kelvraLocalBackendKey";
// ... and the backend chosen at run time.
inline constexpr const char kRunTimeBackendUrlProperty[] = "kelvraBackendUrl";
inline constexpr const char kRunTimeBackendKeyProperty[] = "kelvraBackendKey";
// The profile folder the host was started with (--profile), when there is one.
inline constexpr const char kProfileFolderProperty[] = "kelvraProfileFolder";

// The run-time choice when the host published one; else decodes the build's values
// (standard Base64, then UTF-8); throws std::runtime_error when they are malformed or
// when neither they nor the embedded backend are there.
[[nodiscard]] BackendConfig decodeBackendConfig();
[[nodiscard]] BackendConfig decodeBackendConfig(const QByteArray &urlB64, const QByteArray &keyB64);

} // namespace kelvra
