#pragma once
// Where the non-secret half of the session lives (user id, expiry, the user object). The
// application gives the settings store; a JSON file and a memory implementation serve
// until then and in tests. Never receives a token.

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra::backend_client {

class SessionPersistence {
public:
    virtual ~SessionPersistence() = default;
    [[nodiscard]] virtual std::optional<Json> load() = 0;
    virtual void save(const Json &value) = 0;
    virtual void clear() = 0;
};

class MemorySessionPersistence : public SessionPersistence {
public:
    std::optional<Json> load() override { return m_value; }
    void save(const Json &value) override { m_value = value; }
    void clear() override { m_value.reset(); }

private:
    std::optional<Json> m_value;
};

// A small JSON file, replaced whole on every save.
class JsonFileSessionPersistence : public SessionPersistence {
public:
    explicit JsonFileSessionPersistence(QString filePath);
    std::optional<Json> load() override;
    void save(const Json &value) override;
    void clear() override;

private:
    QString m_filePath;
};

} // namespace kelvra::backend_client
