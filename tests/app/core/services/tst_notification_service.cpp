// The notification service over the recording back end: what it declares, where a tap
// leads (through the real router and its redirect), the one-time permission question
// and the calendar reminder ids.

#include "core/db/app_storage.h"
#include "core/db/installation_flags.h"
#include "core/router/app_router.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::system;

// QTest stores column values as QVariant, so the enum needs a metatype before
// tapsRouteThroughTheRouter_data can add it as a column.
Q_DECLARE_METATYPE(NotificationAction::Kind)

class TestNotificationService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row, so every row gets its own storage
    // directory and recorder. The seam has to be in place before the service starts, because what
    // the service declares on starting must land in the recorder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->path());
        m_presenter = std::make_unique<RecordingNotificationPresenter>();
        m_seam = std::make_unique<ScopedSeam<NotificationPresenter>>(*m_presenter);
        KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
    }
    // The navigator key is detached first, since it may refer to a Navigator that was local to the
    // test. The seam refers to the presenter and so goes before it, and storage closes before its
    // directory is deleted.
    void cleanup()
    {
        navigatorKey().attach(nullptr);
        resetAppRouterForTests();
        m_seam.reset();
        m_presenter.reset();
        AppStorage::shutdown();
        m_dir.reset();
    }

    void declaresGroupsAndChannelsInOrder()
    {
        auto *local = NotificationService::instance().notifications();
        QVERIFY(local);
        QCOMPARE(local->defaultIcon(), QStringLiteral("resource://drawable/ic_notification"));
        QVERIFY(!local->debug());
        QStringList groups;
        for (const auto &g : local->groups())
            groups << g.key + QLatin1Char('=') + g.name;
        QCOMPARE(groups, (QStringList{"core_group=Geral", "timer_group=Cronômetro de foco",
                                      "smart_group=Lembretes Inteligentes"}));
        QStringList channels;
        for (const auto &c : local->channels()) {
            // The three-string arg fills %1 to %3 in one pass, and each later call fills the
            // lowest number left. Sound and vibration share a digit that is 1 only if both are on;
            // the last digit is 0 when there is a description. So 4|1|fff59e0b|fff59e0b|0|0 reads:
            // importance 4, sound and vibration, colour and light in hex, no badge, description
            // present.
            channels << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(c.key, c.name, c.groupKey)
                            .arg(int(c.importance))
                            .arg(int(c.playSound && c.enableVibration))
                            .arg(c.color, 8, 16)
                            .arg(c.ledColor ? QString::number(*c.ledColor, 16) : QStringLiteral("none"))
                            .arg(int(c.showBadge))
                            .arg(int(c.description.isEmpty()));
        }
        QCOMPARE(channels, (QStringList{
                               "timer_ongoing|Cronômetro em andamento|timer_group|1|0|ff5d2e6d|none|0|0",
                               "timer_completed|Sessão Concluída|timer_group|4|1|fff59e0b|fff59e0b|0|0",
                               "calendar_reminders|Lembretes de Olimpíadas|core_group|3|1|ff8b45a3|ff8b45a3|0|0",
                               "smart_notifications|Lembretes Inteligentes|smart_group|3|1|ffecc855|ffecc855|0|0",
                           }));
        // The badge starts at zero.
        QCOMPARE(m_presenter->badges, (QList<int>{0}));
    }

    void tapsRouteThroughTheRouter_data()
    {
        QTest::addColumn<QString>("action"); // "-" for a payload without the key
        QTest::addColumn<NotificationAction::Kind>("kind");
        QTest::addColumn<bool>("mounted");
        QTest::addColumn<QString>("path"); // empty: no navigation

        using K = NotificationAction::Kind;
        QTest::newRow("timer") << "open_timer" << K::tap << true << "/timer";
        QTest::newRow("calendar") << "open_calendar" << K::tap << true << "/calendario-olimpico";
        QTest::newRow("home") << "open_home" << K::tap << true << "/hoje";
        // "/study" is an older path the route table redirects.
        QTest::newRow("study by its button") << "open_study" << K::button << true << "/praticar";
        QTest::newRow("study cycle") << "open_study_cycle" << K::tap << true << "/ciclo-de-estudos";
        // From this row on no navigation is expected: no action, an unknown action, a dismissal,
        // and a valid tap without an attached navigator.
        QTest::newRow("no action") << "-" << K::tap << true << "";
        QTest::newRow("unknown action") << "open_mars" << K::tap << true << "";
        QTest::newRow("dismissed") << "open_timer" << K::dismiss << true << "";
        QTest::newRow("no mounted navigator") << "open_timer" << K::tap << false << "";
    }

    void tapsRouteThroughTheRouter()
    {
        QFETCH(QString, action);
        QFETCH(NotificationAction::Kind, kind);
        QFETCH(bool, mounted);
        QFETCH(QString, path);

        UserProfile p;
        p.onboardingCompleted = true;
        // With this state the router opens /achievements as asked; a redirect by the guard would
        // make the wait below fail.
        authGuardProvider().setStateForTests(
            {.isInitialized = true, .isLoggedIn = true, .profile = p, .ageBracket = AgeBracket::adult});
        Router &router = appRouter();
        Navigator nav(&router);
        nav.resize(390, 844);
        router.go(QStringLiteral("/achievements"));
        QTRY_COMPARE(router.location(), QStringLiteral("/achievements"));
        // The navigator exists in every row; only its attachment to the key differs, which is what
        // the unmounted row tests.
        if (mounted)
            navigatorKey().attach(&nav);
        // Created after /achievements was reached, so that move stays out of the log.
        QSignalSpy locations(&router, &Router::locationChanged);

        NotificationContent c;
        c.id = 281;
        c.channelKey = QStringLiteral("smart_notifications");
        c.title = QStringLiteral("Fecha a meta de hoje");
        if (action != QLatin1String("-"))
            c.payload.insert(QStringLiteral("action"), action);
        // The button's key is OPEN, not the action: the button row still expects the path that
        // belongs to open_study in the payload.
        c.buttons = {{QStringLiteral("OPEN"), QStringLiteral("Estudar agora")}};
        auto *local = NotificationService::instance().notifications();
        QVERIFY(local->create(c));
        // Starting the service already recorded a 0. Clearing it means the 0 awaited below can
        // only come from handling this action.
        m_presenter->badges.clear();
        if (kind == NotificationAction::Kind::dismiss)
            m_presenter->close(281);
        else if (kind == NotificationAction::Kind::button)
            m_presenter->press(281, QStringLiteral("OPEN"));
        else
            m_presenter->tap(281);
        // The badge is reset for taps, buttons and dismissals alike, even when nothing opens, so
        // it marks the action as handled in every row.
        QTRY_COMPARE(m_presenter->badges, (QList<int>{0}));

        // A navigation of our own ends the log, so what the tap did is read in order.
        router.go(QStringLiteral("/liga"));
        QTRY_COMPARE(router.location(), QStringLiteral("/liga"));
        QStringList log;
        for (const auto &args : locations)
            log << args.at(0).toString();
        // For open_calendar the log is /calendario-olimpico, then /liga; for open_mars it is /liga
        // alone.
        const QStringList expected = path.isEmpty() ? QStringList{"/liga"} : QStringList{path, "/liga"};
        QCOMPARE(log, expected);
    }

    void permissionIsAskedOnceEvenAfterARefusal()
    {
        // The recorder reports no permission and refuses when asked, so nothing but the stored
        // flag can hold back a second question.
        m_presenter->allowed = false;
        m_presenter->grantsOnRequest = false;
        auto &service = NotificationService::instance();
        KELVRA_AWAIT(first, service.requestPermissions());
        QCOMPARE(m_presenter->permissionRequests, 1);
        QCOMPARE(AppStorage::settings().getBool(QStringLiteral("notif_permission_requested_v1")), std::optional(true));
        KELVRA_AWAIT(second, service.requestPermissions());
        // A sign-out keeps the installation's flags; the question stays answered.
        AppStorage::settings().clear(installationWideSettingKeys());
        // The keys passed to clear are the ones that survive it, so this call stays silent only
        // while the flag is listed among them.
        KELVRA_AWAIT(third, service.requestPermissions());
        QCOMPARE(m_presenter->permissionRequests, 1);
    }

    // The recorder keeps its starting answer here. The state is queried once, no question is
    // shown, and the flag is stored all the same.
    void permissionAlreadyGrantedIsNotAskedFor()
    {
        KELVRA_AWAIT(asked, NotificationService::instance().requestPermissions());
        QCOMPARE(m_presenter->permissionQueries, 1);
        QCOMPARE(m_presenter->permissionRequests, 0);
        QCOMPARE(AppStorage::settings().getBool(QStringLiteral("notif_permission_requested_v1")), std::optional(true));
    }

    // An id is 2000 + 4 * (hash % 1000) + slot, which gives each remainder four neighbouring ids
    // for slots 0 to 3. The slug row has remainder 82 and slot 3: 2000 + 328 + 3 = 2331.
    void calendarReminderIds_data()
    {
        QTest::addColumn<QString>("eventId");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("id");
        // Hashes worked out by hand from the rule; "é" and the emoji check UTF-16 units.
        QTest::newRow("ascii") << "a" << 0 << 2000 + 4 * 572;
        QTest::newRow("slug, last slot") << "olimpiada-obmep-2026" << 3 << 2000 + 4 * 82 + 3;
        QTest::newRow("accented") << QStringLiteral("é") << 1 << 2000 + 4 * 940 + 1;
        QTest::newRow("surrogate pair") << QStringLiteral("😀") << 2 << 2000 + 4 * 824 + 2;
    }

    void calendarReminderIds()
    {
        QFETCH(QString, eventId);
        QFETCH(int, slot);
        QFETCH(int, id);
        QCOMPARE(NotificationIds::calendarReminderId(eventId, slot), id);
    }

    void calendarIdsStayInTheirRange()
    {
        // Find events whose hash remainder is 0 and 999: their ids are the range's ends.
        QString lowest, highest;
        // The search ends once both remainders are found. The limit keeps it finite if the hash
        // never produces one of them, and the check after the loop then fails.
        for (int i = 0; (lowest.isEmpty() || highest.isEmpty()) && i < 200000; ++i) {
            const QString id = QStringLiteral("evento-%1").arg(i);
            const quint32 r = NotificationIds::calendarEventHash(id) % 1000u;
            if (r == 0 && lowest.isEmpty())
                lowest = id;
            if (r == 999 && highest.isEmpty())
                highest = id;
        }
        QVERIFY(!lowest.isEmpty() && !highest.isEmpty());
        QCOMPARE(NotificationIds::calendarReminderId(lowest, 0), 2000);
        // The upper end is 2000 + 4 * 999 + 3 = 5999, the same value the declared range must end
        // on.
        QCOMPARE(NotificationIds::calendarReminderId(highest, 3), 5999);
        QCOMPARE(NotificationIds::calendar.last, 5999);
        // Fourteen ids, first to first + 13, have to fit; with last at 6013, first can be 6000 at
        // most.
        QVERIFY(NotificationIds::studyCycle.first + 13 <= NotificationIds::studyCycle.last);
        QCOMPARE(NotificationIds::studyCycle.last, 6013);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingNotificationPresenter> m_presenter;
    // Declared last so that it is destroyed first, while the presenter it refers to still exists.
    std::unique_ptr<ScopedSeam<NotificationPresenter>> m_seam;
};

KELVRA_TEST_CLASS(TestNotificationService)
#include "tst_notification_service.moc"
