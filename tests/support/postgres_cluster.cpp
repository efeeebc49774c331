/*
 * Runs a throwaway PostgreSQL server as a child process and hands out databases on it. Starting
 * picks the binaries, clears folders left by dead clusters, makes a folder, runs initdb there and
 * launches the server, then reads its log until it accepts connections. Creating a database starts
 * the cluster when needed; creating and dropping both go through a short-lived connection to the
 * "postgres" database. The log, port and folder belong to one server run and are renewed by each
 * start, while the database counter keeps rising for the object's whole life.
 */
#include "support/postgres_cluster.h"

#include "local_backend/server/database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QVersionNumber>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace kelvra::test {

namespace {

// Generous: initdb and the server's start take about a second each on a quiet machine.
constexpr int kStepLimitMs = 60000;

// The environment variable wins and is taken as it stands. Otherwise versions are compared as
// numbers, so 16 beats 9.6, which a text comparison would rank the other way. A folder whose name
// has no leading number gives a null version, which is never greater than newest, so it is passed
// over. Empty when nothing is found.
QString serverBinaries()
{
    if (const QString own = qEnvironmentVariable("KELVRA_POSTGRES_BINDIR"); !own.isEmpty())
        return own;
    QString best;
    QVersionNumber newest;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &name : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber version = QVersionNumber::fromString(name);
        if (QFile::exists(versions.filePath(name + QStringLiteral("/bin/postgres"))) && version > newest) {
            newest = version;
            best = versions.filePath(name + QStringLiteral("/bin"));
        }
    }
    return best;
}

// Listening on port 0 makes the system choose a free port; the probe closes on return, which
// releases it for the server to bind. 0 means that listening failed.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The folders of clusters whose test ended without removing them (a crash ends the server
// with it, not its folder): the server named in postmaster.pid is gone, or none started
// long after the folder was made.
void removeAbandonedClusters(const QString &base)
{
    const QDir folder(base);
    for (const QFileInfo &entry : folder.entryInfoList({QStringLiteral("kelvra-pg-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile pidFile(entry.filePath() + QStringLiteral("/data/postmaster.pid"));
        bool abandoned = false;
        if (pidFile.open(QIODevice::ReadOnly)) {
            const qint64 pid = pidFile.readLine().trimmed().toLongLong();
            // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH
            // counts as gone: EPERM means a live process of another user, such as a server running
            // as nobody. An unreadable PID parses as 0 and keeps the folder.
            abandoned = pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        } else {
            // Without a PID file the cluster may still be in initdb, started by another test
            // running now, so the folder must have been unchanged for more than ten minutes: at 9
            // it stays, at 11 it goes.
            abandoned = entry.lastModified().secsTo(QDateTime::currentDateTime()) > 600;
        }
        if (abandoned)
            QDir(entry.filePath()).removeRecursively();
    }
}

} // namespace

PostgresCluster::~PostgresCluster()
{
    stop();
}

QStringList PostgresCluster::asServerUser(const QString &program, const QStringList &arguments) const
{
    // setpriv ends the server with this process, crashed or not: no cluster outlives its test.
    QStringList out{QStringLiteral("--pdeathsig"), QStringLiteral("KILL")};
    if (m_root)
        out << QStringLiteral("--reuid=nobody") << QStringLiteral("--regid=nogroup") << QStringLiteral("--clear-groups");
    // The "--" ends setpriv's own options, so that "-D" and the like reach the program. As setpriv
    // replaces itself with the program, the PID that QProcess knows is the program's own.
    out << QStringLiteral("--") << program << arguments;
    return out;
}

// Needs m_folder to be set, as it is the working directory: one that nobody can enter, which the
// test's own directory need not be. Blocks until the program ends or the step limit passes.
bool PostgresCluster::run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(m_folder->path());
    p.start(QStringLiteral("setpriv"), asServerUser(program, arguments));
    if (!p.waitForFinished(kStepLimitMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1 failed: %2 %3").arg(QFileInfo(program).fileName(), p.errorString(),
                                                            QString::fromLocal8Bit(p.readAll()).right(2000));
        // Still running here means that the time ran out; the process is killed and reaped before
        // p is destroyed.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        return false;
    }
    return true;
}

// Does nothing when the server already runs. After a failure it can be called again: the folder,
// port, log and process are all made anew.
bool PostgresCluster::start(QString *error)
{
    if (isRunning())
        return true;
    m_bin = serverBinaries();
    if (m_bin.isEmpty()) {
        if (error)
            *error = QStringLiteral("no PostgreSQL server binaries under /usr/lib/postgresql (scripts/setup installs them; "
                                    "KELVRA_POSTGRES_BINDIR names another folder)");
        return false;
    }
    // Must be known before the first run(), since asServerUser reads it to decide whether to drop
    // to nobody.
    m_root = ::geteuid() == 0;
    // In memory where the system offers it: a cluster of a few dozen databases holds tens of
    // thousands of small files, whose removal alone took over a minute on a loaded disk.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    removeAbandonedClusters(base);
    m_folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kelvra-pg-XXXXXX"));
    if (!m_folder->isValid()) {
        if (error)
            *error = QStringLiteral("cannot make a folder for the cluster: %1").arg(m_folder->errorString());
        return false;
    }
    if (m_root) {
        const passwd *nobody = ::getpwnam("nobody");
        const group *nogroup = ::getgrnam("nogroup");
        // QTemporaryDir makes the folder for its owner alone, so without the change of owner
        // initdb, running as nobody, could not write into it.
        if (!nobody || !nogroup || ::chown(QFile::encodeName(m_folder->path()).constData(), nobody->pw_uid, nogroup->gr_gid) != 0) {
            if (error)
                *error = QStringLiteral("run as root, the cluster needs the user nobody and the group nogroup");
            return false;
        }
    }
    const QString data = m_folder->filePath(QStringLiteral("data"));
    // The superuser made here is the one address() names, and trust authentication is why that
    // address carries no password.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("kelvra"), QStringLiteral("--auth=trust"),
              QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
             error))
        return false;
    m_port = freeLoopbackPort();
    if (m_port == 0) {
        if (error)
            *error = QStringLiteral("no free loopback port");
        return false;
    }
    // A ready line left from an earlier run would end the wait below at once.
    m_log.clear();
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    m_server->setWorkingDirectory(m_folder->path());
    // Durability is not what a test cluster is for: no flushes to disk.
    m_server->start(QStringLiteral("setpriv"),
                    asServerUser(m_bin + QStringLiteral("/postgres"),
                                 {QStringLiteral("-D"), data, QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-k"),
                                  m_folder->path(), QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                                  QStringLiteral("-c"), QStringLiteral("fsync=off"), QStringLiteral("-c"),
                                  QStringLiteral("synchronous_commit=off"), QStringLiteral("-c"), QStringLiteral("full_page_writes=off"),
                                  QStringLiteral("-c"), QStringLiteral("max_connections=200")}));
    // Ready when the server says so on its log (its standard error).
    const QDeadlineTimer deadline(kStepLimitMs);
    while (!m_log.contains(QLatin1String("ready to accept connections"))) {
        // The order matters: a server that has exited or a spent deadline ends the wait without
        // blocking again. Each wait gets only the time that remains, so the limit covers the whole
        // start and not each piece of output.
        if (m_server->state() == QProcess::NotRunning || deadline.hasExpired() || !m_server->waitForReadyRead(int(deadline.remainingTime()))) {
            // The last output may arrive together with the failed wait. It is read before judging,
            // since it can hold the ready line or else the reason that goes into the error.
            m_log += QString::fromLocal8Bit(m_server->readAll());
            if (m_log.contains(QLatin1String("ready to accept connections")))
                break;
            if (error)
                *error = QStringLiteral("the PostgreSQL server did not start: %1").arg(m_log.right(2000));
            stop();
            return false;
        }
        m_log += QString::fromLocal8Bit(m_server->readAll());
    }
    return true;
}

// Can be called at any time, also twice or before a start. The server goes first and the folder
// after it, so that no files are removed under a running server.
void PostgresCluster::stop()
{
    if (m_server) {
        if (m_server->state() != QProcess::NotRunning) {
            // Its own child by PID: an immediate shutdown, nothing of a test cluster to keep.
            ::kill(pid_t(m_server->processId()), SIGQUIT);
            // If the server does not end within the step limit after SIGQUIT, it is killed
            // outright.
            if (!m_server->waitForFinished(kStepLimitMs)) {
                m_server->kill();
                m_server->waitForFinished();
            }
        }
        m_server.reset();
    }
    m_folder.reset();
}

QString PostgresCluster::address(const QString &database) const
{
    return QStringLiteral("postgresql://kelvra@127.0.0.1:%1/%2").arg(m_port).arg(database);
}

// Names join the process ID and a counter: process 4321 gets kelvra_4321_1, then kelvra_4321_2.
// The counter moves even if the creation then fails, so no name is tried twice. PostgreSQL refuses
// to copy a template that others are connected to, so connections to it must be closed first.
QString PostgresCluster::createDatabase(QString *error, const QString &templateName)
{
    if (!start(error))
        return {};
    const QString name = QStringLiteral("kelvra_%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_databases);
    backend::Database admin;
    if (!admin.open(address(QStringLiteral("postgres")), error))
        return {};
    try {
        // Names made here and given by tests, never by what a request sent.
        admin.execScript(templateName.isEmpty() ? QStringLiteral("CREATE DATABASE %1").arg(name)
                                                : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName));
    } catch (const backend::DatabaseError &e) {
        if (error)
            *error = e.message();
        return {};
    }
    return address(name);
}

void PostgresCluster::dropDatabase(const QString &address)
{
    // With an empty database name, address() gives the prefix shared by this cluster's addresses,
    // up to the last slash. An address with another host or port is ignored, and what follows the
    // prefix is the name to drop.
    if (!isRunning() || !address.startsWith(this->address(QString())))
        return;
    const QString name = address.mid(this->address(QString()).size());
    backend::Database admin;
    QString error;
    if (!admin.open(this->address(QStringLiteral("postgres")), &error))
        return;
    try {
        admin.execScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    } catch (const backend::DatabaseError &e) {
        // A failed drop only warns; the database then stays until the cluster's folder is removed.
        qWarning().noquote() << "cannot drop the test database" << name << e.message();
    }
}

PostgresCluster &PostgresCluster::shared()
{
    static PostgresCluster cluster;
    return cluster;
}

// The match is exact and case-sensitive; an unset variable reads as empty and gives false.
bool testsUsePostgres()
{
    return qEnvironmentVariable("KELVRA_TEST_DATABASE") == QLatin1String("postgresql");
}

} // namespace kelvra::test
