// The question time tracker in virtual time, as a table of scripts: restored seconds,
// idle after five minutes without input, pause and resume, the probe's ties and the last
// touched question, a navigation held against a probe that has not caught up, moves with
// and without a probe, and the rounding of the snapshot.

#include "features/screens/simulations/controllers/question_time_tracker.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace kelvra;

namespace {

// "q1=42,q2=3 amb=1000 idle=0 cov=0.50": whole seconds of the snapshot, then the
// ambiguous and idle milliseconds and the coverage.
QString trackerSummary(QuestionTimeTracker &tracker)
{
    // A QHash has no fixed order, so the ids are sorted before they are joined; without that, a
    // row expecting several questions would match only by chance.
    const QHash<QString, qint64> seconds = tracker.snapshotSeconds();
    QStringList ids = seconds.keys();
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (const QString &id : std::as_const(ids))
        parts << QStringLiteral("%1=%2").arg(id).arg(seconds.value(id));
    // With no question counted the list is empty and the text starts with the space before "amb",
    // which is why some expected strings begin with a space.
    return QStringLiteral("%1 amb=%2 idle=%3 cov=%4")
        .arg(parts.join(u','), QString::number(tracker.ambiguousMs()), QString::number(tracker.idleMs()),
             QString::number(tracker.coverage(), 'f', 2));
}

// Turns "q1=0.9,q2=0.8" into a hash of scores. A pair must hold an equals sign, since the value is
// read with at(1); an empty spec gives an empty hash.
QHash<QString, double> probeScores(const QString &spec)
{
    QHash<QString, double> scores;
    for (const QString &pair : spec.split(u',', Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split(u'=');
        scores.insert(kv.at(0), kv.at(1).toDouble());
    }
    return scores;
}

} // namespace

class TestQuestionTimeTracker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scripts_data()
    {
        QTest::addColumn<QString>("restored"); // "q1=42,q2=0"
        QTest::addColumn<QString>("script");   // words separated by ';'
        QTest::addColumn<QString>("expected");
        QTest::newRow("restored seconds, zeros ignored")
            << "q1=42,q2=0" << "focus q1;+1000" << "q1=43 amb=0 idle=0 cov=1.00";
        QTest::newRow("nothing focused is ambiguous") << "" << "+2000" << " amb=2000 idle=0 cov=0.00";
        // Of the 305000 ms, the first 300000 count for q1 and the last 5000 are idle. The input
        // restarts counting, so q1 ends at 300 + 2 = 302 s.
        QTest::newRow("idle after 300 s without input, counting again on input")
            << "" << "focus q1;+305000;input;+2000" << "q1=302 amb=0 idle=5000 cov=1.00";
        QTest::newRow("paused time is idle even with recent input")
            << "" << "focus q1;+2000;pause;input;+5000;resume;+1000" << "q1=3 amb=0 idle=5000 cov=1.00";
        // The first second is ambiguous because no question is active until the probe's answer is
        // taken up. After that q2, only 0.1 below the top and touched last, gets the second one:
        // 1000 of 2000 ms gives a coverage of 0.50.
        QTest::newRow("probe tie: the last touched question close to the top wins")
            << "" << "probe q1=0.9,q2=0.8;hint q2;+2000" << "q2=1 amb=1000 idle=0 cov=0.50";
        QTest::newRow("probe tie: the last touched question not in view leaves none active")
            << "" << "probe q1=0.9,q2=0.8;hint q3;+3000" << " amb=3000 idle=0 cov=0.00";
        // Here q3 is in view but 0.2 below the top, against 0.1 for q2 in the row that succeeds,
        // so it cannot settle the tie between q1 and q2.
        QTest::newRow("probe tie: the last touched question too far below the top")
            << "" << "probe q1=0.9,q2=0.8,q3=0.7;hint q3;+3000" << " amb=3000 idle=0 cov=0.00";
        QTest::newRow("probe with a clear top ignores the last touch")
            << "" << "probe q1=0.9,q2=0.5;hint q2;+2000" << "q1=1 amb=1000 idle=0 cov=0.50";
        QTest::newRow("probe of zeros has no top") << "" << "probe q1=0,q2=0;+2000" << " amb=2000 idle=0 cov=0.00";
        QTest::newRow("with a probe, answering another question moves no time")
            << "" << "probe q1=1;+1000;act q2;+1000" << "q1=1 amb=1000 idle=0 cov=0.50";
        QTest::newRow("without a probe, answering another question takes the time")
            << "" << "focus q1;+1000;act q2;+1000" << "q1=1,q2=1 amb=0 idle=0 cov=1.00";
        // A navigation's scroll is still on its way when the probe looks: the question
        // navigated to stays active until the probe sees it on top or the hold is over.
        QTest::newRow("a navigation holds against a probe still on the question left")
            << "" << "probe q1=0.9;focus q2;+3000" << "q1=1,q2=2 amb=0 idle=0 cov=1.00";
        // 600 ms pass with nothing active, then q2 gets 400 ms. The probe has seen q2 by the time
        // it switches to q1, so q2 keeps just one more second, 1400 ms in all, and q1 gets the
        // last one. Coverage is 2400 of 3000 ms, 0.80.
        QTest::newRow("the probe catching up ends the hold at once")
            << "" << "+600;probe q2=0.9;focus q2;+400;probe q1=0.9;+1000;+1000" << "q1=1,q2=1 amb=600 idle=0 cov=0.80";
        QTest::newRow("a hint moves no time") << "" << "focus q1;+1000;hint q2;+1000" << "q1=2 amb=0 idle=0 cov=1.00";
        // Each focus closes the stretch of the question before it. q1 rounds to 0 and drops out of
        // the text, and q5 is focused only to end q4 without receiving time itself.
        QTest::newRow("rounding: 499 ms out, 500 ms is 1, 1500 ms is 2, 1499 ms is 1")
            << "" << "focus q1;+499;focus q2;+500;focus q3;+1500;focus q4;+1499;focus q5"
            << "q2=1,q3=2,q4=1 amb=0 idle=0 cov=1.00";
    }
    void scripts()
    {
        QFETCH(QString, restored);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        // Declared before the tracker so that it is destroyed after it; the tracker is built on
        // these timers.
        test::ManualTimers timers;
        QHash<QString, qint64> seed;
        for (const QString &pair : restored.split(u',', Qt::SkipEmptyParts))
            seed.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1).toLongLong());
        QuestionTimeTracker tracker(seed, timers);
        for (const QString &word : script.split(u';')) {
            // Everything after the first space, which is empty for words without an argument such
            // as "pause".
            const QString arg = word.section(u' ', 1);
            if (word.startsWith(u'+'))
                timers.advance(word.mid(1).toLongLong());
            else if (word.startsWith(QLatin1String("focus ")))
                tracker.focusQuestion(arg);
            else if (word.startsWith(QLatin1String("act ")))
                tracker.registerInteraction(arg);
            else if (word.startsWith(QLatin1String("hint ")))
                tracker.hint(arg);
            else if (word == QLatin1String("input"))
                tracker.registerInput();
            else if (word == QLatin1String("pause"))
                tracker.onAppPaused();
            else if (word == QLatin1String("resume"))
                tracker.onAppResumed();
            else if (word.startsWith(QLatin1String("probe "))) {
                // The scores are captured by value because the tracker calls the probe during
                // later words, when this local is gone. A later probe word sets a new probe in its
                // place.
                const QHash<QString, double> scores = probeScores(arg);
                tracker.setProbe([scores] { return scores; });
            } else
                QFAIL(qPrintable(QStringLiteral("unknown word ") + word));
        }
        QCOMPARE(trackerSummary(tracker), expected);
    }

    void publishesOnlyRealMovesAndStopsWhenFinalized()
    {
        test::ManualTimers timers;
        QuestionTimeTracker tracker({}, timers);
        // The spy must exist before the first focus, or that one real move would be missed.
        // Focusing q1 again and interacting with it leave the active question unchanged, so the
        // count stays at 1.
        QSignalSpy moves(&tracker, &QuestionTimeTracker::activeQuestionChanged);
        tracker.focusQuestion(QStringLiteral("q1"));
        tracker.focusQuestion(QStringLiteral("q1"));
        tracker.registerInteraction(QStringLiteral("q1"));
        QCOMPARE(moves.size(), 1);
        timers.advance(2000);
        const QHash<QString, qint64> final = tracker.finalizeAndGet();
        QCOMPARE(final.value(QStringLiteral("q1")), 2);
        // Nothing measures after the final figures, and the tick is gone.
        timers.advance(5000);
        // Five more seconds have passed and q1 still reads 2. The empty timer list then shows that
        // the tick was cancelled, not merely ignored.
        QCOMPARE(tracker.snapshotSeconds().value(QStringLiteral("q1")), 2);
        QCOMPARE(timers.pendingCount(), 0);
    }
};

KELVRA_TEST_CLASS(TestQuestionTimeTracker)
#include "tst_question_time_tracker.moc"
