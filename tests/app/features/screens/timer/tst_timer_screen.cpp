// The timer page walked by the names its controls announce, on manual time: a run from
// start to a captured session saved offline, the restore message, a capture the length
// rules refuse, the route's extra, and its pictures (KELVRA_SNAPSHOT_DIR) at phone and
// desktop sizes, idle, running and with a capture.

#include "core/widgets/app_message.h"
#include "features/screens/timer/screens/timer_screen.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "platform/ui/pressable.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/toast_log.h"
#include "timer_controller_rig.h"
#include "timer_store_fixture.h"

#include <QTest>

using namespace kelvra;

namespace {
constexpr qint64 kScreenMin = 60'000;

ui::Pressable *pageButton(QWidget *page, const QString &name)
{
    for (auto *b : page->findChildren<ui::Pressable *>())
        if (b->accessibleName() == name)
            return b;
    return nullptr;
}

bool pageShows(QWidget *page, const QString &name)
{
    auto *b = pageButton(page, name);
    return b && !b->isHidden();
}

void tapPage(QWidget *page, const QString &name)
{
    auto *b = pageButton(page, name);
    QVERIFY2(b && !b->isHidden() && b->isEnabled(), qPrintable(name));
    b->onPressed();
}
} // namespace

class TestTimerScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_stores = std::make_unique<test::TimerStoreFixture>();
        QVERIFY(m_stores->ready());
        m_rig = std::make_unique<test::TimerRig>();
        m_saved.clear();
        m_outcome = SessionSaveOutcome{SessionSaveStatus::pendingOffline, std::nullopt};
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        m_window.reset();
        m_rig.reset();
        m_stores.reset();
    }

    void runToSavedOffline();
    void restoreMessage();
    void refusedCaptureStays();
    void routeExtra_data();
    void routeExtra();
    void pictures();

private:
    TimerScreen *open(TimerRouteArgs args = {}, QSize size = {390, 844})
    {
        m_window = std::make_unique<QWidget>();
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
        m_window->resize(size);
        TimerPageServices services;
        services.save = [this](TimerSessionEntry e) -> QCoro::Task<SessionSaveOutcome> {
            m_saved << e.id;
            co_return m_outcome;
        };
        services.activities = [] { return ActivityItem::defaults(); };
        m_toasts = std::make_unique<test::ToastLog>(m_window.get()); // before the page: its restore toast
        auto *page = new TimerScreen(std::move(args), {&m_rig->timers, test::rigHooks(m_rig->log), services}, m_window.get());
        page->setGeometry(QRect(QPoint(), size));
        m_window->show();
        QCoreApplication::sendPostedEvents();
        return page;
    }

    std::unique_ptr<test::TimerStoreFixture> m_stores;
    std::unique_ptr<test::TimerRig> m_rig;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<test::ToastLog> m_toasts;
    QStringList m_saved;
    SessionSaveOutcome m_outcome;
};

void TestTimerScreen::runToSavedOffline()
{
    TimerScreen *page = open();
    QCOMPARE(page->clockText(), QStringLiteral("00:00"));
    QVERIFY(pageShows(page, QStringLiteral("Iniciar")));
    QVERIFY(!pageShows(page, QStringLiteral("Pausar")));
    tapPage(page, QStringLiteral("Treino"));
    QCOMPARE(page->controller().activityKey(), QStringLiteral("treino"));
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(6 * kScreenMin + 500);
    QCOMPARE(page->clockText(), QStringLiteral("06:00"));
    QVERIFY(!pageButton(page, QStringLiteral("Treino"))->isEnabled()); // the activity is fixed while it runs
    tapPage(page, QStringLiteral("Pausar"));
    QVERIFY(pageShows(page, QStringLiteral("Retomar")));
    QVERIFY(page->statusText().endsWith(QStringLiteral("em pausa")));
    m_rig->timers.advance(kScreenMin);
    QCOMPARE(page->clockText(), QStringLiteral("06:00"));
    tapPage(page, QStringLiteral("Retomar"));
    tapPage(page, QStringLiteral("Parar"));
    QVERIFY(page->capture());
    QCOMPARE(page->captureText(), QStringLiteral("6 min de Treino"));
    QVERIFY(!pageShows(page, QStringLiteral("Iniciar"))); // the capture comes first
    tapPage(page, QStringLiteral("Salvar"));
    QTRY_COMPARE_WITH_TIMEOUT(m_toasts->shown.value(0),
                              QStringLiteral("ok: Sessão guardada. Vai para o servidor quando a conexão voltar."), 2000);
    QCOMPARE(m_saved.size(), 1);
    QVERIFY(!page->capture());
    QVERIFY(pageShows(page, QStringLiteral("Iniciar")));
    QVERIFY(!TimerStorageService().loadPendingSession()); // done with on the device too
}

void TestTimerScreen::restoreMessage()
{
    TimerStateSnapshot s;
    s.startedAt = Clock::now().toLocalTime().addSecs(-600);
    KELVRA_AWAIT(saved, TimerStorageService().saveState(s));
    TimerScreen *page = open();
    QCOMPARE(page->controller().state(), TimerState::running);
    QCOMPARE(page->clockText(), QStringLiteral("10:00"));
    QTRY_COMPARE_WITH_TIMEOUT(m_toasts->shown.value(0), QStringLiteral("ok: ▶️ Sessão recuperada: 10min decorridos"), 2000);
    QVERIFY(pageShows(page, QStringLiteral("Pausar")));
}

void TestTimerScreen::refusedCaptureStays()
{
    TimerScreen *page = open({std::nullopt, std::nullopt, 1});
    QCOMPARE(page->statusText(), QStringLiteral("Meta: 1 min"));
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(kScreenMin);
    QVERIFY(page->capture());
    tapPage(page, QStringLiteral("Salvar"));
    QTRY_COMPARE_WITH_TIMEOUT(m_toasts->shown.value(0), QStringLiteral("ok: Menos de 5 minutos não entra no histórico."), 2000);
    QVERIFY(m_saved.isEmpty()); // never sent
    QVERIFY(page->capture());
    tapPage(page, QStringLiteral("Descartar"));
    QVERIFY(!page->capture());
    QVERIFY(!TimerStorageService().loadPendingSession());
}

void TestTimerScreen::routeExtra_data()
{
    QTest::addColumn<QVariant>("extra");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<int>("minutes"); // -1: none
    const QVariantMap topic{{"topicId", "t-7"}, {"topicName", "Óptica"}, {"subjectName", "Física"}};
    QTest::newRow("all three") << QVariant(QVariantMap{{"studyTopic", topic}, {"activityKey", "estudo"}, {"targetMinutes", 45}})
                               << "t-7" << "estudo" << 45;
    QTest::newRow("fractional minutes") << QVariant(QVariantMap{{"targetMinutes", 25.9}}) << "" << "" << 25;
    QTest::newRow("wrong kinds") << QVariant(QVariantMap{{"studyTopic", "t-7"}, {"activityKey", 3}, {"targetMinutes", "45"}}) << ""
                                 << "" << -1;
    QTest::newRow("not a map") << QVariant(QStringLiteral("estudo")) << "" << "" << -1;
    QTest::newRow("none") << QVariant() << "" << "" << -1;
}

void TestTimerScreen::routeExtra()
{
    QFETCH(QVariant, extra);
    const TimerRouteArgs args = TimerRouteArgs::fromExtra(extra);
    QTEST(args.studyTopic ? args.studyTopic->topicId : QString(), "topic");
    QTEST(args.activityKey.value_or(QString()), "activity");
    QTEST(args.targetMinutes.value_or(-1), "minutes");
}

void TestTimerScreen::pictures()
{
    if (!test::snapshotsWanted())
        QSKIP("KELVRA_SNAPSHOT_DIR is not set");
    StudyTopicRef topic;
    topic.topicId = QStringLiteral("t-1");
    topic.topicName = QStringLiteral("Funções do 2º grau");
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        TimerScreen *page = open({topic, QStringLiteral("estudo"), std::nullopt}, size);
        test::saveSnapshot(m_window.get(), QStringLiteral("timer_idle") + suffix);
        tapPage(page, QStringLiteral("Pomodoro"));
        tapPage(page, QStringLiteral("Iniciar"));
        m_rig->timers.advance(7 * kScreenMin + 12'000);
        QCOMPARE(page->clockText(), QStringLiteral("17:48"));
        test::saveSnapshot(m_window.get(), QStringLiteral("timer_running") + suffix);
        m_rig->timers.advance(18 * kScreenMin);
        QVERIFY(page->capture());
        test::saveSnapshot(m_window.get(), QStringLiteral("timer_capture") + suffix);
        page->controller().discardPendingSession();
        m_window.reset();
    }
}

KELVRA_TEST_CLASS(TestTimerScreen)
#include "tst_timer_screen.moc"
