// The desktop presenter chosen off the interface thread: what is asked of it before the
// probe has answered is neither lost nor answered wrongly.

#include "platform/system/probed_notification_presenter.h"
#include "support/multi_test.h"

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra::system;

namespace {

// A probe held until the test lets it answer.
struct HeldProbe {
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    bool answer = true;
    [[nodiscard]] ProbedNotificationPresenter::Probe probe() const
    {
        return [gate = gate, answer = answer] {
            gate->acquire();
            return answer;
        };
    }
};

// Hands out one recording presenter and keeps a pointer to it for the test.
ProbedNotificationPresenter::Factory recordingInto(QPointer<RecordingNotificationPresenter> &out)
{
    return [&out] {
        auto made = std::make_unique<RecordingNotificationPresenter>();
        made->allowed = false;
        out = made.get();
        return made;
    };
}

NotificationChannel reminderChannel()
{
    NotificationChannel c;
    c.key = QStringLiteral("lembretes");
    c.name = QStringLiteral("Lembretes");
    return c;
}

NotificationContent reminder(int id)
{
    NotificationContent c;
    c.id = id;
    c.channelKey = QStringLiteral("lembretes");
    c.title = QStringLiteral("Hora de estudar");
    return c;
}

} // namespace

class TestProbedNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptCallsReachTheChosenPresenterInOrder()
    {
        HeldProbe held;
        QPointer<RecordingNotificationPresenter> recording;
        ProbedNotificationPresenter presenter(held.probe(), recordingInto(recording));
        const NotificationChannel channel = reminderChannel();
        presenter.setBadge(0);
        presenter.show(reminder(1), channel, {});
        presenter.show(reminder(2), channel, {});
        presenter.remove(1);
        QCoreApplication::processEvents();
        QVERIFY(!presenter.decided());
        QCOMPARE(presenter.backEndName(), QStringLiteral("undecided"));

        held.gate->release();
        QTRY_VERIFY(presenter.decided());
        QVERIFY(recording);
        QCOMPARE(presenter.backEndName(), QStringLiteral("recording"));
        QCOMPARE(recording->badges, QList<int>{0});
        QCOMPARE(recording->shown.size(), 2);
        QCOMPARE(recording->shown.at(0).id, 1);
        QCOMPARE(recording->shown.at(1).id, 2);
        QCOMPARE(recording->removed, QList<int>{1});
        QCOMPARE(recording->visible, QSet<int>{2});

        // Afterwards calls go straight through, and the user's answers come back out.
        presenter.show(reminder(3), channel, {});
        QCOMPARE(recording->shown.size(), 3);
        QSignalSpy activated(&presenter, &NotificationPresenter::activated);
        QSignalSpy dismissed(&presenter, &NotificationPresenter::dismissed);
        recording->press(3, QStringLiteral("adiar"));
        recording->close(2);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), 3);
        QCOMPARE(activated.at(0).at(1).toString(), QStringLiteral("adiar"));
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(dismissed.at(0).at(0).toInt(), 2);
    }

    // A question asked before the probe's end waits for it and gets the chosen back end's
    // answer, never a guess.
    void aQuestionWaitsForTheProbe_data()
    {
        QTest::addColumn<bool>("serviceAnswers");
        QTest::addColumn<QString>("backEnd");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("shownAfterwards");
        QTest::newRow("service answers") << true << QStringLiteral("recording") << false << 1;
        QTest::newRow("no service") << false << QStringLiteral("inert") << false << 0;
    }
    void aQuestionWaitsForTheProbe()
    {
        QFETCH(bool, serviceAnswers);
        QFETCH(QString, backEnd);
        QFETCH(bool, granted);
        QFETCH(int, shownAfterwards);
        HeldProbe held;
        held.answer = serviceAnswers;
        QPointer<RecordingNotificationPresenter> recording;
        ProbedNotificationPresenter presenter(held.probe(), recordingInto(recording));
        const NotificationChannel channel = reminderChannel();
        presenter.show(reminder(7), channel, {});
        QVERIFY(!presenter.decided());
        // Released before the question; the interface thread has not run its events, so the
        // choice is made by the question itself.
        held.gate->release();
        QCOMPARE(presenter.permissionGranted(), granted);
        QVERIFY(presenter.decided());
        QCOMPARE(presenter.backEndName(), backEnd);
        QCOMPARE(recording ? int(recording->shown.size()) : 0, shownAfterwards);
        // The probe's own finish, delivered later, changes nothing.
        QCoreApplication::processEvents();
        QCOMPARE(presenter.backEndName(), backEnd);
        QCOMPARE(presenter.requestPermission(), serviceAnswers && recording && recording->grantsOnRequest);
    }
};

KELVRA_TEST_CLASS(TestProbedNotifications)
#include "tst_probed_notifications.moc"
