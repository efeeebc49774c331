#pragma once
// The read-only JSON client of the maker's edge data service: public data that is the
// same for every user (service status, olympiad catalogue, calendar, room previews).
// Every transport or server failure becomes a CloudflareException; anything else (a
// reply of the wrong shape) passes through as it is.

#include "core/services/cloudflare_exception.h"
#include "platform/json/json.h"
#include "platform/net/http_client.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <stdexcept>

namespace kelvra {

// A reply whose JSON does not have the shape the call promises.
class EdgeReplyTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CloudflareService {
public:
    struct Options {
        QUrl baseUrl;      // the service's address; paths are appended to it
        QString webOrigin; // sent as "Origin"
        std::chrono::milliseconds connectTimeout{std::chrono::seconds(8)};
        std::chrono::milliseconds receiveTimeout{std::chrono::seconds(10)};
    };
    using Headers = QList<net::Header>;
    using Query = QList<std::pair<QString, QString>>;

    static CloudflareService &instance();

    // The build's addresses until configured otherwise (tests point it at a local backend).
    void configure(Options options);
    [[nodiscard]] Options options() const;

    // The reply's JSON object. headers are added to the defaults for this request only.
    QCoro::Task<Json> getOne(QString path, Headers headers = {}, Query queryParameters = {});
    // The reply's JSON array of objects; a reply without a body gives an empty list.
    QCoro::Task<QList<Json>> getList(QString path, Query queryParameters = {});

    // The exception a failed reply maps to (the table of the service's error texts).
    [[nodiscard]] static CloudflareException mapError(const net::NetReply &reply, const QString &path);

private:
    CloudflareService();
    struct Body {
        int status = 0;
        std::optional<Json> json; // none: no body (or JSON null)
    };
    QCoro::Task<Body> fetch(QString path, Headers headers, Query query);
    void ensureConfigured();

    net::HttpClient m_client;
    Options m_options;
    bool m_configured = false;
};

} // namespace kelvra
