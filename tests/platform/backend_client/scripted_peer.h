#pragma once
// A server on loopback for transport tests: it records every request it reads, whole (head
// and body) and with the number of the connection it came on, and answers each with the
// bytes its script gives for the request. An empty answer closes the connection
// unanswered; an answer marked so closes it after writing, or holds it open unanswered.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <memory>

namespace kelvra::test {

class ScriptedPeer {
public:
    struct Answer {
        QByteArray bytes;
        bool closeAfter = false;
        bool hold = false;
    };
    struct Seen {
        QByteArray bytes;
        int connection = 0;
        [[nodiscard]] QByteArray line() const { return bytes.left(bytes.indexOf("\r\n")); }
    };
    using Script = std::function<Answer(const Seen &request)>;

    explicit ScriptedPeer(Script script)
        : m_script(std::move(script))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                take(socket, ++connections);
        });
    }

    [[nodiscard]] QUrl url(const QString &pathAndQuery) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
    }

    // An answer of status 200 whose body is the request line, so replies can be matched.
    static Answer echo(const QByteArray &line)
    {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(line.size()) + "\r\n\r\n" + line};
    }

    QList<Seen> seen;
    int connections = 0;
    int open = 0; // connections neither side has closed yet

private:
    void take(QTcpSocket *socket, int number)
    {
        auto buffer = std::make_shared<QByteArray>();
        ++open;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            --open;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, number, buffer] {
            *buffer += socket->readAll();
            for (;;) {
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end).toLower();
                const qsizetype at = head.indexOf("\r\ncontent-length:");
                const qint64 length = at < 0 ? 0 : head.mid(at + 17, head.indexOf("\r\n", at + 2) - at - 17).trimmed().toLongLong();
                if (buffer->size() < end + 4 + length)
                    return;
                const QByteArray request = buffer->left(end + 4 + length);
                buffer->remove(0, request.size());
                seen.append({request, number});
                const Answer answer = m_script(seen.last());
                if (answer.hold)
                    return;
                if (answer.bytes.isEmpty()) {
                    socket->abort();
                    return;
                }
                socket->write(answer.bytes);
                if (answer.closeAfter) {
                    socket->disconnectFromHost();
                    return;
                }
            }
        });
    }

    Script m_script;
    QTcpServer m_server;
};

} // namespace kelvra::test
