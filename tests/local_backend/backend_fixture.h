#pragma once
// A local backend started in-process for one test, and a client that talks to it over
// real loopback HTTP (QNetworkAccessManager, awaited through QCoro).

#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "platform/json/json.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTest>
#include <functional>
#include <memory>

namespace kelvra::test {

struct Reply {
    int status = -1; // -1: no HTTP answer arrived
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString transportError;

    [[nodiscard]] Json json() const { return parseJson(body).value_or(Json()); }
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
    [[nodiscard]] QString text(std::string_view key) const { return readString(json(), key); }
};

struct Call {
    Call(QByteArray m, QString p, QByteArray b = {}, QList<QPair<QByteArray, QByteArray>> h = {}, bool key = true, QString token = {})
        : method(std::move(m)), path(std::move(p)), body(std::move(b)), headers(std::move(h)), withKey(key), bearer(std::move(token)) {}

    QByteArray method;
    QString path;                                   // with query, percent-encoded where needed
    QByteArray body;                                // sent as is (JSON text usually)
    QList<QPair<QByteArray, QByteArray>> headers;   // extra headers
    bool withKey = true;                            // send "apikey"
    QString bearer;                                 // access token; empty: the publishable key
};

class BackendClient {
public:
    BackendClient(QUrl base, QString key) : m_base(std::move(base)), m_key(std::move(key)) {}

    [[nodiscard]] Reply send(const Call &call);
    [[nodiscard]] Reply get(const QString &path, const QString &bearer = {});
    [[nodiscard]] Reply post(const QString &path, const Json &body, const QString &bearer = {});
    [[nodiscard]] Reply patch(const QString &path, const Json &body, const QString &bearer = {},
                              QList<QPair<QByteArray, QByteArray>> headers = {});
    [[nodiscard]] Reply remove(const QString &path, const QString &bearer = {});

    [[nodiscard]] const QUrl &base() const { return m_base; }
    [[nodiscard]] const QString &key() const { return m_key; }

private:
    QNetworkAccessManager m_nam;
    QUrl m_base;
    QString m_key;
};

// A fresh in-memory backend with test controls and fast password hashing.
struct BackendFixture {
    explicit BackendFixture(backend::LocalBackendOptions options = defaultOptions(),
                            const std::function<void(backend::ApiCatalogue &)> &declare = {});
    [[nodiscard]] static backend::LocalBackendOptions defaultOptions();

    // Signs up (auto-confirmed) and returns the session reply's JSON.
    Json signUp(const QString &email, const QString &password = QStringLiteral("segredo123"), const Json &data = Json::object());
    [[nodiscard]] static QString accessToken(const Json &session) { return readString(session, "access_token"); }
    [[nodiscard]] static QString userId(const Json &session) { return readString(readObject(session, "user"), "id"); }

    ~BackendFixture();
    BackendFixture(const BackendFixture &) = delete;
    BackendFixture &operator=(const BackendFixture &) = delete;

    QString database; // the PostgreSQL database made for it (KELVRA_TEST_DATABASE), dropped with it
    std::unique_ptr<backend::LocalBackend> backend;
    std::unique_ptr<BackendClient> client;
    bool started = false;
};

// base64url(SHA-256(verifier)), the S256 code challenge.
[[nodiscard]] QString s256Challenge(const QString &verifier);
// The claims of a JWT, without checking it (the backend checks).
[[nodiscard]] Json jwtClaims(const QString &token);

} // namespace kelvra::test
