#pragma once
// The kelvra-backend program as a child process: started on a free loopback port with its
// data in a temporary folder of its own (or a file the caller names), its address and
// publishable key read from the first two lines it prints, and ended by its own process id
// when this object goes.

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <memory>
#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace kelvra::test {

class BackendProgram {
public:
    ~BackendProgram() { stop(); }

    // The process runs on every core, whatever this one is pinned to (`make bench` pins each
    // benchmark to one): a load client's server gets the machine, as a school's would.
    void runOnEveryCore() { m_everyCore = true; }

    // Starts program with extra arguments after --port 0 --data <folder>/<dataFile> (an
    // absolute dataFile as it is); false (with a reason in error()) when it ends or prints
    // no address within limitMs.
    bool start(const QString &program, const QStringList &extra = {}, int limitMs = 60000,
               const QString &dataFile = QStringLiteral("backend.sqlite3"))
    {
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr.txt")));
        const QString data = QDir::isAbsolutePath(dataFile) ? dataFile : m_dir.filePath(dataFile);
        QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data};
        arguments << extra;
#ifdef Q_OS_LINUX
        if (m_everyCore) {
            m_process->setChildProcessModifier([] {
                cpu_set_t every;
                CPU_ZERO(&every);
                for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                    CPU_SET(cpu, &every);
                (void)sched_setaffinity(0, sizeof every, &every); // the kernel keeps the cores that exist
            });
        }
#endif
        m_process->start(program, arguments);
        QStringList lines;
        QEventLoop wait;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
        QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, &wait, [&] {
            while (m_process->canReadLine())
                lines << QString::fromUtf8(m_process->readLine()).trimmed();
            if (lines.size() >= 2)
                wait.quit();
        });
        QObject::connect(m_process.get(), &QProcess::finished, &wait, &QEventLoop::quit);
        QObject::connect(m_process.get(), &QProcess::errorOccurred, &wait, &QEventLoop::quit);
        limit.start(limitMs);
        if (m_process->state() != QProcess::NotRunning)
            wait.exec();
        static const QLatin1String listening("listening on "), key("publishable key: ");
        if (lines.size() < 2 || !lines.at(0).startsWith(listening) || !lines.at(1).startsWith(key))
            return fail(QStringLiteral("%1 did not start: %2").arg(program, lines.join(u'|')));
        m_url = QUrl(lines.at(0).mid(listening.size()));
        m_key = lines.at(1).mid(key.size());
        return true;
    }

    // Ends the process (by its id, through QProcess) and waits for it.
    void stop()
    {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished();
        }
    }

    [[nodiscard]] const QUrl &url() const { return m_url; }
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] QString folder() const { return m_dir.path(); }
    [[nodiscard]] qint64 processId() const { return m_process ? m_process->processId() : 0; }
    // The process itself, once started: to follow its end or kill it outright.
    [[nodiscard]] QProcess *process() const { return m_process.get(); }

private:
    bool fail(const QString &why)
    {
        m_error = why;
        stop();
        return false;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QUrl m_url;
    QString m_key;
    QString m_error;
    bool m_everyCore = false;
};

} // namespace kelvra::test
