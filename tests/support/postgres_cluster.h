#pragma once
// A PostgreSQL cluster of the test's own: initdb into a temporary folder, the server on a
// free loopback port and a socket in that folder, stopped (and the folder removed) when
// the cluster goes. Run as root, the server runs as the unprivileged user "nobody" (the
// folder is handed to it), as PostgreSQL refuses root. Never a system service.
//
// The server binaries are found under /usr/lib/postgresql/<version>/bin (the newest), or
// in KELVRA_POSTGRES_BINDIR. scripts/setup installs them: a cluster that cannot start is a
// failure of the test, with the reason, never a skip.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kelvra::test {

class PostgresCluster {
public:
    PostgresCluster() = default;
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // Makes and starts the cluster; false with the reason.
    bool start(QString *error);
    void stop();
    [[nodiscard]] bool isRunning() const { return m_server && m_server->state() == QProcess::Running; }

    // The address of a database of the cluster, for Database::open and --database.
    [[nodiscard]] QString address(const QString &database) const;
    // A new empty database (a copy of templateName when given) and its address; empty,
    // with the reason, on failure.
    QString createDatabase(QString *error, const QString &templateName = {});
    // Drops a database createDatabase made (none may be connected to it).
    void dropDatabase(const QString &address);

    // The one cluster of the test process, started on first use and stopped at its exit.
    static PostgresCluster &shared();

private:
    bool run(const QString &program, const QStringList &arguments, QString *error);
    [[nodiscard]] QStringList asServerUser(const QString &program, const QStringList &arguments) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_server;
    QString m_bin;
    quint16 m_port = 0;
    int m_databases = 0;
    bool m_root = false;
    QString m_log;
};

// True when the test program runs its backends on PostgreSQL (KELVRA_TEST_DATABASE=postgresql).
[[nodiscard]] bool testsUsePostgres();

} // namespace kelvra::test
