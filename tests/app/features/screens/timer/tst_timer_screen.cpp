// The timer page walked by the names its controls announce, on manual time: Pomodoro
// phases and a stopwatch with a target on the app's clock, the save dialog's accept,
// refuse and edit paths, a run stopped under the minimum, what follows a save, the
// restore message only after a real recovery, the settings kept across a restart, the
// route's extra, the running-timer pill over the other pages, and the page at the four
// widths with nothing cut (pictures with KELVRA_SNAPSHOT_DIR).

#include "core/app/app_fonts.h"
#include "core/services/app_tour_service.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/celebration_overlay.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/timer/screens/timer_screen.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "core/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/widgets/running_timer_pill_host.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "features/screens/timer/widgets/timer_screen_panels.h"
#include "features/screens/timer/widgets/timer_face.h"
#include "features/screens/timer/widgets/timer_page_button.h"
#include "features/screens/timer/widgets/timer_running_pill.h"
#include "features/screens/timer/widgets/timer_settings_sheet.h"
#include "features/screens/timer/widgets/timer_sheet.h"
#include "features/screens/timer/widgets/timer_target_sheet.h"
#include "platform/ui/animation.h"
#include "platform/ui/guided_tour.h"
#include "platform/ui/text_block_view.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"
#include "support/toast_log.h"
#include "timer_controller_rig.h"
#include "timer_store_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QUuid>

using namespace kelvra;

namespace {
// Milliseconds in a minute, the unit of the rig's advance(): `12 * kScreenMin + 30'000` is twelve
// and a half minutes.
constexpr qint64 kScreenMin = 60'000;

// Looks a control up by its accessible name, as a screen reader would announce it. Returns the
// first match, hidden or not, and null when there is none; callers that care about visibility use
// pageShows() or tapPage(). Changing a control's announced name breaks the tests that look for it.
ui::Pressable *pageButton(QWidget *page, const QString &name)
{
    for (auto *b : page->findChildren<ui::Pressable *>())
        if (b->accessibleName() == name)
            return b;
    return nullptr;
}

// isHidden() tells whether the control itself was hidden, whatever the state of its parents, so
// the answer does not depend on the window being on screen.
bool pageShows(QWidget *page, const QString &name)
{
    auto *b = pageButton(page, name);
    return b && !b->isHidden();
}

// Calls onPressed() directly, with no mouse event, and so has to check for itself what a real tap
// would need: a control that is there, not hidden and enabled. A failed QVERIFY2 leaves only this
// helper; the calling test is marked as failed but goes on.
void tapPage(QWidget *page, const QString &name)
{
    auto *b = pageButton(page, name);
    QVERIFY2(b && !b->isHidden() && b->isEnabled(), qPrintable(name));
    b->onPressed();
}

// Searches below each top-level widget, because a sheet may sit in the page's window or in one of
// its own. findChild() looks at descendants only, so a T that is itself top-level is not found.
// Null when none is open.
template <typename T> T *openSheet()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = top->findChild<T *>())
            return found;
    return nullptr;
}
} // namespace

class TestTimerScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // TimerBeacon and TimerStyleService are singletons that live as long as the process, so what
    // an earlier test left in them must go: the run is cleared and the style is read again from
    // the new, ready stores. Without a word from the test, the saver answers pendingOffline.
    void init()
    {
        m_stores = std::make_unique<test::TimerStoreFixture>();
        QVERIFY(m_stores->ready());
        TimerBeacon::instance().clear();
        TimerStyleService::instance().reload();
        m_rig = std::make_unique<test::TimerRig>();
        m_saved.clear();
        m_steps.clear();
        m_celebrations.clear();
        m_outcome = SessionSaveOutcome{SessionSaveStatus::pendingOffline, std::nullopt};
    }
    // The window goes before the beacon is cleared, because a page that closes leaves its run in
    // the beacon for the next one; the other way round, that run would reach the next test. The
    // stores go last, after the page and the rig that use them.
    void cleanup()
    {
        AppMessage::dismissAll();
        m_window.reset();
        TimerBeacon::instance().clear();
        m_rig.reset();
        m_stores.reset();
    }

    void pomodoroRunsThroughItsPhases();
    void stopwatchStopsAtItsTarget();
    void saveDialogPaths_data();
    void saveDialogPaths();
    void stopUnderTheMinimumTellsWhy();
    void savedSessionRunsItsSteps();
    void recoveryMessageOnlyAfterARealRecovery();
    void settingsKeptAcrossARestart();
    void routeExtra_data();
    void routeExtra();
    void tourOfTheIconsOnTheFirstOpenOnly();
    void pillOverOtherPages();
    void pomodoroCycleSurvivesClosesAndRestarts();
    void lengthsChosenDuringARunApplyAfterIt();
    void pillAfterARestartCountsAsTheFace();
    void aWrappedActivityRowKeepsTheRingWhole();
    void recoveredSessionOpensInTheWindowsForm_data();
    void recoveredSessionOpensInTheWindowsForm();
    void widthsCutNothing_data();
    void widthsCutNothing();

private:
    // Puts a new page into a new window and returns it; the window owns the page. Calling it again
    // destroys the former window with its page, so earlier page pointers are dead after that.
    // Stores, beacon and clock are left alone, which is how tests play a page that closes and
    // opens again.
    TimerScreen *open(TimerRouteArgs args = {}, QSize size = {420, 900}, std::optional<FocusCockpit> cockpit = std::nullopt,
                      bool tour = false)
    {
        m_window = std::make_unique<QWidget>();
        // The window is laid out and counts as visible, but nothing is put on the display.
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
        m_window->resize(size);
        TimerPageServices services;
        // The saver notes each entry and answers with m_outcome as it stands at that moment, so a
        // test can set the answer any time before save().
        services.save = [this](TimerSessionEntry e) -> QCoro::Task<SessionSaveOutcome> {
            m_saved << e;
            co_return m_outcome;
        };
        services.activities = [] { return ActivityItem::defaults(); };
        // Each step leaves one word in m_steps. savedSessionRunsItsSteps() compares that list, and
        // with it both the choice of steps and their order.
        TimerSaveSteps steps;
        steps.activateStreak = [this]() -> QCoro::Task<StreakResult> {
            m_steps << QStringLiteral("ofensiva");
            StreakResult r;
            r.status = StreakUpdateStatus::updated;
            // This 3 is what later appears as "lembrete 3" and "conquistas 3": the streak has to
            // be handed on from the first step to the others.
            r.newStreak = 3;
            co_return r;
        };
        steps.suppressStreakReminder = [this](int streak) { m_steps << QStringLiteral("lembrete %1").arg(streak); };
        steps.showStreakSheet = [this](QWidget *, StreakResult) -> QCoro::Task<> {
            m_steps << QStringLiteral("folha");
            co_return;
        };
        steps.triggerStreakCheck = [this](int streak) { m_steps << QStringLiteral("conquistas %1").arg(streak); };
        steps.invalidateRanking = [this] { m_steps << QStringLiteral("ranking"); };
        steps.refreshCelebrations = [this]() -> QCoro::Task<std::vector<FocusCelebration>> {
            m_steps << QStringLiteral("cockpit");
            co_return m_celebrations;
        };
        m_toasts = std::make_unique<test::ToastLog>(m_window.get()); // before the page: its restore toast
        // The cockpit is captured by value, so the loader can be called again at any time and
        // gives the same answer. Without one the page gets an empty optional.
        auto *page = new TimerScreen(std::move(args), {&m_rig->timers, test::rigHooks(m_rig->log), services, steps, tour,
                                                                [cockpit] { return cockpit; }},
                                     m_window.get());
        page->setGeometry(QRect(QPoint(), size));
        m_window->show();
        // Delivers the layout requests that show() posted, so that geometry can be read as soon as
        // open() returns.
        QCoreApplication::sendPostedEvents();
        return page;
    }
    // The save dialog the page opened for its capture.
    SaveSessionDialog *dialog()
    {
        SaveSessionDialog *d = nullptr;
        // QTRY_VERIFY returns without a value when it fails, which a function returning a pointer
        // cannot do. The lambda takes that return, and dialog() then answers null.
        [&] { QTRY_VERIFY_WITH_TIMEOUT((d = openSheet<SaveSessionDialog>()) != nullptr, 2000); }();
        return d;
    }
    // Discards open save dialogs until none is left, which also drops the capture each one holds.
    void closeDialogs()
    {
        while (auto *d = openSheet<SaveSessionDialog>()) {
            d->discard();
            // Waits for this dialog to go and not for none at all, since another may open in its
            // place; the loop takes care of that one. If the wait times out, the macro leaves the
            // function, so the loop cannot run forever.
            QTRY_VERIFY_WITH_TIMEOUT(openSheet<SaveSessionDialog>() != d, 2000);
        }
    }

    std::unique_ptr<test::TimerStoreFixture> m_stores;
    std::unique_ptr<test::TimerRig> m_rig;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<test::ToastLog> m_toasts;
    // Entries in the order the page handed them to the saver, including those the saver then
    // rejects.
    QList<TimerSessionEntry> m_saved;
    QStringList m_steps;
    // Handed to the page by the cockpit step after a save; empty means nothing to celebrate.
    std::vector<FocusCelebration> m_celebrations;
    SessionSaveOutcome m_outcome;
};

// Walks one cycle through its ways onward: a focus phase saved, a break discarded, a focus phase
// skipped while running and a break skipped while idle. Each of them must move the phase and the
// round number on correctly.
void TestTimerScreen::pomodoroRunsThroughItsPhases()
{
    TimerScreen *page = open();
    tapPage(page, QStringLiteral("Pomodoro"));
    QCOMPARE(page->clockText(), QStringLiteral("25:00"));
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 1 de 4"));
    QVERIFY(!pageShows(page, QStringLiteral("Pular fase"))); // an idle focus phase is never skipped
    tapPage(page, QStringLiteral("Iniciar"));
    // Half of the 25 minutes: 12:30 left on a clock that counts down, and a progress of exactly
    // 0.5.
    m_rig->timers.advance(12 * kScreenMin + 30'000);
    QCOMPARE(page->clockText(), QStringLiteral("12:30"));
    QCOMPARE(page->face()->progress(), 0.5);
    QVERIFY(!page->face()->motivationText().isEmpty());
    // That makes 25:30, half a minute past the end. The capture below must still be 1500 s: a
    // phase ends at its own length, not at the tick that notices it.
    m_rig->timers.advance(13 * kScreenMin);
    // The focus phase ended: captured, and the short break is next.
    QVERIFY(page->capture());
    QCOMPARE(page->capture()->durationSeconds, 25 * 60);
    QCOMPARE(page->capture()->pomodoroSessionNumber, 1);
    QCOMPARE(page->statusText(), QStringLiteral("Pausa Curta"));
    QCOMPARE(page->clockText(), QStringLiteral("05:00"));
    SaveSessionDialog *d = dialog();
    QVERIFY(d->canSave());
    d->save();
    QTRY_COMPARE_WITH_TIMEOUT(m_saved.size(), 1, 2000);
    // The capture is released only after the saver has answered, later than the entry's arrival in
    // m_saved, hence a second wait.
    QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
    // The break runs to its end and is dismissed; the next focus round is the second.
    tapPage(page, QStringLiteral("Iniciar"));
    QCOMPARE(page->controller().activityKey(), QStringLiteral("pausa"));
    m_rig->timers.advance(5 * kScreenMin);
    dialog()->discard();
    QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 2 de 4"));
    // Still 1: the discarded break never reached the saver.
    QCOMPARE(m_saved.size(), 1);
    QVERIFY(!TimerStorageService().loadPendingSession());
    // A running focus phase may be skipped: under the minimum nothing is kept, and why is told.
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(2 * kScreenMin);
    AppMessage::dismissAll(); // the save's toast: the next one shows at once
    tapPage(page, QStringLiteral("Pular fase"));
    // Skipping moves on to the break even though the 2 minutes are not kept.
    QCOMPARE(page->statusText(), QStringLiteral("Pausa Curta"));
    QVERIFY(!page->capture());
    QTRY_VERIFY_WITH_TIMEOUT(m_toasts->shown.contains(QStringLiteral("ok: Menos de 5 minutos não entra no histórico.")), 2000);
    // An idle break is skipped straight to the focus phase.
    tapPage(page, QStringLiteral("Pular pausa"));
    // Round 3, because the skipped second round counts for the cycle although it left no session.
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 3 de 4"));
}

// A stopwatch with a target of 30 minutes, paused in the middle, must end by itself after 30
// counted minutes. The capture then has to survive a dialog closed without an answer.
void TestTimerScreen::stopwatchStopsAtItsTarget()
{
    TimerScreen *page = open();
    QCOMPARE(page->statusText(), QStringLiteral("Cronômetro livre"));
    tapPage(page, QStringLiteral("Meta da sessão"));
    TimerTargetSheet *sheet = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((sheet = openSheet<TimerTargetSheet>()) != nullptr, 2000);
    // Answers the sheet directly, without going through its own controls.
    sheet->answer(30);
    QTRY_COMPARE_WITH_TIMEOUT(page->statusText(), QStringLiteral("Meta: 30 min"), 2000);
    QVERIFY(pageShows(page, QStringLiteral("Meta: 30 min")));
    tapPage(page, QStringLiteral("Iniciar"));
    QVERIFY(!pageShows(page, QStringLiteral("Meta: 30 min"))); // fixed while it runs
    // 15 of the 30 minutes: with a target the face has a progress to show, here 0.5.
    m_rig->timers.advance(15 * kScreenMin);
    QCOMPARE(page->clockText(), QStringLiteral("15:00"));
    QCOMPARE(page->face()->progress(), 0.5);
    tapPage(page, QStringLiteral("Pausar"));
    m_rig->timers.advance(10 * kScreenMin); // a pause neither counts nor ends it
    QCOMPARE(page->clockText(), QStringLiteral("15:00"));
    QVERIFY(page->statusText().endsWith(QStringLiteral("em pausa")));
    tapPage(page, QStringLiteral("Retomar"));
    // Half a second beyond the target on purpose: the capture must be cut to 1800 s. The 10 paused
    // minutes are not in it either.
    m_rig->timers.advance(15 * kScreenMin + 500);
    QVERIFY(page->capture());
    QCOMPARE(page->capture()->durationSeconds, 30 * 60);
    SaveSessionDialog *d = dialog();
    QCOMPARE(d->findChild<ui::TextBlockView *>(QStringLiteral("length"))->text(), QStringLiteral("30 min"));
    // What the student types is kept with the waiting session on the device at once.
    d->tagsField()->setText(QStringLiteral("cinemática, lista 2"));
    // Read from the store right after typing, without a wait: the draft must already be written
    // then, or a kill at this moment would lose it.
    QCOMPARE(TimerStorageService().loadPendingSession()->tags, (QStringList{QStringLiteral("cinemática"), QStringLiteral("lista 2")}));
    // Closed without an answer: the session waits, and the page opens the dialog again on request.
    timerCloseSheet(d);
    QTRY_VERIFY_WITH_TIMEOUT(pageShows(page, QStringLiteral("Revisar sessão")), 2000);
    QVERIFY(!openSheet<SaveSessionDialog>());
    // As long as a capture waits, a new run cannot be started over it; "Iniciar" comes back after
    // the dialog is settled.
    QVERIFY(!pageShows(page, QStringLiteral("Iniciar")));
    QVERIFY(page->capture());
    tapPage(page, QStringLiteral("Revisar sessão"));
    QVERIFY(dialog());
    QCOMPARE(dialog()->tagsField()->text(), QStringLiteral("cinemática, lista 2"));
    closeDialogs();
    QTRY_VERIFY_WITH_TIMEOUT(pageShows(page, QStringLiteral("Iniciar")), 2000);
}

// Each row is one way through the save dialog. serverStatus is the saver's answer as a number, -1
// where the saver must not be asked at all; `closes` tells whether the dialog goes away after
// save().
void TestTimerScreen::saveDialogPaths_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("activity"); // chosen in the dialog; empty keeps the run's
    QTest::addColumn<QString>("refusal");  // the rules' text shown, Salvar off
    QTest::addColumn<int>("serverStatus"); // the saver's answer
    QTest::addColumn<bool>("closes");
    QTest::newRow("accept with tags and notes") << 26 << "" << "" << int(SessionSaveStatus::synced) << true;
    // Under 5 minutes of "estudo" the dialog refuses by itself, so no answer from the saver is
    // given.
    QTest::newRow("refused: too short") << 3 << "" << "Menos de 5 minutos não entra no histórico." << -1 << false;
    QTest::newRow("edit: a break of 26 min is fine") << 26 << "pausa" << "" << int(SessionSaveStatus::pendingOffline) << true;
    // The same 3 minutes that the second row refuses are accepted here, because the minimum does
    // not bind a break.
    QTest::newRow("edit: a break of 3 min is too short for focus only") << 3 << "pausa" << "" << int(SessionSaveStatus::synced) << true;
    QTest::newRow("server refuses: stays open") << 26 << "" << "" << int(SessionSaveStatus::rejected) << false;
}

// Runs a stopwatch to its target, fills in the dialog, saves, and follows one of three ends:
// refused by the dialog, refused by the saver, or closed with a toast.
void TestTimerScreen::saveDialogPaths()
{
    QFETCH(int, minutes);
    QFETCH(QString, activity);
    QFETCH(QString, refusal);
    QFETCH(int, serverStatus);
    QFETCH(bool, closes);
    // Stored before the page opens, so that the dialog finds the recent tags to offer.
    KELVRA_AWAIT(tags, TimerCacheService().saveRecentTags({QStringLiteral("física"), QStringLiteral("óptica")}));
    if (serverStatus >= 0)
        m_outcome = SessionSaveOutcome{SessionSaveStatus(serverStatus),
                                       serverStatus == int(SessionSaveStatus::rejected) ? std::optional(QStringLiteral("Sessão repetida."))
                                                                                        : std::nullopt};
    // The third value is the target in minutes, so the run ends by itself. It is captured even at
    // 3 minutes, and only the dialog judges the length; pressing "Parar" that early would drop it
    // instead, as stopUnderTheMinimumTellsWhy() shows.
    TimerScreen *page = open({std::nullopt, std::nullopt, minutes});
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(minutes * kScreenMin);
    SaveSessionDialog *d = dialog();
    // Choosing an activity must judge the length again: at 3 minutes, changing to "pausa" takes
    // the refusal away.
    if (!activity.isEmpty())
        d->chooseActivity(activity);
    QCOMPARE(d->rejectionText(), refusal);
    QCOMPARE(d->canSave(), refusal.isEmpty());
    // The recent tags are offered first; a tap adds one once.
    QVERIFY(pageButton(d, QStringLiteral("#física")));
    d->tagsField()->setText(QStringLiteral("revisão"));
    // Tapped twice, yet the tag may appear once: typed "revisão" plus the tap gives {"revisão",
    // "óptica"}.
    pageButton(d, QStringLiteral("#óptica"))->onPressed();
    pageButton(d, QStringLiteral("#óptica"))->onPressed();
    // The spaces around the text must be gone in the entry that is sent, while those inside it
    // stay.
    d->notesField()->setPlainText(QStringLiteral("  lista 3 inteira "));
    // Called even when canSave() is false, to see that the dialog itself holds the entry back and
    // does not rely on a disabled button.
    d->save();
    if (!refusal.isEmpty()) {
        QVERIFY(m_saved.isEmpty()); // never sent
        QVERIFY(page->capture());
        // A refused session is not dropped silently: it waits until the student discards it, and
        // then leaves the store too.
        d->discard();
        QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
        QVERIFY(!TimerStorageService().loadPendingSession());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_saved.size(), 1, 2000);
    const TimerSessionEntry sent = m_saved.first();
    QCOMPARE(sent.activityType, activity.isEmpty() ? QStringLiteral("estudo") : activity);
    QCOMPARE(sent.tags, (QStringList{QStringLiteral("revisão"), QStringLiteral("óptica")}));
    QCOMPARE(sent.notes, std::optional(QStringLiteral("lista 3 inteira")));
    // After a rejection the dialog stays open with the saver's own text and the capture stays with
    // the page, so nothing typed is lost.
    if (!closes) {
        QTRY_COMPARE_WITH_TIMEOUT(d->errorText(), QStringLiteral("Sessão repetida."), 2000);
        QVERIFY(openSheet<SaveSessionDialog>() == d);
        closeDialogs();
        QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
    QVERIFY(!TimerStorageService().loadPendingSession());
    // XP is told only for a synced session that is not a break: 26 minutes give "+26 XP". A synced
    // break gets the plain text, and a session kept for later gets the offline text whatever its
    // activity.
    const QString toast = serverStatus == int(SessionSaveStatus::synced)
                              ? (activity == QLatin1String("pausa") ? QStringLiteral("ok: Sessão salva!")
                                                                    : QStringLiteral("ok: Sessão salva! +26 XP"))
                              : QStringLiteral("ok: Sessão guardada. Vai para o servidor quando a conexão voltar.");
    QTRY_VERIFY_WITH_TIMEOUT(m_toasts->shown.contains(toast), 2000);
}

// What "Parar" and "Descartar sessão" do by elapsed time: 40 s are dropped with a toast, 4:59
// needs an answer first, 5:00 goes to the save dialog, and discarding 12 minutes also needs an
// answer.
void TestTimerScreen::stopUnderTheMinimumTellsWhy()
{
    TimerScreen *page = open();
    // A few seconds are dropped with a word.
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(40'000);
    tapPage(page, QStringLiteral("Parar"));
    QCOMPARE(page->controller().state(), TimerState::idle);
    QVERIFY(!openSheet<CustomDialog>());
    // The whole list is compared, so a second toast would fail the test as well.
    QCOMPARE(m_toasts->shown, QStringList{QStringLiteral("ok: Menos de 5 minutos não entra no histórico.")});
    AppMessage::dismissAll();
    m_toasts->shown.clear();
    // Minutes are asked for first: kept running on "Continuar", dropped on "Descartar".
    tapPage(page, QStringLiteral("Iniciar"));
    // The last full second under the minimum: together with the run of exactly 5 minutes at the
    // end, this pins the limit from both sides.
    m_rig->timers.advance(4 * kScreenMin + 59'000);
    tapPage(page, QStringLiteral("Parar"));
    CustomDialog *ask = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((ask = openSheet<CustomDialog>()) != nullptr, 2000);
    // The secondary button is "Continuar", the primary one "Descartar".
    ask->secondaryButton()->onPressed();
    // Both are awaited: the dialog being gone and the page having taken the answer. The next
    // "Parar" starts a new question, so the old one has to be over.
    QTRY_VERIFY_WITH_TIMEOUT(!openSheet<CustomDialog>() && !page->isConfirming(), 2000);
    QCOMPARE(page->controller().state(), TimerState::running);
    tapPage(page, QStringLiteral("Parar"));
    QTRY_VERIFY_WITH_TIMEOUT((ask = openSheet<CustomDialog>()) != nullptr, 2000);
    ask->primaryButton()->onPressed();
    QTRY_COMPARE_WITH_TIMEOUT(page->controller().state(), TimerState::idle, 2000);
    QVERIFY(!page->capture());
    QVERIFY(m_toasts->shown.isEmpty()); // the question said it already
    QVERIFY(!openSheet<SaveSessionDialog>());
    // "Descartar sessão" asks too.
    tapPage(page, QStringLiteral("Iniciar"));
    // Well above the minimum, so this run could be kept; discarding it on purpose must leave
    // neither a capture nor a stored session.
    m_rig->timers.advance(12 * kScreenMin);
    tapPage(page, QStringLiteral("Descartar sessão"));
    QTRY_VERIFY_WITH_TIMEOUT((ask = openSheet<CustomDialog>()) != nullptr, 2000);
    ask->secondaryButton()->onPressed();
    QTRY_VERIFY_WITH_TIMEOUT(!openSheet<CustomDialog>() && !page->isConfirming(), 2000);
    QCOMPARE(page->controller().state(), TimerState::running);
    tapPage(page, QStringLiteral("Descartar sessão"));
    QTRY_VERIFY_WITH_TIMEOUT((ask = openSheet<CustomDialog>()) != nullptr, 2000);
    ask->primaryButton()->onPressed();
    QTRY_COMPARE_WITH_TIMEOUT(page->controller().state(), TimerState::idle, 2000);
    QVERIFY(!page->capture());
    QVERIFY(!TimerStorageService().loadPendingSession());
    // At the minimum the run is kept and goes to the dialog, with no warning.
    tapPage(page, QStringLiteral("Iniciar"));
    // Exactly 5 minutes count as enough.
    m_rig->timers.advance(5 * kScreenMin);
    tapPage(page, QStringLiteral("Parar"));
    QVERIFY(page->capture());
    QVERIFY(dialog()->canSave());
    QVERIFY(m_toasts->shown.isEmpty());
    QVERIFY(!openSheet<CustomDialog>());
    closeDialogs();
}

// Two saves: a focus session, which runs all six steps and celebrates, and a break, which only
// refreshes the ranking and the cockpit.
void TestTimerScreen::savedSessionRunsItsSteps()
{
    // A goal of 600 minutes, shown as "10h00", with 150 XP of bonus, and a move from 4th to 3rd
    // place past @ana; each gives one line of the celebration text.
    m_celebrations = {FocusGoalCelebration{600, 150}, FocusRankCelebration{4, 3, QStringLiteral("@ana")}};
    // The steps follow a session the server has taken, so the default answer pendingOffline is
    // replaced.
    m_outcome = SessionSaveOutcome{SessionSaveStatus::synced, std::nullopt};
    TimerScreen *page = open({std::nullopt, std::nullopt, 30});
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(30 * kScreenMin);
    dialog()->save();
    // The number is awaited first, so that the comparison of the order below sees the complete
    // list.
    QTRY_COMPARE_WITH_TIMEOUT(m_steps.size(), 6, 2000);
    QCOMPARE(m_steps, (QStringList{QStringLiteral("ofensiva"), QStringLiteral("lembrete 3"), QStringLiteral("folha"),
                                   QStringLiteral("conquistas 3"), QStringLiteral("ranking"), QStringLiteral("cockpit")}));
    QTRY_COMPARE_WITH_TIMEOUT(page->celebrationText(), QStringLiteral("🎯 Meta da semana batida: 10h00 de foco! +150 XP de bônus.\n"
                                                                      "📈 Você subiu para o 3º lugar da semana, passando @ana!"),
                              2000);
    QTRY_VERIFY_WITH_TIMEOUT(m_toasts->shown.contains(QStringLiteral("ok: Sessão salva! +30 XP")), 2000);
    auto *overlay = page->findChild<CelebrationOverlay *>(QStringLiteral("timerCelebration"));
    QVERIFY(overlay && overlay->fired());
    // The overlay runs on the rig's timers: without this advance it would stay for good.
    m_rig->timers.advance(5000);
    QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<CelebrationOverlay *>(QStringLiteral("timerCelebration")), 2000);

    // A break saved: no streak for it, the ranking and the cockpit still follow.
    m_steps.clear();
    m_celebrations.clear();
    tapPage(page, QStringLiteral("Pausa"));
    // No new target is chosen, yet the run ends by itself after 30 minutes below: the target given
    // to open() still holds for the second run.
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(30 * kScreenMin);
    dialog()->save();
    QTRY_COMPARE_WITH_TIMEOUT(m_steps, (QStringList{QStringLiteral("ranking"), QStringLiteral("cockpit")}), 2000);
    QCOMPARE(page->celebrationText(), QString()); // a save without celebrations clears the last ones
}

// Tells two returns apart: a run read back from the store after the process ended, which is
// announced, and a run still known to the beacon while only the page was closed, which is not.
void TestTimerScreen::recoveryMessageOnlyAfterARealRecovery()
{
    // Kelvra ended with a run going on: the run comes back, and the student is told.
    TimerStateSnapshot s;
    // 600 s back gives both "10:00" on the clock and "10min" in the message.
    s.startedAt = Clock::now().toLocalTime().addSecs(-600);
    KELVRA_AWAIT(saved, TimerStorageService().saveState(s));
    TimerScreen *page = open();
    QCOMPARE(page->controller().state(), TimerState::running);
    QCOMPARE(page->clockText(), QStringLiteral("10:00"));
    QTRY_COMPARE_WITH_TIMEOUT(m_toasts->shown.value(0), QStringLiteral("ok: ▶️ Sessão recuperada: 10min decorridos"), 2000);
    // The page closes and opens again on the same run: nothing was lost, nothing is said.
    m_window.reset();
    // The run has outlived its page: the beacon still knows it, and the next page therefore has
    // nothing to recover.
    QVERIFY(TimerBeacon::instance().current());
    // A minute with no page at all still counts, so the clock reads 11:00 afterwards.
    m_rig->timers.advance(kScreenMin);
    page = open();
    QCOMPARE(page->controller().state(), TimerState::running);
    QCOMPARE(page->clockText(), QStringLiteral("11:00"));
    // Gives a toast posted late its chance, so that the empty list below means something. open()
    // made a new log, so the toast of the first page is not in it.
    QCoreApplication::processEvents();
    QCOMPARE(m_toasts->shown, QStringList());
    QVERIFY(pageShows(page, QStringLiteral("Pausar")));
}

// Sets the values in the settings sheet, checks that page and controller take them, then builds a
// new page over the same stores and expects them back.
void TestTimerScreen::settingsKeptAcrossARestart()
{
    TimerScreen *page = open();
    TimerSettingsSheet *sheet = nullptr;
    AppBarIconButton *settings = nullptr;
    // The icon buttons have no text, so the right one is known by its tooltip.
    for (auto *b : page->findChildren<AppBarIconButton *>())
        if (b->toolTip() == QLatin1String("Ajustes do timer"))
            settings = b;
    QVERIFY(settings);
    settings->onPressed();
    QTRY_VERIFY_WITH_TIMEOUT((sheet = openSheet<TimerSettingsSheet>()) != nullptr, 2000);
    if (test::snapshotsWanted()) { // the themed number fields
        (void)registerPackedFonts(test::buildDataPath());
        // Moves running animations to their end, as a picture taken halfway would differ from run
        // to run.
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        test::saveSnapshot(m_window.get(), QStringLiteral("timer_settings_420"));
    }
    // The fields go in the order of PomodoroConfig: focus, short break, long break, rounds in a
    // cycle. {50, 10, 20, 2} therefore shows as "sessão 1 de 2".
    sheet->field(0)->setValue(50);
    sheet->field(1)->setValue(10);
    sheet->field(2)->setValue(20);
    sheet->field(3)->setValue(2);
    sheet->chooseFace(TimerFaceStyle::minimal);
    sheet->chooseDirection(PomodoroCountDirection::countUp);
    sheet->chooseAccent(TimerAccentPreset::cyan);
    sheet->save();
    QTRY_COMPARE_WITH_TIMEOUT(page->controller().pomodoroSession().config, (PomodoroConfig{50, 10, 20, 2}), 2000);
    tapPage(page, QStringLiteral("Pomodoro"));
    QCOMPARE(page->clockText(), QStringLiteral("00:00")); // counts up now
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 1 de 2"));

    // A restart: a new page over the same stores, the style read again from its box.
    m_window.reset();
    TimerStyleService::instance().reload();
    QCOMPARE(TimerStyleService::instance().current(),
             (TimerStyleConfig{TimerFaceStyle::minimal, TimerAccentPreset::cyan, PomodoroCountDirection::countUp}));
    page = open();
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);
    // The chosen mode comes back as well, without another tap on "Pomodoro".
    QCOMPARE(page->controller().mode(), TimerMode::pomodoro);
    QCOMPARE(page->controller().pomodoroSession().config, (PomodoroConfig{50, 10, 20, 2}));
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 1 de 2"));
}

// The route's extra is an untyped QVariant, so the rows cover what may arrive: a full map, a
// fractional number, values of the wrong kind, something that is no map, and nothing.
void TestTimerScreen::routeExtra_data()
{
    QTest::addColumn<QVariant>("extra");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<int>("minutes"); // -1: none
    const QVariantMap topic{{"topicId", "t-7"}, {"topicName", "Óptica"}, {"subjectName", "Física"}};
    QTest::newRow("all three") << QVariant(QVariantMap{{"studyTopic", topic}, {"activityKey", "estudo"}, {"targetMinutes", 45}})
                               << "t-7" << "estudo" << 45;
    // Cut down, not rounded: 25.9 gives 25.
    QTest::newRow("fractional minutes") << QVariant(QVariantMap{{"targetMinutes", 25.9}}) << "" << "" << 25;
    // A value of the wrong kind is left out and not converted: even the text "45" does not become
    // 45 minutes.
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

// The tour must point at the real icons, follow them when the window grows, and be marked as seen
// only after its last step.
void TestTimerScreen::tourOfTheIconsOnTheFirstOpenOnly()
{
    const QString key = QString::fromLatin1(AppTourService::kTimerIcons);
    QVERIFY(AppTourService::shouldShowFeatureTour(key));
    // The last argument turns the tour on; the other tests leave it off, or its layer would lie
    // over their pages.
    open({}, {1024, 768}, std::nullopt, true);
    ui::GuidedTour *tour = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((tour = m_window->window()->findChild<ui::GuidedTour *>()) != nullptr, 2000);
    QCOMPARE(tour->stepCount(), 3);
    QVERIFY(!tour->highlight().isEmpty()); // around the ranking icon
    AppBarIconButton *ranking = nullptr;
    for (auto *b : m_window->findChildren<AppBarIconButton *>())
        if (b->toolTip() == QLatin1String("Ranking semanal"))
            ranking = b;
    QVERIFY(ranking);
    // The highlight is in the tour's coordinates and the icon sits elsewhere in the widget tree,
    // so the icon's centre is taken through global coordinates. As a lambda it can run before and
    // after the resize.
    const auto ringOnIcon = [&] {
        const QPoint iconCentre = tour->mapFromGlobal(ranking->mapToGlobal(ranking->rect().center()));
        QVERIFY2(tour->highlight().contains(iconCentre),
                 qPrintable(QStringLiteral("ring at %1,%2, icon at %3,%4").arg(tour->highlight().center().x()).arg(tour->highlight().center().y())
                                .arg(iconCentre.x()).arg(iconCentre.y())));
    };
    ringOnIcon();
    // The window grows: the page places its icons after the tour heard of the new size.
    m_window->resize(1440, 900);
    // The window has no layout to size the page, so the test does what the router would. It comes
    // after the window's resize, which is the order in question.
    m_window->findChild<TimerScreen *>()->setGeometry(m_window->rect());
    QCoreApplication::sendPostedEvents();
    ringOnIcon();
    // Three steps: two calls reach the last one, and only the third call ends the tour and stores
    // the key.
    tour->next();
    tour->next();
    QVERIFY(AppTourService::shouldShowFeatureTour(key)); // not before its end
    tour->next();
    QVERIFY(!AppTourService::shouldShowFeatureTour(key));
    m_window.reset();
    open({}, {1024, 768}, std::nullopt, true);
    // The tour appears with a delay on a first open, so its absence is checked only after events
    // had a chance to run.
    QCoreApplication::processEvents();
    QVERIFY(!m_window->findChild<ui::GuidedTour *>());
}

// Follows the pill with no timer page at all: a controller made from the rig is enough to bring it
// up, and pausing or stopping that controller changes it. The end checks the routes, where
// "/timerx" proves that the match is on the whole path segment and not on a bare prefix.
void TestTimerScreen::pillOverOtherPages()
{
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("outraPagina"));
    RunningTimerPillHost host(other, nullptr, &m_rig->timers);
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(420, 800);
    host.show();
    TimerRunningPill *pill = host.pill();
    QVERIFY(pill->isHidden());
    auto controller = m_rig->make();
    QTRY_VERIFY_WITH_TIMEOUT(controller->isInitialized(), 2000);
    controller->start();
    // 3 minutes and 4 seconds, shown as "3:04".
    m_rig->timers.advance(3 * kScreenMin + 4000);
    QVERIFY(!pill->isHidden());
    QCOMPARE(pill->text(), QStringLiteral("Estudo · 3:04"));
    // Above the home shell's bottom bar on a narrow window, near the bottom on a wide one.
    QCOMPARE(pill->geometry().bottom() + 1, 800 - ui::space::GapLarge - RunningTimerPillHost::kBottomBarClearance);
    // QRect::bottom() and right() name the last pixel inside the rectangle, hence the + 1 to get
    // the edge. On the wide window there is no bottom bar to keep clear of.
    host.resize(1280, 800);
    QCOMPARE(pill->geometry().bottom() + 1, 800 - ui::space::GapLarge);
    QCOMPARE(pill->geometry().right() + 1, 1280 - ui::space::PaddingPanel);
    controller->pause();
    QVERIFY(pill->text().endsWith(QStringLiteral("(pausado)")));
    controller->stop();
    QVERIFY(pill->isHidden());

    // Where the pill belongs: every page but the timer's own.
    for (const auto &[location, wanted] : std::initializer_list<std::pair<const char *, bool>>{
             {"/hoje", true}, {"/praticar", true}, {"/questions?mode=enem", true}, {"/timer", false}, {"/timer?x=1", false},
             {"/timer/history", false}, {"/timerx", true}})
        QVERIFY2(RunningTimerPillHost::wantedAt(QString::fromLatin1(location)) == wanted, location);
}

// The cycle's place outlives the page and Kelvra: the second focus round is the second,
// after the page closed and after a restart, and a break that ended while Kelvra was
// closed is captured and followed by the next round.
void TestTimerScreen::pomodoroCycleSurvivesClosesAndRestarts()
{
    // Window first, then beacon, as in cleanup(): the closing page leaves its run in the beacon.
    // The stores stay open, so the next page can only know what was written there.
    const auto restart = [this] {
        m_window.reset();
        TimerBeacon::instance().clear(); // a new process knows no run of its own
    };
    TimerScreen *page = open();
    tapPage(page, QStringLiteral("Pomodoro"));
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(25 * kScreenMin);
    dialog()->save();
    QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
    QCOMPARE(page->statusText(), QStringLiteral("Pausa Curta"));
    // The page closes and opens again: still the break.
    m_window.reset();
    page = open();
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);
    // Read from what the first page left behind: the break is idle here, so it is the place in the
    // cycle that comes back, not a run.
    QCOMPARE(page->statusText(), QStringLiteral("Pausa Curta"));
    QCOMPARE(page->controller().activityKey(), QStringLiteral("pausa"));
    // The break ends while Kelvra is closed: captured on the next start, the second round next.
    tapPage(page, QStringLiteral("Iniciar"));
    // One minute of the break with the page open; the 10 after the restart pass with none. That
    // makes 11, past the break's 5, so exactly 5 minutes are captured.
    m_rig->timers.advance(kScreenMin);
    restart();
    m_rig->timers.advance(10 * kScreenMin);
    page = open();
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);
    QVERIFY(page->capture());
    QCOMPARE(page->capture()->activityType, QStringLiteral("pausa"));
    QCOMPARE(page->capture()->durationSeconds, 5 * 60);
    dialog()->discard();
    QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 2 de 4"));
    // A restart inside the second round: it goes on, and is stored as round 2.
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(10 * kScreenMin);
    restart();
    page = open();
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);
    QCOMPARE(page->controller().state(), TimerState::running);
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 2 de 4"));
    // With the 10 minutes before the restart this fills the 25: the restored run keeps its
    // original start.
    m_rig->timers.advance(15 * kScreenMin);
    QVERIFY(page->capture());
    QCOMPARE(page->capture()->pomodoroSessionNumber, 2);
    closeDialogs();
    QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
    // "Parar" ends the cycle: the next start is the first round again.
    tapPage(page, QStringLiteral("Pular pausa"));
    tapPage(page, QStringLiteral("Iniciar"));
    // Over the minimum of 5, so "Parar" gives a capture and opens the dialog instead of asking a
    // question.
    m_rig->timers.advance(6 * kScreenMin);
    tapPage(page, QStringLiteral("Parar"));
    closeDialogs();
    QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
    restart();
    page = open();
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);
    // Had "Parar" kept the cycle, the third round would show here.
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 1 de 4"));
}

// New lengths chosen in the middle of a run are kept aside: the run goes on with the old ones,
// even across a restart, and the new ones take over once it has ended.
void TestTimerScreen::lengthsChosenDuringARunApplyAfterIt()
{
    TimerScreen *page = open();
    tapPage(page, QStringLiteral("Pomodoro"));
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(2 * kScreenMin);
    TimerController &c = page->controller();
    PomodoroConfig chosen{40, 8, 20, 3};
    // Straight to the controller, with a run in progress: the case where config and
    // nextPomodoroConfig() differ.
    c.updatePomodoroConfig(chosen);
    // The run keeps its 25 minutes; the sheet would show the new ones.
    QCOMPARE(c.pomodoroSession().config.workMinutes, 25);
    QCOMPARE(c.nextPomodoroConfig(), chosen);
    // 25 minutes less the 2 that passed; with the new length it would read 38:00.
    QCOMPARE(page->clockText(), QStringLiteral("23:00"));
    // A restart in the middle: the run still ends at 25 minutes.
    m_window.reset();
    TimerBeacon::instance().clear();
    page = open();
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);
    QCOMPARE(page->controller().state(), TimerState::running);
    QCOMPARE(page->clockText(), QStringLiteral("23:00"));
    // Both sets of lengths had to be stored: those of the run and those waiting for its end.
    QCOMPARE(page->controller().nextPomodoroConfig(), chosen);
    m_rig->timers.advance(23 * kScreenMin);
    QVERIFY(page->capture());
    QCOMPARE(page->capture()->durationSeconds, 25 * 60);
    closeDialogs();
    QTRY_VERIFY_WITH_TIMEOUT(!page->capture(), 2000);
    // Once it ended: the new lengths, the break of 8 minutes first.
    QCOMPARE(page->controller().pomodoroSession().config, chosen);
    // The phase after the run is the first one with the new lengths, here the break of 8 minutes.
    QCOMPARE(page->clockText(), QStringLiteral("08:00"));
    tapPage(page, QStringLiteral("Pular pausa"));
    QCOMPARE(page->clockText(), QStringLiteral("40:00"));
    // The round just finished still counts, now towards a cycle of 3.
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 2 de 3"));
}

// After a restart the pill is there before the timer page opens, and counts as the face
// does: down for a Pomodoro (the default style), up when the style says so.
void TestTimerScreen::pillAfterARestartCountsAsTheFace()
{
    TimerStateSnapshot s;
    s.startedAt = Clock::now().toLocalTime().addSecs(-600);
    s.mode = TimerMode::pomodoro;
    s.activity = QStringLiteral("estudo");
    s.pomodoroWorkMinutes = 25;
    s.pomodoroCurrentPhase = 0;
    // One finished round, so the page at the end shows "sessão 2 de 4".
    s.pomodoroCompletedSessions = 1;
    KELVRA_AWAIT(saved, TimerStorageService().saveState(s));
    auto *other = new QWidget;
    RunningTimerPillHost host(other, nullptr, &m_rig->timers);
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(1280, 800);
    host.show();
    TimerRunningPill *pill = host.pill();
    // The host does not look into the store by itself; the pill appears only after the stored run
    // has been adopted.
    QVERIFY(pill->isHidden());
    KELVRA_AWAIT(adopted, TimerBeacon::instance().adoptStoredRun());
    QVERIFY(!pill->isHidden());
    // 25 minutes less the 10 since the start.
    QCOMPARE(pill->text(), QStringLiteral("Foco · 15:00"));
    // 61 s move both the minute and the second: 15:00 becomes 13:59, which is 11:01 when counted
    // up.
    m_rig->timers.advance(61'000);
    QCOMPARE(pill->text(), QStringLiteral("Foco · 13:59"));
    TimerStyleService::instance().update({TimerFaceStyle::ring, TimerAccentPreset::automatic, PomodoroCountDirection::countUp});
    // Checked with no advance in between: the change of style itself must redraw the pill, not the
    // next tick.
    QCOMPARE(pill->text(), QStringLiteral("Foco · 11:01"));
    // The timer page opens on it: a recovery, told as one; the controller takes the signal over.
    TimerScreen *page = open();
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(m_toasts->shown.value(0), QStringLiteral("ok: ▶️ Sessão recuperada: 11min decorridos"), 2000);
    // The beacon held the stored run only until a controller came for it; two holders would both
    // report the same run.
    QVERIFY(!TimerBeacon::instance().holdsStoredRun());
    QCOMPARE(page->statusText(), QStringLiteral("Foco · sessão 2 de 4"));
}

// An activity added while the page is on screen wraps the row: the ring moves down whole.
void TestTimerScreen::aWrappedActivityRowKeepsTheRingWhole()
{
    // Captured by reference in the services below, so an item added later is seen the next time
    // the page asks for the list.
    QList<ActivityItem> items = ActivityItem::defaults();
    std::function<void()> changed;
    m_window = std::make_unique<QWidget>();
    m_window->setAttribute(Qt::WA_DontShowOnScreen);
    m_window->resize(1024, 900);
    TimerPageServices services;
    services.activities = [&items] { return items; };
    // Keeps the page's callback, which lets the test announce a change at the moment it wants.
    services.watchActivities = [&changed](QObject *, std::function<void()> onChange) { changed = std::move(onChange); };
    // Built by hand because open() gives no watchActivities, so its pages cannot be told of a
    // change.
    auto *page = new TimerScreen({}, {&m_rig->timers, test::rigHooks(m_rig->log), services, std::nullopt, false,
                                      [] { return std::optional<FocusCockpit>(); }},
                                 m_window.get());
    page->setGeometry(m_window->rect());
    m_window->show();
    QCoreApplication::sendPostedEvents();
    QVERIFY(changed);
    auto *row = page->findChild<QWidget *>(QStringLiteral("activityRow"));
    QVERIFY(row);
    // Height with the default activities on one line, the measure for the wrap below.
    const int oneLine = row->height();
    items << ActivityItem{QStringLiteral("own_a"), QStringLiteral("Redação do ENEM"), QStringLiteral("star"), 0xFF29B6F6, false}
          << ActivityItem{QStringLiteral("own_b"), QStringLiteral("Lista de exercícios"), QStringLiteral("star"), 0xFFEC407A, false};
    changed();
    // Row and ring are checked straight after the callback, before posted events are delivered:
    // the page has to lay itself out within the call, with no moment in which the two overlap.
    QVERIFY(row->height() > oneLine); // wrapped
    TimerFace *face = page->face();
    QVERIFY(face->y() >= row->geometry().bottom());
    // The full height for its width, so the ring was moved down and not squeezed.
    QCOMPARE(face->height(), face->heightForWidth(face->width()));
    QVERIFY(face->geometry().bottom() < face->parentWidget()->height());
    // The same checks once the posted layout events have run, as a late layout could undo the
    // placement.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(face->y() >= row->geometry().bottom());
    QCOMPARE(face->height(), face->heightForWidth(face->width()));
}

// 420 must give the phone's sheet, the wider windows the desktop dialog. At 1280 the session is
// too short to save, to see that a refused one opens as well.
void TestTimerScreen::recoveredSessionOpensInTheWindowsForm_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<int>("minutes"); // 3: refused by the length rules, "Salvar" off
    QTest::newRow("420: the phone sheet") << 420 << false << 30;
    QTest::newRow("1024: the desktop dialog") << 1024 << true << 30;
    QTest::newRow("1280: refused") << 1280 << true << 3;
    QTest::newRow("1440: the desktop dialog") << 1440 << true << 30;
}

// The router builds the page before it has a window: a session captured before a restart
// waits for the page to be on screen, then opens in the form of the window's width.
void TestTimerScreen::recoveredSessionOpensInTheWindowsForm()
{
    QFETCH(int, width);
    QFETCH(bool, desktop);
    QFETCH(int, minutes);
    TimerSessionEntry e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.activityType = QStringLiteral("estudo");
    e.durationSeconds = minutes * 60;
    // Only the stored duration matters for the length rules; the start and save times just place
    // the session before this run of Kelvra.
    e.startedAt = Clock::now().toLocalTime().addSecs(-3600);
    e.savedAt = Clock::now().toLocalTime().addSecs(-1800);
    KELVRA_AWAIT(kept, TimerStorageService().saveCapture(e));
    m_window = std::make_unique<QWidget>();
    m_window->setAttribute(Qt::WA_DontShowOnScreen);
    m_window->resize(width, 900);
    m_toasts = std::make_unique<test::ToastLog>(m_window.get());
    TimerPageServices services;
    services.activities = [] { return ActivityItem::defaults(); };
    // No parent on purpose: the page finishes its start and finds the capture before it has a
    // window to open a dialog in.
    auto *page = new TimerScreen({}, {&m_rig->timers, test::rigHooks(m_rig->log), services, std::nullopt, false, [] { return std::optional<FocusCockpit>(); }});
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);
    QCoreApplication::processEvents();
    QVERIFY(page->capture());
    QVERIFY(!openSheet<SaveSessionDialog>()); // no window yet: nothing opened
    // From here on the page has a window. Once that is shown, the capture it held back has to open
    // by itself, in the form that fits the width.
    page->setParent(m_window.get());
    page->setGeometry(m_window->rect());
    m_window->show();
    SaveSessionDialog *d = dialog();
    QVERIFY(d);
    DesktopDialog *frame = nullptr;
    // Climbs from the dialog towards the window; meeting a DesktopDialog on the way tells the
    // desktop form, reaching the top without one tells the sheet.
    for (QWidget *w = d; w && !frame; w = w->parentWidget())
        frame = qobject_cast<DesktopDialog *>(w);
    QCOMPARE(frame != nullptr, desktop);
    QCOMPARE(d->canSave(), minutes >= 5);
    if (test::snapshotsWanted()) {
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        test::saveSnapshot(m_window.get(), QStringLiteral("timer_recovered_%1").arg(width));
    }
    closeDialogs();
}

// Widths with the number of columns expected at each: 1024 and 1280 share two, 1440 gets the
// third.
void TestTimerScreen::widthsCutNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("420") << 420 << 1;
    QTest::newRow("1024") << 1024 << 2;
    QTest::newRow("1280") << 1280 << 2;
    QTest::newRow("1440") << 1440 << 3;
}

// Checks the layout while idle and while running, with a topic and all panels filled so that the
// long texts are there, and takes pictures along the way, the open save dialog included.
void TestTimerScreen::widthsCutNothing()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    StudyTopicRef topic;
    topic.topicId = QStringLiteral("t-1");
    topic.topicName = QStringLiteral("Funções do 2º grau");
    if (test::snapshotsWanted())
        (void)registerPackedFonts(test::buildDataPath());
    // Must happen before open(), so the page starts in this style. It is also why the clock at
    // 1280 is expected to count up further down.
    if (width == 1280) // the other face, counting up
        TimerStyleService::instance().update({TimerFaceStyle::minimal, TimerAccentPreset::gold, PomodoroCountDirection::countUp});
    // The panels over a week under way, a race with a rival ahead and a few records.
    const QString today = Clock::now().toUTC().date().toString(Qt::ISODate);
    // The race text comes from these numbers: the rival has 21,000 s against 19,800, and the
    // difference of 1200 s is the "20min" still missing to pass.
    const Json cockpit{
        {"today", {{"day", today.toStdString()}, {"focus_seconds", 5400}, {"sessions", 2}, {"xp_credited_seconds", 5400},
                   {"items", Json::array({Json{{"id", "a"}, {"started_at", today.toStdString() + "T11:05:00Z"}, {"seconds", 3000}, {"activity", "estudo"}},
                                          Json{{"id", "b"}, {"started_at", today.toStdString() + "T13:40:00Z"}, {"seconds", 2400}, {"activity", "treino"}}})}}},
        {"week", {{"week_start", "2026-07-12"}, {"goal_minutes", 600}, {"focus_seconds", 19800},
                  {"days", Json::array({3600, 5400, 5400, 5400, 0, 0, 0})}, {"bonus_xp", 150}, {"bonus_min_goal_minutes", 300}}},
        {"records", {{"best_day", {{"seconds", 14400}, {"day", "2026-06-30"}}}, {"longest_session", {{"seconds", 6600}, {"at", "2026-06-30T12:00:00Z"}}},
                     {"best_streak", 9}, {"current_streak", 4}, {"total_seconds", 412000}, {"first_day", "2026-02-02"}}},
        {"race", {{"participants", 12}, {"position", 4}, {"seconds", 19800},
                  {"ahead", {{"position", 3}, {"name", "Ana Beatriz"}, {"username", "anabia"}, {"seconds", 21000}}}}}};
    TimerScreen *page = open({topic, QStringLiteral("estudo"), std::nullopt}, QSize(width, 900), FocusCockpit::fromJson(cockpit));
    QCOMPARE(page->columns(), columns);
    QCOMPARE(page->panels()->raceText(), QStringLiteral("4º de 12 no Brasil nesta semana · faltam 20min para passar @anabia"));
    const QString suffix = QStringLiteral("_%1").arg(width);
    // Nothing cut means: no button narrower than its size hint or beyond the page's sides, no
    // shortened text, and a face at least as wide as its minimum. Controls that are hidden,
    // themselves or through a parent, are passed over, since their geometry may never have been
    // set. `when` tells the idle pass from the running one in a failure.
    auto checkNothingCut = [&](const char *when) {
        QCoreApplication::sendPostedEvents();
        for (auto *b : page->findChildren<TimerPageButton *>()) {
            if (b->isHidden() || !b->isVisibleTo(page))
                continue;
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(QStringLiteral("%1: %2").arg(when, b->accessibleName())));
            // Mapped to the page, because a button's own position is relative to its direct
            // parent. QRect::right() is the last pixel inside, so it has to be smaller than the
            // width.
            const QRect inPage(b->mapTo(page, QPoint()), b->size());
            QVERIFY2(inPage.left() >= 0 && inPage.right() < width, qPrintable(b->accessibleName()));
        }
        for (auto *t : page->findChildren<ui::TextBlockView *>())
            if (t->isVisibleTo(page))
                QVERIFY2(!t->elided(), qPrintable(QStringLiteral("%1: %2").arg(when, t->text())));
        QVERIFY(page->face()->width() >= page->face()->minimumSizeHint().width());
    };
    checkNothingCut("parado");
    test::saveSnapshot(m_window.get(), QStringLiteral("timer_idle") + suffix);
    tapPage(page, QStringLiteral("Pomodoro"));
    tapPage(page, QStringLiteral("Iniciar"));
    m_rig->timers.advance(7 * kScreenMin + 12'000);
    // 7:12 have passed: shown as such when counting up, as 17:48 when counting down from 25:00.
    QCOMPARE(page->clockText(), width == 1280 ? QStringLiteral("07:12") : QStringLiteral("17:48"));
    checkNothingCut("rodando");
    QCOMPARE(page->face()->topicHint(), QStringLiteral("O tempo desta sessão conta para Funções do 2º grau"));
    test::saveSnapshot(m_window.get(), QStringLiteral("timer_running") + suffix);
    // 25:12 in all, so the focus phase has ended and the dialog opens.
    m_rig->timers.advance(18 * kScreenMin);
    QVERIFY(page->capture());
    QVERIFY(dialog());
    test::saveSnapshot(m_window.get(), QStringLiteral("timer_capture") + suffix);
    if (test::snapshotsWanted()) {
        // The dialog's body on its own (the modal frame draws over the page as it comes in).
        CaptureDialogOptions options;
        options.recentTags = {QStringLiteral("física"), QStringLiteral("funções"), QStringLiteral("lista")};
        options.pickTopic = [](std::optional<QString>) -> QCoro::Task<std::optional<std::optional<StudyTopicRef>>> { co_return std::nullopt; };
        // An empty saver is enough, as this copy is only drawn and never saved.
        SaveSessionDialog body(*page->capture(), {}, options);
        body.setAttribute(Qt::WA_DontShowOnScreen);
        body.setAutoFillBackground(true);
        QPalette pal = body.palette();
        pal.setColor(QPalette::Window, ui::color::PageBackground.color());
        body.setPalette(pal);
        // As wide as the window allows but at most 520, less the padding on both sides; the height
        // is the body's own wish, so the picture shows all of it.
        body.resize(std::min(width, 520) - 2 * ui::space::PaddingPanel, body.sizeHint().height());
        body.show();
        QCoreApplication::sendPostedEvents();
        test::saveSnapshot(&body, QStringLiteral("timer_save_dialog") + suffix);
    }
    closeDialogs();
}

KELVRA_TEST_CLASS(TestTimerScreen)
#include "tst_timer_screen.moc"
