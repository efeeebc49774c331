#pragma once
// /rest/v1: the declared tables (select, insert, upsert, update, delete) and the remote
// procedures, in PostgREST's protocol. Every operation acts as the caller: a table's
// policy decides what it may see and change.

#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/http_message.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

class RestService {
public:
    RestService(Database &db, const ApiCatalogue &catalogue, const ServerClock &clock)
        : m_db(db), m_catalogue(catalogue), m_clock(clock) {}

    // The address procedures write file URLs from (RpcCall::baseUrl).
    void setBaseUrl(const QUrl &base) { m_baseUrl = base; }

    // subPath: the part after "/rest/v1/".
    [[nodiscard]] HttpResponse handle(const HttpRequest &request, const Caller &caller, const QString &subPath);

private:
    HttpResponse handleTable(const HttpRequest &request, const Caller &caller, const TableSpec &table);
    HttpResponse handleProcedure(const HttpRequest &request, const Caller &caller, const QString &name);

    HttpResponse select(const HttpRequest &request, const Caller &caller, const TableSpec &table);
    HttpResponse insert(const HttpRequest &request, const Caller &caller, const TableSpec &table);
    HttpResponse update(const HttpRequest &request, const Caller &caller, const TableSpec &table);
    HttpResponse remove(const HttpRequest &request, const Caller &caller, const TableSpec &table);

    Database &m_db;
    const ApiCatalogue &m_catalogue;
    const ServerClock &m_clock;
    QUrl m_baseUrl;
};

} // namespace kelvra::backend
