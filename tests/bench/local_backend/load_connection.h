#pragma once
// One client of a load run: a raw HTTP/1.1 keep-alive connection to one backend, one request
// at a time, on the calling thread's event loop. The head is the few fields the backend
// reads; the reply is read by the backend client's own reader. A connection the server
// closed is opened again for the next request. Many of these on one thread stand for many
// students at once, without a thread per request.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <memory>

namespace kelvra::backend_client {
class HttpReplyReader;
}

namespace kelvra::bench {

struct LoadReply {
    int status = 0;         // 0: no reply (the connection failed or closed)
    QByteArray body;
    qint64 elapsedNs = 0;   // from the request's first byte queued to the reply's last
    QString failure;        // why no reply came
};

class LoadConnection : public QObject {
public:
    LoadConnection(QUrl base, QByteArray key);
    ~LoadConnection() override;

    // Sends one request (bearer empty: the publishable key) and calls done with its reply.
    // One at a time: a request sent before the last one's reply is a programming error.
    void send(const QByteArray &method, const QByteArray &path, const QByteArray &bearer, const QByteArray &body,
              std::function<void(LoadReply)> done, const QByteArray &prefer = {});

    [[nodiscard]] int connectionsOpened() const { return m_opened; }

private:
    void open();
    void dropSocket();
    void onReadyRead();
    void onClosed(const QString &why);
    void complete(LoadReply reply);

    QUrl m_base;
    QByteArray m_key;
    QByteArray m_hostHeader;
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<backend_client::HttpReplyReader> m_reader;
    std::function<void(LoadReply)> m_done;
    QElapsedTimer m_clock;
    int m_opened = 0;
};

} // namespace kelvra::bench
