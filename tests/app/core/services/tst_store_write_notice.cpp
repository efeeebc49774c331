#include "core/db/app_storage.h"
#include "core/services/cache_service.h"
#include "core/services/store_write_notice.h"
#include "core/widgets/app_message.h"
#include "platform/storage/store_write_failures.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace kelvra;

namespace {
// Writes past 64 KiB fail for this process, as on a full disk (EFBIG where a full disk
// gives ENOSPC: SQLite reports both as a failed write and keeps the file as it was).
class FullDisk {
public:
    FullDisk()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        (void)getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = 64 * 1024;
        (void)setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() { (void)setrlimit(RLIMIT_FSIZE, &m_saved); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_saved{};
};
} // namespace

class TestStoreWriteNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFullDiskIsToldOnceAndTheAppGoesOn();
};

// Settings and cache writes that the disk refuses: the student reads once, in Portuguese,
// that changes are not being kept; what was set stays readable for the rest of the run.
void TestStoreWriteNotice::aFullDiskIsToldOnceAndTheAppGoesOn()
{
    QTemporaryDir dir;
    AppStorage::configure(dir.path());
    QWidget window;
    window.resize(1024, 720);
    window.show();
    test::ToastLog toasts(&window);
    StoreWriteNotice::install(&window);
    // The stores are open and hold something before the disk fills.
    AppStorage::settings().setString(QStringLiteral("tema"), QStringLiteral("escuro"));
    QVERIFY(AppStorage::settings().flush());
    KELVRA_AWAIT(first, CacheService().set(QStringLiteral("ranking"), Json{{"pos", 1}}));
    const int before = StoreWriteFailures::instance().count();
    {
        const FullDisk full;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Settings could not be saved")));
        AppStorage::settings().setString(QStringLiteral("notas"), QString(300000, QLatin1Char('x')));
        QVERIFY(!AppStorage::settings().flush());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cache write dropped")));
        KELVRA_AWAIT(dropped, CacheService().set(QStringLiteral("grande"), Json(std::string(300000, 'y'))));
        QCOMPARE(StoreWriteFailures::instance().count(), before + 2);
        QVERIFY(test::waitUntil([&] { return !toasts.shown.isEmpty(); }));
    }
    QCOMPARE(toasts.shown.size(), 1);
    QVERIFY2(toasts.shown.first().contains(QStringLiteral("Não há espaço (ou permissão) para gravar neste computador.")), qPrintable(toasts.shown.first()));
    // The run goes on from memory, and the next failure says nothing more.
    QCOMPARE(AppStorage::settings().getString(QStringLiteral("notas"))->size(), 300000);
    QCOMPARE(AppStorage::settings().getString(QStringLiteral("tema")), QStringLiteral("escuro"));
    StoreWriteFailures::instance().report(QStringLiteral("settings"), QStringLiteral("again"));
    QCoreApplication::processEvents();
    QCOMPARE(toasts.shown.size(), 1);
    // Space again: the pending settings are saved by the next flush.
    QVERIFY(AppStorage::settings().flush());
    AppMessage::dismissAll();
    AppStorage::shutdown();
}

KELVRA_TEST_CLASS(TestStoreWriteNotice)

#include "tst_store_write_notice.moc"
