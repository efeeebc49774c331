#pragma once
// Where the secret half of the session lives (tokens, a pending PKCE verifier): the OS
// credential store when there is one, else an owner-only file. The client hands over an
// opaque blob; implementations never log or show it.

#include <QByteArray>
#include <QCoroTask>
#include <optional>
#include <stdexcept>

namespace kelvra::backend_client {

class SecretStoreError : public std::runtime_error {
public:
    // unavailable: the store cannot be used at all here (no credential service), as
    // opposed to one operation failing on a working store.
    SecretStoreError(const std::string &what, bool unavailable)
        : std::runtime_error(what)
        , m_unavailable(unavailable)
    {
    }
    [[nodiscard]] bool isUnavailable() const { return m_unavailable; }

private:
    bool m_unavailable;
};

class SessionSecretStore {
public:
    virtual ~SessionSecretStore() = default;
    // nullopt when nothing is stored; raises SecretStoreError when the store fails.
    virtual QCoro::Task<std::optional<QByteArray>> load() = 0;
    virtual QCoro::Task<> save(QByteArray secret) = 0;
    // Removing what is not there is no error.
    virtual QCoro::Task<> clear() = 0;
};

} // namespace kelvra::backend_client
