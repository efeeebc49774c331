#include "core/app/left_page_memory.h"
#include "core/app/startup_memory.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "platform/async/memory_relief.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace kelvra;

namespace {
// Resident kB of the application library's mappings, from /proc/self/smaps.
qint64 appLibraryResidentKb()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    qint64 kb = 0;
    bool inLibrary = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        if (!line.left(space).endsWith(':'))
            inLibrary = line.endsWith("/app.so");
        else if (inLibrary && line.startsWith("Rss:"))
            kb += line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return kb;
}
} // namespace

class TestStartupMemory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handedBackCodeRunsAgain();
    void leftPagesHandTheirMemoryBack();
};

void TestStartupMemory::handedBackCodeRunsAgain()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the code's pages are handed back on Linux only");
#endif
    // The library's code, its constant tables and its relocated tables (a widget's virtual
    // calls) in use before the hand-back...
    {
        QuestionResultBanner banner(false, QStringLiteral("C"), 2);
        QCOMPARE(banner.accessibleName(), QStringLiteral("Ops! A correta era a alternativa C."));
    }
    const qint64 before = appLibraryResidentKb();
    const StartupMemory::Trim t = StartupMemory::handBack();
    const qint64 after = appLibraryResidentKb();
    QVERIFY(t.codeReleased > 0);
    QVERIFY2(after < before, qPrintable(QStringLiteral("%1 kB resident before, %2 after").arg(before).arg(after)));
    QVERIFY(t.after <= t.before);
    // ...and after it, read again from the file: the same texts, the same virtual calls (a
    // relocated table handed back would have lost its addresses, and this would crash).
    QuestionResultBanner banner(true, std::nullopt, 10);
    banner.setOnNext([] {});
    QCOMPARE(banner.accessibleName(), QStringLiteral("Parabéns, você acertou!"));
    QCOMPARE(QString::fromLatin1(banner.metaObject()->className()), QStringLiteral("kelvra::QuestionResultBanner"));
    QVERIFY(banner.nextButton());
    QCOMPARE(QuestionResultBanner::xpText(false, 2), QStringLiteral("+2 XP pela tentativa"));
}

// A page let go of (popped, or replaced by a go) empties the registered caches and hands the
// heaps back once the process is quiet, or after the longest wait on its timers; pages
// the stack keeps (the shell's tabs: one page key, one page) let go of nothing. A relief
// taken back is not run.
void TestStartupMemory::leftPagesHandTheirMemoryBack()
{
    test::ManualTimers timers;
    const auto page = [](const RouteState &s) -> QWidget * { return new QLabel(s.location); };
    const auto newTab = [](QWidget *shell, const RouteState &s) { static_cast<QLabel *>(shell)->setText(s.location); };
    Router router({.routes = {Route{.path = "/hoje", .builder = page, .pageKey = "shell", .update = newTab},
                              Route{.path = "/liga", .builder = page, .pageKey = "shell", .update = newTab},
                              Route{.path = "/questions", .builder = page}, Route{.path = "/timer", .builder = page}},
                   .initialLocation = QStringLiteral("/hoje")});
    Navigator navigator(&router);
    navigator.resize(420, 844);
    navigator.show();
    LeftPageMemory::follow(router, timers);
    LeftPageMemory::follow(router, timers); // once per router
    LeftPageMemory *memory = LeftPageMemory::of(router);
    QVERIFY(memory);
    QCOMPARE(router.findChildren<LeftPageMemory *>().size(), 1);
    int emptied = 0;
    const int relief = memory_relief::add([&emptied] { ++emptied; });
    const int gone = memory_relief::add([] { QFAIL("a relief taken back ran"); });
    memory_relief::remove(gone);
    const auto settle = [&](int handBacks) {
        for (int i = 0; i < 40 && memory->handBacks() < handBacks; ++i) {
            timers.advance(250);
            QCoreApplication::processEvents();
        }
        QCOMPARE(memory->handBacks(), handBacks);
    };

    // Another tab of the kept shell, and a page pushed on top: nothing was let go of.
    router.go(QStringLiteral("/liga"));
    (void)router.push(QStringLiteral("/questions"));
    settle(0);
    QCOMPARE(emptied, 0);
    // Popped: the caches go, then the heaps.
    QPointer<QWidget> questions = router.currentPage();
    router.pop();
    settle(1);
    QCOMPARE(emptied, 1);
    QTRY_VERIFY(!questions);
    // A go that replaces the shell by another page lets the shell go too.
    router.go(QStringLiteral("/timer"));
    settle(2);
    QCOMPARE(emptied, 2);
    memory_relief::remove(relief);
}

#include "tst_startup_memory.moc"
KELVRA_TEST_CLASS(TestStartupMemory)
