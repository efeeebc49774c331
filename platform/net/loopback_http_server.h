#pragma once
// A small HTTP/1.1 server on one loopback address, for answers that a browser brings back
// to the application (a sign-in callback). Each request is answered by the handler and
// the connection is closed after the answer. Listening tells a port already in use apart
// from other failures, so a caller can move on to its next candidate port, and closeNow()
// drops every open connection at once.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace kelvra::net {

struct LoopbackRequest {
    QByteArray method;
    QByteArray target; // as sent: path and query, still percent-encoded
    QUrl url;          // the target on http://localhost:<port>
};

struct LoopbackResponse {
    int status = 404;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Listen { listening, addressInUse, failed };
    using Handler = std::function<LoopbackResponse(const LoopbackRequest &)>;

    // Request heads above this are refused (431) and the connection closed.
    static constexpr int kMaxHeadBytes = 16 * 1024;

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Only loopback addresses are accepted; anything else fails without binding.
    Listen listen(const QHostAddress &address, quint16 port);
    [[nodiscard]] QString errorString() const { return m_error; }
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] int openConnections() const { return int(m_sockets.size()); }

    // Without a handler every request gets 404 with an empty body.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Stops listening and aborts every open connection, answered or not.
    void closeNow();

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const LoopbackResponse &response);

    QTcpServer *m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    Handler m_handler;
    QString m_error;
};

[[nodiscard]] QByteArray reasonPhrase(int status);

} // namespace kelvra::net
