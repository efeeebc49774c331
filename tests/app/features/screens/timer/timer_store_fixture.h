#pragma once
// The stores of one test case: a temporary data folder with the real box store file,
// the timer's boxes opened by HiveDB, and the application clock fixed at kNow.

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/db/timer_session_entry.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace kelvra::test {

class TimerStoreFixture {
public:
    // A Wednesday afternoon in São Paulo's winter, 14:00 local there.
    static QDateTime now() { return QDateTime(QDate(2026, 7, 15), QTime(17, 0), Qt::UTC); }

    TimerStoreFixture() : m_clock(now())
    {
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->path());
        auto started = runTask(HiveDB::instance().init());
        m_ready = started.finished() && !started.failed();
    }
    ~TimerStoreFixture() { AppStorage::shutdown(); }
    TimerStoreFixture(const TimerStoreFixture &) = delete;
    TimerStoreFixture &operator=(const TimerStoreFixture &) = delete;

    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] QString folder() const { return m_dir->path(); }
    ScopedFixedClock &clock() { return m_clock; }

    // The next run of the application on the same folder.
    bool restart()
    {
        AppStorage::configure(m_dir->path());
        auto started = runTask(HiveDB::instance().init());
        return started.finished() && !started.failed();
    }

    // Overwrites the stored bytes of an entry, as a damaged disk or another build would.
    void damage(const QString &box, const QString &key, const QByteArray &bytes)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(QDir(folder()).filePath(QString::fromLatin1(AppStorage::kBoxStoreFileName)));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.prepare(QStringLiteral("UPDATE box_entries SET value = ? WHERE box = ? AND key = ?")));
            q.addBindValue(bytes);
            q.addBindValue(box);
            q.addBindValue(key);
            QVERIFY(q.exec());
            QCOMPARE(q.numRowsAffected(), 1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    }

private:
    ScopedFixedClock m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_ready = false;
};

// A focus session of 25 minutes that started `ageSeconds` before the fixture's now and was
// saved now.
inline TimerSessionEntry sessionStartedAgo(const QString &id, qint64 ageSeconds)
{
    TimerSessionEntry e;
    e.id = id;
    e.startedAt = TimerStoreFixture::now().addSecs(-ageSeconds).toLocalTime();
    e.durationSeconds = 1500;
    e.activityType = QStringLiteral("estudo");
    e.savedAt = TimerStoreFixture::now().toLocalTime();
    return e;
}

} // namespace kelvra::test
