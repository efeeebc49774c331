// The answer queue over a real settings file with a fixed clock: what a load finds in
// each stored shape, that memory is the very book saved, the expiry at its edge, and
// clear with the draft key.

#include "core/db/app_storage.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {

const QString kRoom = QStringLiteral("sala-1");

// Builds the key the queue itself stores under, prefix plus room id, so the tests can plant an
// entry in the settings or look for it without going through the queue.
QString storedBookKey()
{
    return QString::fromLatin1(SimulationAnswerQueue::kBookPrefix) + kRoom;
}

// The answer always goes to question 3, which is the question the tests read back with stateOf(3)
// and ackedSeq(3).
std::shared_ptr<ExamAnswerBook> bookWithChoice(const QString &choice)
{
    auto book = std::make_shared<ExamAnswerBook>();
    ExamAnswerState state;
    state.choice = choice;
    (void)book->apply(3, state);
    return book;
}

} // namespace

// The queue is a singleton and outlives each test, while the settings live in a new temporary
// directory per test. Both layers therefore have to be emptied around every test, or a book for
// the shared room would leak into the next one.
class TestSimulationAnswerQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->path());
        SimulationAnswerQueue::instance().clearMemory();
    }
    void cleanup()
    {
        // The storage is shut down before m_dir is reset, because resetting it deletes the
        // directory that holds the settings file.
        SimulationAnswerQueue::instance().clearMemory();
        AppStorage::shutdown();
        m_dir.reset();
    }

    void loadsStoredShapes_data()
    {
        QTest::addColumn<QString>("stored"); // NOW is the clock in ms
        QTest::addColumn<QString>("loaded"); // the choice of question 3, or "-" for nothing
        QTest::addColumn<bool>("keptStored");
        const char *book = R"({"states":{"3":{"c":"B","s":1}},"acked":{},"next":2})";
        QTest::newRow("fresh") << QStringLiteral(R"({"book":%1,"expires_at":NOW+1})").arg(QLatin1String(book)) << "B" << true;
        // The edge is inclusive: an entry whose expires_at equals the clock still loads, and one
        // millisecond later it is gone.
        QTest::newRow("expiring this very moment") << QStringLiteral(R"({"book":%1,"expires_at":NOW})").arg(QLatin1String(book)) << "B" << true;
        QTest::newRow("expired a moment ago") << QStringLiteral(R"({"book":%1,"expires_at":NOW-1})").arg(QLatin1String(book)) << "-" << false;
        // A missing expiry is treated like a past one, so the entry is removed and not kept
        // forever.
        QTest::newRow("without expiry") << QStringLiteral(R"({"book":%1})").arg(QLatin1String(book)) << "-" << false;
        // Unreadable content also loads as nothing, but unlike an expired entry it stays in the
        // settings, and so does the draft.
        QTest::newRow("text that is no JSON") << QStringLiteral(R"({"book":)") << "-" << true;
        QTest::newRow("a book of the wrong kind") << QStringLiteral(R"({"book":[1],"expires_at":NOW+1})") << "-" << true;
    }
    void loadsStoredShapes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        QFETCH(bool, keptStored);
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
        const qint64 now = Clock::nowMs();
        // The longer placeholders go first. Replacing plain NOW first would turn "NOW+1" into a
        // number followed by "+1", which is not valid JSON.
        stored.replace(QLatin1String("NOW+1"), QString::number(now + 1))
            .replace(QLatin1String("NOW-1"), QString::number(now - 1))
            .replace(QLatin1String("NOW"), QString::number(now));
        SettingsStore &settings = AppStorage::settings();
        settings.setString(storedBookKey(), stored);
        settings.setString(QStringLiteral("sim_draft_") + kRoom, QStringLiteral("rascunho"));
        const auto book = SimulationAnswerQueue::instance().load(kRoom);
        // "-" stands for no book and "?" for a book without a choice, so a book that loads but
        // loses its answer matches no row.
        QCOMPARE(book ? book->stateOf(3).choice.value_or(QStringLiteral("?")) : QStringLiteral("-"), loaded);
        QCOMPARE(settings.contains(storedBookKey()), keptStored);
        // Clearing an expired entry takes the draft with it.
        QCOMPARE(settings.contains(QStringLiteral("sim_draft_") + kRoom), keptStored);
    }

    void memoryHoldsTheVeryBookWhateverTheStoredExpiry()
    {
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
        auto &queue = SimulationAnswerQueue::instance();
        auto book = bookWithChoice(QStringLiteral("A"));
        queue.save(kRoom, book, std::chrono::seconds(60));
        // A later change to the same object is seen without another save.
        ExamAnswerState later;
        later.choice = QStringLiteral("C");
        (void)book->apply(3, later);
        clock.advance(std::chrono::seconds(120));
        // The pointers are compared, not the contents. The clock is 120 s on and the lifetime was
        // 60 s, so an expiry check on the memory layer would return null here.
        QCOMPARE(queue.load(kRoom).get(), book.get());

        // After a restart only the stored copy is left, and it has expired.
        AppStorage::configure(m_dir->path());
        // With memory emptied the next load has to read the settings, where the 60 s entry is now
        // 60 s overdue.
        queue.clearMemory();
        QVERIFY(!queue.load(kRoom));
        QVERIFY(!AppStorage::settings().contains(storedBookKey()));
    }

    void storedCopyReadsBackAfterARestart()
    {
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
        auto &queue = SimulationAnswerQueue::instance();
        auto book = bookWithChoice(QStringLiteral("D"));
        // Acknowledging the batch gives question 3 an acknowledged sequence of 1, so the stored
        // copy must carry that state as well as the answer.
        book->acknowledge(book->buildBatch({}));
        queue.save(kRoom, book, std::chrono::seconds(600));
        AppStorage::configure(m_dir->path());
        queue.clearMemory();
        // Exactly the saved lifetime passes, which still counts as unexpired.
        clock.advance(std::chrono::seconds(600));
        const auto back = queue.load(kRoom);
        QVERIFY(back);
        QCOMPARE(back->stateOf(3).choice.value_or("-"), u"D");
        QCOMPARE(back->ackedSeq(3), 1);
        QCOMPARE(back->nextSeq(), book->nextSeq());
    }

    void clearForgetsBothLayersWhileTheBookLivesOn()
    {
        auto &queue = SimulationAnswerQueue::instance();
        auto book = bookWithChoice(QStringLiteral("A"));
        queue.save(kRoom, book, std::chrono::seconds(600));
        AppStorage::settings().setString(QStringLiteral("sim_draft_") + kRoom, QStringLiteral("x"));
        queue.clear(kRoom);
        // Null here covers both layers, since a book left in memory or an unexpired one in the
        // settings would be returned.
        QVERIFY(!queue.load(kRoom));
        QVERIFY(!AppStorage::settings().contains(storedBookKey()));
        QVERIFY(!AppStorage::settings().contains(QStringLiteral("sim_draft_") + kRoom));
        // The caller still shares ownership of the book, and clear drops the queue's hold on it
        // without emptying the object.
        QCOMPARE(book->answeredCount(), 1);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

KELVRA_TEST_CLASS(TestSimulationAnswerQueue)
#include "tst_simulation_answer_queue.moc"
