// The desktop back end against a notification service of our own on a private session
// bus: what Notify carries, and how the service's actions and closings come back.

#include "platform/system/freedesktop_notification_presenter.h"
#include "support/multi_test.h"
#include "support/private_session_bus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra::system;

// Plays the desktop's notification service on a private bus and checks the presenter against it
// from both ends. Requests cross a real bus, so the fake records what arrives and the tests wait
// for those records with the QTRY macros. Answers go the other way: a test emits the server's
// signals and counts what the presenter emits in turn. One server object serves the whole class,
// so its lists and id counter keep growing; notifiesAndHearsTheUser has to run first, as it
// expects empty lists and ids from 41, while the later tests measure from sizes taken at their
// start.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app;
        // Zero asks for a new notification; any other value is the server id of the one to
        // replace.
        uint replaces = 0;
        QString icon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout = -1;
    };
    QList<Call> calls;
    QList<uint> closed;
    // Server ids start at 41, apart from content ids such as 100 and 281, so a mix-up of the two
    // kinds fails the comparisons.
    uint nextId = 41;

public Q_SLOTS:
    // Qt derives the D-Bus signature susssasa{sv}i from these parameter types, so changing one
    // would keep a standard Notify call from finding this slot.
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        // Filled by position: the members of Call must stay in parameter order. Icon, summary and
        // body are all strings, so a swap would still compile.
        calls.append({app, replaces, icon, summary, body, actions, hints, timeout});
        // A replacement keeps its id and uses up no new one: replaces 41 returns 41, and nextId
        // stays where it was.
        return replaces != 0 ? replaces : nextId++;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")}; }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
};

class TestFreedesktopNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so no test runs without a bus.
        if (!kelvra::test::PrivateSessionBus::available())
            QSKIP("no dbus-daemon on this machine");
        QVERIFY(m_bus.start());
        const QByteArray address = m_bus.address();
        // Must come before the presenter is first used: a session bus connection reads this
        // address when it is opened and stays on that bus afterwards.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // A named connection of its own makes the server a separate peer, so its traffic with the
        // presenter passes through the daemon although both live in this process.
        m_serverBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("fake-notification-server")));
        QVERIFY(m_serverBus->isConnected());
        QVERIFY(m_serverBus->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_server,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        // The name is claimed after the object is registered, so a client that sees the service
        // also finds something there to answer it.
        QVERIFY(m_serverBus->registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    void cleanupTestCase()
    {
        // Still null if initTestCase stopped before connecting.
        if (m_serverBus)
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-server"));
    }

    void notifiesAndHearsTheUser()
    {
        QVERIFY(FreedesktopNotificationPresenter::serviceAvailable());
        FreedesktopNotificationPresenter presenter;
        QSignalSpy activated(&presenter, &NotificationPresenter::activated);
        QSignalSpy dismissed(&presenter, &NotificationPresenter::dismissed);

        NotificationChannel smart;
        smart.key = QStringLiteral("smart_notifications");
        smart.importance = NotificationImportance::high;
        // A copy, so both channels share one key. The different hints checked below can therefore
        // come only from the channel object passed to show.
        NotificationChannel quiet = smart;
        quiet.importance = NotificationImportance::low;
        quiet.playSound = false;
        NotificationContent goal;
        goal.id = 281;
        goal.channelKey = smart.key;
        goal.title = QStringLiteral("Fecha a meta de hoje");
        goal.body = QStringLiteral("Prova <b>amanhã</b> & depois");
        goal.buttons = {{QStringLiteral("OPEN"), QStringLiteral("Estudar agora")}};
        NotificationContent timer;
        timer.id = 100;
        timer.channelKey = quiet.key;
        timer.title = QStringLiteral("Timer");

        presenter.show(goal, smart, QStringLiteral("resource://drawable/ic_notification"));
        presenter.show(timer, quiet, QStringLiteral("kelvra"));
        QTRY_COMPARE(m_server.calls.size(), 2);
        const auto &call = m_server.calls.at(0);
        QCOMPARE(call.app, QStringLiteral("Kelvra"));
        QCOMPARE(call.replaces, 0u);
        QCOMPARE(call.icon, QString());
        QCOMPARE(call.summary, goal.title);
        // The service reads markup: the text arrives as text.
        QCOMPARE(call.body, QStringLiteral("Prova &lt;b&gt;amanhã&lt;/b&gt; &amp; depois"));
        // Actions travel as a flat list of key and label in turn: first the pair for a click on
        // the notification itself, then one pair for each button.
        QCOMPARE(call.actions, (QStringList{"default", "Abrir", "OPEN", "Estudar agora"}));
        // High importance maps to 1, normal urgency in the notification specification, not to 2,
        // critical. Low maps to 0.
        QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), 1);
        QVERIFY(!call.hints.contains(QStringLiteral("suppress-sound")));
        QCOMPARE(m_server.calls.at(1).icon, QStringLiteral("kelvra"));
        QCOMPARE(m_server.calls.at(1).hints.value(QStringLiteral("urgency")).toInt(), 0);
        QVERIFY(m_server.calls.at(1).hints.value(QStringLiteral("suppress-sound")).toBool());

        // Removing the second one proves both replies (and their ids) have arrived.
        presenter.remove(100);
        // Content 100 was the second Notify and got 42, after 41 for the first.
        QTRY_COMPARE(m_server.closed, (QList<uint>{42}));

        Q_EMIT m_server.ActionInvoked(7, QStringLiteral("default")); // another program's
        Q_EMIT m_server.ActionInvoked(41, QStringLiteral("default"));
        Q_EMIT m_server.ActionInvoked(41, QStringLiteral("OPEN"));
        // Signals from one sender arrive in order, so id 7 has been dealt with by now; an entry
        // for it would upset the comparisons below.
        QTRY_COMPARE(activated.count(), 2);
        // The default action comes out as an empty key, a button as its own key, and both carry
        // the content id 281 instead of the server id 41.
        QCOMPARE(activated.at(0), (QVariantList{281, QString()}));
        QCOMPARE(activated.at(1), (QVariantList{281, QStringLiteral("OPEN")}));

        // Shown again under the same id: the service replaces it.
        presenter.show(goal, smart, {});
        QTRY_COMPARE(m_server.calls.size(), 3);
        QCOMPARE(m_server.calls.at(2).replaces, 41u);

        // Reason 2 means dismissed by the user in the specification. The replacement kept id 41,
        // so it still leads back to content 281.
        Q_EMIT m_server.NotificationClosed(41, 2);
        QTRY_COMPARE(dismissed.count(), 1);
        QCOMPARE(dismissed.at(0).at(0).toInt(), 281);
    }

    // A running timer's notification: kept resident with no expiry, its progress as the
    // value; one that is not ongoing expires as the service decides and carries neither.
    void ongoingStaysResidentWithItsProgress()
    {
        FreedesktopNotificationPresenter presenter;
        NotificationChannel channel;
        channel.key = QStringLiteral("timer_ongoing");
        NotificationContent ongoing;
        ongoing.id = 100;
        ongoing.channelKey = channel.key;
        ongoing.title = QStringLiteral("🍅 Foco • Sessão 1/4");
        ongoing.summary = QStringLiteral("🍅 Foco");
        ongoing.ongoing = true;
        ongoing.progress = 40;
        NotificationContent plain = ongoing;
        plain.id = 101;
        plain.ongoing = false;
        plain.progress.reset();
        const qsizetype before = m_server.calls.size();
        const qsizetype closedBefore = m_server.closed.size();

        presenter.show(ongoing, channel, {});
        presenter.show(plain, channel, {});
        QTRY_COMPARE(m_server.calls.size(), before + 2);
        const auto &resident = m_server.calls.at(before);
        QCOMPARE(resident.summary, ongoing.title);
        QVERIFY(resident.hints.value(QStringLiteral("resident")).toBool());
        QCOMPARE(resident.hints.value(QStringLiteral("value")).toInt(), 40);
        // In the specification 0 means never expire and -1 leaves the time to the service.
        QCOMPARE(resident.timeout, 0);
        const auto &other = m_server.calls.at(before + 1);
        QVERIFY(!other.hints.contains(QStringLiteral("resident")) && !other.hints.contains(QStringLiteral("value")));
        QCOMPARE(other.timeout, -1);
        presenter.remove(100);
        presenter.remove(101);
        // Waiting here keeps these closings from arriving during the next test, which counts from
        // its own starting size.
        QTRY_COMPARE(m_server.closed.size(), closedBefore + 2);
    }

    void removedBeforeTheServiceAnswersIsClosedWhenItDoes()
    {
        FreedesktopNotificationPresenter presenter;
        NotificationChannel channel;
        channel.key = QStringLiteral("smart_notifications");
        NotificationContent first;
        first.id = 7;
        first.channelKey = channel.key;
        first.title = QStringLiteral("Hora de revisar");
        const qsizetype callsBefore = m_server.calls.size();
        const qsizetype closedBefore = m_server.closed.size();
        // The id the next new notification will get: 45 when the tests run in order, after 41 to
        // 44.
        const uint serverId = m_server.nextId;

        // Cancelled in the same turn as shown: the service's id is not known yet.
        presenter.show(first, channel, {});
        presenter.remove(first.id);
        QTRY_COMPARE(m_server.closed.size(), closedBefore + 1);
        // The removal was asked for before the id was known, so it has to be remembered until the
        // Notify reply brings it.
        QCOMPARE(m_server.closed.constLast(), serverId);

        // Shown again after the removal: this one stays.
        presenter.show(first, channel, {});
        QTRY_COMPARE(m_server.calls.size(), callsBefore + 2);
        // The closed notification's id is forgotten, so this is a new one with the next id, not a
        // replacement.
        QCOMPARE(m_server.calls.constLast().replaces, 0u);
        presenter.remove(first.id);
        QTRY_COMPARE(m_server.closed.size(), closedBefore + 2);
        QCOMPARE(m_server.closed.constLast(), serverId + 1);
    }

private:
    kelvra::test::PrivateSessionBus m_bus;
    FakeNotificationServer m_server;
    std::unique_ptr<QDBusConnection> m_serverBus;
};

KELVRA_TEST_CLASS(TestFreedesktopNotifications)
#include "tst_freedesktop_notifications.moc"
