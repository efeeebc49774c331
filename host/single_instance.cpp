#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace kelvra::host {

namespace {
constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 2000;
constexpr char kAppScheme[] = "com.kelvra.prod:";

// A folder only this user can enter (the user's runtime folder) keeps everyone else away
// from the socket. Elsewhere the socket itself is made user-only, which Qt does by binding
// it in a temporary folder, moving it into place and removing that folder: a millisecond
// or more (the removal waits on the disk) at every start.
bool inPrivateFolder(const QString &socketPath)
{
#if defined(Q_OS_UNIX)
    const QFileInfo socket(socketPath);
    if (!socket.isAbsolute())
        return false;
    const QFileInfo folder(socket.absolutePath());
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                            | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return folder.isDir() && folder.ownerId() == uint(::getuid()) && !(folder.permissions() & others);
#else
    Q_UNUSED(socketPath);
    return false; // a named pipe: its access list is the option's
#endif
}
} // namespace

QStringList appLinksIn(const QStringList &arguments)
{
    QStringList links;
    for (const QString &a : arguments) {
        if (a.startsWith(QLatin1String(kAppScheme), Qt::CaseInsensitive))
            links << a;
    }
    return links;
}

SingleInstance::SingleInstance(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
    m_server.setSocketOptions(inPrivateFolder(m_name) ? QLocalServer::NoOptions : QLocalServer::UserAccessOption);
    m_server.setMaxPendingConnections(4);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

QString SingleInstance::defaultName()
{
    // One instance per data folder (that is, per user and installation); the hash keeps
    // the name short. The user's private runtime folder holds the socket where there is one.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QByteArray key = QCryptographicHash::hash(data.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name = QStringLiteral("kelvra-") + QString::fromLatin1(key);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(name);
    return name;
}

bool SingleInstance::claim(const QStringList &linksForTheRunningOne)
{
    if (handOver(linksForTheRunningOne))
        return false;
    if (m_server.listen(m_name))
        return true;
    // Nobody answered: a socket left behind by a crash.
    QLocalServer::removeServer(m_name);
    if (m_server.listen(m_name))
        return true;
    m_error = m_server.errorString();
    return true; // run anyway: links of later starts then simply do not arrive
}

bool SingleInstance::handOver(const QStringList &links)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectWaitMs))
        return false;
    QByteArray message;
    for (const QString &link : links)
        message += link.toUtf8().replace('\n', ' ') + '\n';
    message.truncate(int(kMaxMessageBytes));
    message += '\n'; // an empty line ends the message
    socket.write(message);
    const bool written = socket.waitForBytesWritten(kWriteWaitMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteWaitMs);
    if (!written)
        m_error = socket.errorString();
    return true;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        const QPointer<QLocalSocket> peer(socket);
        auto buffer = std::make_shared<QByteArray>();
        auto finish = [this, peer, buffer] {
            if (!peer)
                return;
            QStringList links;
            for (const QByteArray &line : buffer->split('\n')) {
                if (!line.trimmed().isEmpty())
                    links << QString::fromUtf8(line.trimmed());
            }
            buffer->clear();
            peer->disconnect(this);
            peer->deleteLater();
            Q_EMIT linksReceived(links);
        };
        connect(socket, &QLocalSocket::readyRead, this, [peer, buffer, finish] {
            if (!peer)
                return;
            *buffer += peer->readAll();
            if (buffer->size() > kMaxMessageBytes + 1 || buffer->endsWith("\n\n"))
                finish();
        });
        connect(socket, &QLocalSocket::disconnected, this, finish);
    }
}

} // namespace kelvra::host

#include "moc_single_instance.cpp"
