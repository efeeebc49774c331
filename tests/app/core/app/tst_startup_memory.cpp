#include "core/app/startup_memory.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "support/multi_test.h"

#include <QFile>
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

#include "tst_startup_memory.moc"
KELVRA_TEST_CLASS(TestStartupMemory)
