#pragma once
// The local backend started in-process: the same HTTP protocols as the hosted backend
// and the maker's services, on a loopback port. Tests start one per test case or suite;
// the host starts one for the embedded default.

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace kelvra::backend {

struct LocalBackendOptions {
    quint16 port = 0;                         // 0: a free port
    QString dataFile = QStringLiteral(":memory:");
    bool testControls = false;                // enables the /__test/ control routes
    int accessTokenLifetimeSec = 3600;
};

class LocalBackend : public QObject {
    Q_OBJECT
public:
    explicit LocalBackend(LocalBackendOptions options = {}, QObject *parent = nullptr);
    ~LocalBackend() override;

    // Opens storage (creating and migrating the schema, loading seed data once) and
    // starts listening on 127.0.0.1. False with errorString() on failure.
    bool start();
    void stop();

    [[nodiscard]] QUrl baseUrl() const;          // http://127.0.0.1:PORT
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QString publishableKey() const; // the "apikey" clients send
    [[nodiscard]] QString errorString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kelvra::backend
