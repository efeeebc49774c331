// The study cycle in the whole application over the local backend, the way a student meets
// it. A new account opens "Ciclo de Estudos" from the command palette, finds the setup hero,
// creates a cycle through the start sheet and the group form and sets its study times in the
// windows editor, which the cycle asks for before the new group's page. The demo account
// (the first test account of the consent page) finds its round strip, now card, today's
// agenda with times, wheel and group cards, studies the block under way on the timer page,
// marks it done and undoes it, and the wheel and the agenda follow each step.

#include "e2e_support.h"
#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "shell/my_app.h"
#include "core/motion/app_motion.h"
#include "core/router/app_router.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/celebration_dialog_card.h"
#include "core/widgets/level_up_body.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/pages/home/main_navigation_screen.h"
#include "core/widgets/command_palette.h"
#include "core/widgets/palette_query_field.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/widgets/cycle_groups_section.h"
#include "features/screens/study_cycle/widgets/cycle_now_card.h"
#include "features/screens/study_cycle/widgets/cycle_round_strip.h"
#include "features/screens/study_cycle/widgets/cycle_today_section.h"
#include "features/screens/study_cycle/widgets/group_form_sheet.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"
#include "features/screens/study_cycle/widgets/mastery_checkin_sheet.h"
#include "features/screens/study_cycle/widgets/round_sheets.h"
#include "features/screens/study_cycle/widgets/window_editor_chip.h"
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"
#include "features/screens/timer/screens/timer_screen.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// A left click in the middle of w, as a person clicks it.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The visible widget of type T under root, once there is one.
template<typename T>
T *visible(QWidget *root)
{
    T *found = nullptr;
    (void)kelvra::test::waitUntil([&] {
        for (T *w : root->findChildren<T *>())
            if (w->isVisible())
                found = w;
        return found != nullptr;
    }, 10000);
    return found;
}

// The wheel's label of the segment of block id.
QString segmentOf(const CycleWheel &wheel, const QString &id)
{
    for (int i = 0; i < wheel.blocks().size(); ++i)
        if (wheel.blocks().at(i).id == id)
            return wheel.segmentLabel(i);
    return {};
}

} // namespace

class TestCycleFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    void init();
    void cleanup();
    void newAccountBuildsItsCycle();
    void demoAccountWalksItsRound();

private:
    bool onboardedStudent(const QString &email);
    // "Ciclo de Estudos" picked in the command palette; the cycle home once its first load
    // has ended.
    StudyCycleScreen *openFromPalette();
    QWidget *window() const { return m_app.get(); }

    bool m_motionWas = false;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
    QList<ui::Toast> m_toasts;
};

void TestCycleFlow::init()
{
    kelvra::test::failOnPaintWarnings();
    // No page transitions, entrances or intros: the clock below stands still.
    m_motionWas = AppMotion::isReduced();
    AppMotion::setReduced(true);
    // Monday 4 May 2026, 19:10 in Brasília: inside the demo cycle's evening window.
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-04T22:10:00Z"), Qt::ISODate));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_session.useDataFile(m_dir->filePath(QStringLiteral("local_backend.sqlite3"))); // as a first `make run` makes it
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    m_app = std::make_unique<MyApp>();
    m_app->resize(1440, 900);
    m_app->show();
    QVERIFY(kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000));
    m_toasts.clear();
    ui::ToastPresenter *presenter = ui::ToastPresenter::of(m_app.get());
    presenter->setLimits(8, 8);
    QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this, presenter](quint64 id) {
        if (ui::ToastCard *card = presenter->card(id))
            m_toasts.append(card->toast());
    });
}

void TestCycleFlow::cleanup()
{
    m_app.reset();
    m_session.stop();
    StudyCycleService::instance().reset();
    m_clock.reset();
    m_dir.reset();
    AppMotion::setReduced(m_motionWas);
}

bool TestCycleFlow::onboardedStudent(const QString &email)
{
    if (m_session.signUp(email).isEmpty()
        || !kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/onboarding"); }, 10000))
        return false;
    if (!m_session.setProfileColumns(Json{{"name", "Ana Lima"}, {"username", email.section(u'@', 0, 0).remove(u'.')},
                                          {"onboarding_completed", true}, {"birth_month", 1}, {"birth_year", 2007}}))
        return false;
    auto refreshed = runTask(authGuardProvider().refresh());
    return refreshed.finished() && !refreshed.failed()
        && kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 10000)
        && LocalSession::waitForTheGuard();
}

StudyCycleScreen *TestCycleFlow::openFromPalette()
{
    if (!kelvra::test::waitUntil([&] { return visible<MainNavigationScreen>(window()) != nullptr; }, 10000)) {
        qWarning("the home shell did not show");
        return nullptr;
    }
    window()->activateWindow();
    QTest::keyClick(window(), Qt::Key_K, Qt::ControlModifier);
    CommandPalette *palette = visible<CommandPalette>(window());
    if (!palette) {
        qWarning("the command palette did not open");
        return nullptr;
    }
    QTest::keyClicks(palette->queryField(), QStringLiteral("ciclo"));
    if (!kelvra::test::waitUntil([&] {
            return palette->selected() >= 0 && palette->selected() < palette->results().size()
                && palette->results().at(palette->selected()).title == QLatin1String("Ciclo de Estudos");
        }, 5000)) {
        qWarning("the palette did not select \"Ciclo de Estudos\"");
        return nullptr;
    }
    QTest::keyClick(palette->queryField(), Qt::Key_Return);
    if (!kelvra::test::waitUntil([] { return appRouter().currentState().location == QLatin1String("/ciclo-de-estudos"); }, 10000)) {
        qWarning() << "the palette led to" << appRouter().currentState().location;
        return nullptr;
    }
    StudyCycleScreen *screen = nullptr;
    (void)kelvra::test::waitUntil([&] {
        screen = visible<StudyCycleScreen>(window());
        return screen && screen->cycleController()->state() && !screen->cycleController()->loading()
            && !screen->blockController()->loading();
    }, 15000);
    return screen;
}

void TestCycleFlow::newAccountBuildsItsCycle()
{
    QVERIFY(onboardedStudent(LocalSession::email("ciclo-novo")));
    StudyCycleScreen *screen = openFromPalette();
    QVERIFY(screen);
    QTRY_VERIFY(test::accessibleNames(screen).contains(QStringLiteral("Monte seu ciclo de estudos")));
    if (test::snapshotsWanted())
        ui::AnimationDriver::instance().finishAll(); // the placeholder wheel's intro, on a clock that stands still
    test::saveSnapshot(window(), QStringLiteral("cycle-new-account"));

    // The setup hero's button, the start sheet's blank way, the group form.
    QWidget *start = nullptr;
    QTRY_VERIFY((start = test::findControl(screen, QStringLiteral("Escolher minha prova"))));
    click(start);
    QWidget *blank = nullptr;
    QTRY_VERIFY((blank = test::visibleNamed(window(), QStringLiteral("Começar do zero"))));
    click(blank);
    GroupFormSheet *form = visible<GroupFormSheet>(window());
    QVERIFY(form);
    form->nameField()->setText(QStringLiteral("Vestibular da UFPB"));
    QTRY_VERIFY(form->saveButton()->isEnabled());
    click(form->saveButton());

    // No study times yet: the windows editor comes before the group's page, and says nothing
    // when it is saved.
    WindowEditorSheet *hours = visible<WindowEditorSheet>(window());
    QVERIFY(hours);
    WindowEditorChip *night = nullptr;
    for (WindowEditorChip *chip : hours->presetChips())
        if (chip->label() == QLatin1String("Noite (3h)"))
            night = chip;
    QVERIFY(night);
    click(night);
    click(hours->saveButton());
    QTRY_VERIFY_WITH_TIMEOUT(appRouter().currentState().location.startsWith(QLatin1String("/ciclo-de-estudos/")), 15000);
    const QString groupId = appRouter().currentState().location.section(u'/', 2, 2);

    // On the server: the group, the windows of the student's own rows, and a round.
    KELVRA_AWAIT(state, StudyCycleService::instance().getState(true));
    QVERIFY(state.value());
    QCOMPARE(state.value()->groups.size(), qsizetype(1));
    QCOMPARE(state.value()->groups.front().id, groupId);
    QCOMPARE(state.value()->groups.front().label, QStringLiteral("Vestibular da UFPB"));
    QVERIFY(state.value()->hasWindows);
    QVERIFY(state.value()->poolMinutesWeek > 0);
    KELVRA_AWAIT(windows, StudyCycleService::instance().getWindows(true));
    QVERIFY(!windows.value().isEmpty());
    for (const StudyWindow &w : windows.value())
        QCOMPARE(w.endMinute - w.startMinute, 180);
    for (const ui::Toast &t : std::as_const(m_toasts))
        QVERIFY(t.message != QStringLiteral("Horários atualizados!"));
}

void TestCycleFlow::demoAccountWalksItsRound()
{
    QVERIFY(onboardedStudent(QStringLiteral("ana.lima@kelvra.test")));
    // The demo history unlocks achievements on the first sign-in; their XP reach the held
    // profile at once and its new level is celebrated over the shell. Escape closes it.
    QVERIFY(visible<LevelUpBody>(window()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(kelvra::test::waitUntil([&] { return kelvra::test::visibleOf<CelebrationDialogCard>(window()) == nullptr; }));
    StudyCycleScreen *screen = openFromPalette();
    QVERIFY(screen);
    StudyBlockController &blocks = *screen->blockController();
    QTRY_VERIFY(blocks.roundBlocks() && blocks.today() && !blocks.loading());
    // The demo student studied yesterday: no welcome back over the home.
    QCoreApplication::processEvents();
    for (RoundSheetOption *option : window()->findChildren<RoundSheetOption *>())
        QVERIFY(!option->isVisible());

    // The home in its normal mode, every card of the round on screen.
    CycleRoundStrip *strip = visible<CycleRoundStrip>(screen);
    CycleNowCard *now = visible<CycleNowCard>(screen);
    CycleTodaySection *today = visible<CycleTodaySection>(screen);
    CycleWheel *wheel = visible<CycleWheel>(screen);
    QVERIFY(strip && now && today && wheel);
    const StudyCycleStatePtr state = screen->cycleController()->state();
    QVERIFY(!state->groups.isEmpty());
    QVERIFY2(test::visibleNamed(screen, state->groups.front().label), qPrintable(state->groups.front().label));
    QVERIFY(test::accessibleNames(strip).join(u'|').contains(QLatin1String("RODADA")));
    const QStringList agenda = test::accessibleNames(today);
    const QRegularExpression hhmm(QStringLiteral("^\\d\\d:\\d\\d$"));
    QVERIFY2(agenda.indexOf(hhmm) >= 0, qPrintable(agenda.join(u'|')));
    QCOMPARE(wheel->blocks().size(), blocks.roundBlocks()->blocks.size());
    if (test::snapshotsWanted())
        ui::AnimationDriver::instance().finishAll(); // the wheel's intro plays whatever the motion setting; the clock stands still
    test::saveSnapshot(window(), QStringLiteral("cycle-demo-home"));
    test::saveSnapshot(screen, QStringLiteral("cycle-demo-home-screen"));

    // The block under way: studied on the timer page, then back to the home.
    const std::optional<CycleNow> current = CycleHomeData(*state, blocks.roundBlocks().get(), blocks.today().get()).now();
    QVERIFY(current);
    const std::optional<StudyBlock> block = current->block;
    QVERIFY(test::findControl(now, CycleNowCard::studyLabel(*block)));
    click(test::findControl(now, CycleNowCard::studyLabel(*block)));
    QTRY_COMPARE(appRouter().currentState().location, QStringLiteral("/timer"));
    QVERIFY(visible<TimerScreen>(window()));
    appRouter().pop();
    QTRY_COMPARE(appRouter().currentState().location, QStringLiteral("/ciclo-de-estudos"));
    QTRY_VERIFY(screen->isVisible());
    QCOMPARE(segmentOf(*wheel, block->id).endsWith(QLatin1String(" min")), true);

    // "Já fiz" on the now card: the credit's toast offers "Desfazer"; the wheel and the
    // agenda show the block done.
    m_toasts.clear();
    QWidget *done = nullptr;
    QTRY_VERIFY((done = test::findControl(now, QStringLiteral("Já fiz"))) && done->isEnabled());
    click(done);
    QTRY_VERIFY_WITH_TIMEOUT(!m_toasts.isEmpty(), 10000);
    const ui::Toast credit = m_toasts.first();
    QCOMPARE(credit.kind, ui::ToastKind::Success);
    QVERIFY(credit.action);
    QCOMPARE(credit.action->label, QStringLiteral("Desfazer"));
    QTRY_COMPARE(blocks.blockById(block->id)->status, BlockStatus::done);
    // The demo student studied yesterday (a Sunday): today's credit carries the streak on.
    QVERIFY(blocks.lastCredit());
    QVERIFY(blocks.lastCredit()->streakUpdated);
    QCOMPARE(blocks.lastCredit()->newStreak, 2);
    if (auto *checkin = window()->findChild<MasteryCheckinSheet *>(); checkin && checkin->isVisible())
        closePlanningSheet(checkin);
    QTRY_VERIFY(segmentOf(*wheel, block->id).endsWith(QStringLiteral(" · feito")));
    QTRY_VERIFY(test::accessibleNames(today) != agenda);
    test::saveSnapshot(window(), QStringLiteral("cycle-demo-done"));
    const QStringList agendaDone = test::accessibleNames(today);

    // Undone from the toast: the block is pending again, in the wheel and in the agenda.
    QTRY_VERIFY(!blocks.busy());
    credit.action->callback();
    QTRY_COMPARE_WITH_TIMEOUT(blocks.blockById(block->id)->status, BlockStatus::pending, 10000);
    QTRY_VERIFY(segmentOf(*wheel, block->id).endsWith(QLatin1String(" min")));
    QTRY_VERIFY(test::accessibleNames(today) != agendaDone);
    QTRY_VERIFY(test::accessibleNames(today).indexOf(hhmm) >= 0);
}

KELVRA_TEST_CLASS(TestCycleFlow)
#include "tst_cycle_flow.moc"
