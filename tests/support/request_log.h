#pragma once
// What a client sent to an in-process local backend: every request once answered, in
// order, for tests that count calls or read what was sent.

#include "local_backend/local_backend.h"
#include "platform/json/json.h"

#include <QObject>
#include <QString>
#include <vector>

namespace kelvra::test {

class RequestLog {
public:
    struct Entry {
        QByteArray method;
        QString path;
        QByteArray body;
        int status = 0;
    };

    explicit RequestLog(backend::LocalBackend &backend)
    {
        m_connection = QObject::connect(&backend, &backend::LocalBackend::requestServed, &backend,
                                        [this](const QByteArray &method, const QString &path, const QByteArray &body,
                                               int status) { m_entries.push_back({method, path, body, status}); });
    }
    ~RequestLog() { QObject::disconnect(m_connection); }
    RequestLog(const RequestLog &) = delete;
    RequestLog &operator=(const RequestLog &) = delete;

    void clear() { m_entries.clear(); }
    [[nodiscard]] const std::vector<Entry> &entries() const { return m_entries; }

    // Requests to a procedure ("/rest/v1/rpc/<name>") or a table ("/rest/v1/<name>").
    [[nodiscard]] std::vector<Entry> to(const QString &name) const
    {
        std::vector<Entry> out;
        for (const Entry &e : m_entries) {
            if (e.path == QStringLiteral("/rest/v1/rpc/") + name || e.path == QStringLiteral("/rest/v1/") + name)
                out.push_back(e);
        }
        return out;
    }
    [[nodiscard]] int count(const QString &name) const { return int(to(name).size()); }
    // The JSON bodies sent to name, in order.
    [[nodiscard]] std::vector<Json> bodies(const QString &name) const
    {
        std::vector<Json> out;
        for (const Entry &e : to(name))
            out.push_back(parseJson(e.body).value_or(Json()));
        return out;
    }

private:
    QMetaObject::Connection m_connection;
    std::vector<Entry> m_entries;
};

} // namespace kelvra::test
