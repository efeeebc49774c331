#pragma once
// A frozen backend on loopback: accepts every connection and never answers, the way a
// stopped (SIGSTOP) or wedged server looks to a client, unlike a refused connection.
// closedPort() is a port where nothing listens.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <vector>

namespace kelvra::test {

class StalledServer {
public:
    StalledServer()
    {
        (void)m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // What the client sends is read and dropped; nothing goes back.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { (void)socket->readAll(); });
                m_accepted.emplace_back(socket);
            }
        });
    }
    [[nodiscard]] QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    [[nodiscard]] int accepted() const { return int(m_accepted.size()); }

    // A loopback port with no listener (bound and closed again).
    [[nodiscard]] static QUrl closedPortUrl()
    {
        QTcpServer probe;
        (void)probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    }

private:
    QTcpServer m_server;
    std::vector<std::unique_ptr<QTcpSocket>> m_accepted;
};

} // namespace kelvra::test
