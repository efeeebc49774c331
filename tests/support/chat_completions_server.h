#pragma once
// An OpenAI-compatible chat-completions endpoint in miniature, on a free loopback port,
// for the AI host's model client: POST /v1/chat/completions is answered from the script
// the test sets, as a chunked "text/event-stream" of {"choices":[{"delta":{"content"}}]}
// pieces, a finish reason and "data: [DONE]"; or as a refusal of the given status; or cut
// after the pieces (the socket aborted mid-body); or held after its head until the test
// calls release() (a slow first token, with no sleeping). Every request's body and
// Authorization header are kept.

#include "platform/json/json.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace kelvra::test {

class ChatCompletionsServer : public QObject {
public:
    struct Script {
        int status = 200;
        QByteArray errorBody = R"({"error":{"message":"model not found"}})";
        QStringList pieces;
        bool finish = true;     // a finish reason and "[DONE]" after the pieces
        bool cut = false;       // abort the connection after the pieces
        bool hold = false;      // send the head, then wait for release()
        QByteArray raw;         // instead of pieces: this body as it stands (an endpoint that ignores "stream")

        [[nodiscard]] static Script replying(QStringList pieces, bool hold = false)
        {
            Script s;
            s.pieces = std::move(pieces);
            s.hold = hold;
            return s;
        }
        [[nodiscard]] static Script withStatus(int status)
        {
            Script s;
            s.status = status;
            s.pieces = {QStringLiteral("ok")};
            return s;
        }
    };

    ChatCompletionsServer() { connect(&m_server, &QTcpServer::newConnection, this, &ChatCompletionsServer::accept); }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    [[nodiscard]] QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort())); }
    void close() { m_server.close(); }

    void setScript(Script script) { m_script = std::move(script); }
    // Sends what a held reply holds back.
    void release()
    {
        if (m_held)
            body(m_held);
        m_held = nullptr;
    }

    QList<Json> requests;           // the bodies received
    QList<QByteArray> paths;
    QList<QByteArray> authorizations;
    int openConnections = 0;
    [[nodiscard]] bool holding() const { return m_held != nullptr; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++openConnections;
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                --openConnections;
                if (m_held == socket)
                    m_held = nullptr;
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end);
                qsizetype length = 0;
                QByteArray authorization;
                for (const QByteArray &line : head.split('\n')) {
                    const QByteArray l = line.trimmed();
                    if (l.toLower().startsWith("content-length:"))
                        length = l.mid(15).trimmed().toLongLong();
                    if (l.toLower().startsWith("authorization:"))
                        authorization = l.mid(14).trimmed();
                }
                if (buffer->size() < end + 4 + length)
                    return;
                paths << head.split(' ').value(1);
                authorizations << authorization;
                requests << parseJson(buffer->mid(end + 4, length)).value_or(Json());
                buffer->clear();
                answer(socket);
            });
        }
    }

    void answer(QTcpSocket *socket)
    {
        if (m_script.status != 200) {
            socket->write("HTTP/1.1 " + QByteArray::number(m_script.status) + " Refused\r\nContent-Type: application/json\r\n"
                          "Content-Length: " + QByteArray::number(m_script.errorBody.size()) + "\r\nConnection: close\r\n\r\n"
                          + m_script.errorBody);
            socket->disconnectFromHost();
            return;
        }
        if (!m_script.raw.isEmpty()) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(m_script.raw.size()) + "\r\nConnection: close\r\n\r\n" + m_script.raw);
            socket->disconnectFromHost();
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        socket->flush();
        if (m_script.hold) {
            m_held = socket;
            return;
        }
        body(socket);
    }

    static void chunk(QTcpSocket *socket, const QByteArray &bytes)
    {
        socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    }

    void body(QTcpSocket *socket)
    {
        for (const QString &piece : std::as_const(m_script.pieces))
            chunk(socket, "data: " + toJsonBytes(Json{{"choices", Json::array({Json{{"index", 0}, {"delta", Json{{"content", piece}}},
                                                                                    {"finish_reason", nullptr}}})}})
                              + "\n\n");
        if (m_script.cut) {
            socket->flush();
            socket->abort();
            return;
        }
        if (m_script.finish) {
            chunk(socket, "data: " + toJsonBytes(Json{{"choices", Json::array({Json{{"index", 0}, {"delta", Json::object()},
                                                                                    {"finish_reason", "stop"}}})}})
                              + "\n\n");
            chunk(socket, "data: [DONE]\n\n");
        }
        socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    Script m_script;
    QPointer<QTcpSocket> m_held;
};

} // namespace kelvra::test
