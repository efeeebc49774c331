// The exam's answers on the device: every change the screen shows is in the settings file
// before anything else runs, a burst is written together at most 40 ms later, and a
// process killed at random moments loses none of the answers it showed (here a dozen
// kills, each a process start; bench_crash_recovery runs a thousand).

#include "core/db/app_storage.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "support/exam_crash_probe.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {
const QString kDeviceRoom = QStringLiteral("sala-local");
constexpr int kTapperKills = 12;

QString deviceQuestionId(qint64 order)
{
    return QStringLiteral("q%1").arg(order);
}

QString deviceAlternativeId(qint64 order, QChar letter)
{
    return deviceQuestionId(order) + letter.toLower();
}

// "choice/flag/struck" of one question as the file holds it: "A/0/-", "-/1/BC", "none".
QString onDisk(const QString &folder, qint64 order)
{
    const auto book = test::storedExamBook(folder, kDeviceRoom);
    if (!book)
        return QStringLiteral("none");
    const ExamAnswerState s = book->stateOf(order);
    QString struck;
    for (const QString &id : s.eliminated)
        struck += id.back().toUpper();
    return QStringLiteral("%1/%2/%3")
        .arg(s.choice ? QString(s.choice->back().toUpper()) : QStringLiteral("-"))
        .arg(s.flagged ? 1 : 0)
        .arg(struck.isEmpty() ? QStringLiteral("-") : struck);
}
} // namespace

class TestExamDeviceCopy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppStorage::configure(m_dir->path());
        SimulationAnswerQueue::instance().clearMemory();
    }
    void cleanup()
    {
        SimulationAnswerQueue::instance().clearMemory();
        AppStorage::shutdown();
        m_dir.reset();
    }

    // Words: "tap|strike <order> <letter>", "flag <order>", "+<ms>" on the exam's timer
    // source, "file <order> <expected>" read from the file with no event handled between.
    void shownChangesAreOnDisk_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("each change on its own is written in its own turn")
            << "tap 1 A;file 1 A/0/-;+100;strike 1 C;file 1 A/0/C;+100;flag 2;file 2 -/1/-;+100;tap 1 A;file 1 -/0/C";
        QTest::newRow("changes 40 ms apart are each written at once")
            << "tap 1 A;+40;tap 1 B;file 1 B/0/-;+40;tap 2 C;file 2 C/0/-;file 1 B/0/-";
        QTest::newRow("a burst: the first at once, the rest together 40 ms after it")
            << "tap 1 A;+10;tap 2 B;+10;strike 3 D;file 1 A/0/-;file 2 -/0/-;+19;file 2 -/0/-;+1;file 2 B/0/-;file 3 -/0/D";
        QTest::newRow("the upload's 1.5 s wait holds nothing back")
            << "tap 1 A;+300;tap 1 B;file 1 B/0/-;+300;tap 2 E;file 2 E/0/-";
    }
    void shownChangesAreOnDisk()
    {
        QFETCH(QString, script);
        test::ManualTimers timers;
        SimulationExamSetup setup;
        setup.roomId = kDeviceRoom;
        setup.questions = test::examQuestions(3, 5, [](int order) { return deviceQuestionId(order); },
                                              [](int order, int i) { return deviceAlternativeId(order, QChar(u'A' + i)); });
        SimulationExamController exam(setup, test::offlineExamParts(&timers));
        for (const QString &word : script.split(u';')) {
            const QStringList w = word.split(u' ');
            if (w.at(0).startsWith(u'+'))
                timers.advance(w.at(0).mid(1).toLongLong());
            else if (w.at(0) == QLatin1String("tap"))
                exam.tapAlternative(deviceQuestionId(w.at(1).toLongLong()), deviceAlternativeId(w.at(1).toLongLong(), w.at(2).at(0)));
            else if (w.at(0) == QLatin1String("strike"))
                exam.toggleEliminated(deviceQuestionId(w.at(1).toLongLong()), deviceAlternativeId(w.at(1).toLongLong(), w.at(2).at(0)));
            else if (w.at(0) == QLatin1String("flag"))
                exam.toggleFlag(deviceQuestionId(w.at(1).toLongLong()));
            else if (w.at(0) == QLatin1String("file"))
                QVERIFY2(onDisk(m_dir->path(), w.at(1).toLongLong()) == w.at(2),
                         qPrintable(word + QStringLiteral(": ") + onDisk(m_dir->path(), w.at(1).toLongLong())));
            else
                QFAIL(qPrintable(QStringLiteral("unknown word ") + word));
        }
        exam.dispose();
    }

    // The tapper process answers, paints and is killed with SIGKILL; after each kill every
    // answer it showed (or, in a burst, had had 50 ms to keep) is in the file with its seq.
    void shownAnswersSurviveKills()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        const test::ExamCrashFigures f = test::runExamCrashes(QCoreApplication::applicationFilePath(),
                                                              {QString::fromLatin1(test::kExamTapperArg)}, m_dir->path(), kTapperKills, seed);
        qInfo("seed %u: %d kills, %d answers promised, %d checks, %d leftovers, %lld ms", seed, f.kills, f.acks, f.checks,
              f.leftovers, f.wallMs);
        QVERIFY2(f.firstFault.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + f.firstFault));
        QCOMPARE(f.lost, 0);
        QCOMPARE(f.kills, kTapperKills);
        QVERIFY(f.acks >= f.kills);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

KELVRA_TEST_CLASS(TestExamDeviceCopy)
#include "tst_exam_device_copy.moc"
