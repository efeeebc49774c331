// The level, goals and daily-time pages over a real controller: the texts derived from
// an answer, taps reaching the answers and coming back as marks, the arrangements on
// both sides of a page 620 wide, and pictures of each page empty and answered.

#include "core/db/app_storage.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/steps/daily_time_step.h"
#include "features/user/onboarding/steps/experience_podium.h"
#include "features/user/onboarding/steps/experience_rung.h"
#include "features/user/onboarding/steps/experience_step.h"
#include "features/user/onboarding/steps/goals_step.h"
#include "features/user/onboarding/steps/plan_card.h"
#include "features/user/onboarding/steps/step_note_slot.h"
#include "features/user/onboarding/steps/step_texts.h"
#include "features/user/onboarding/widgets/icon_plate.h"
#include "core/widgets/select_mark.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {

// Animations go through one shared driver, so this ends the motion of every widget at once and
// tests can check end states without waiting.
void finishMotion()
{
    ui::AnimationDriver::instance().finishAll();
}

// A page in a window of its own, laid out at the given size.
template<typename Page>
void showAt(Page &page, int width, int height)
{
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    page.setPalette(pal);
    page.setAutoFillBackground(true);
    page.resize(width, height);
    page.show();
    // QVERIFY returns from this helper alone, so after a failed exposure the calling test still
    // runs on. Events are handled before the motion is finished, so that any animation started by
    // the first layout is ended too.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::processEvents();
    finishMotion();
}

// This sends a real mouse click to the widget's centre and then ends the motion, so a caller sees
// only the final state. A test that needs the state midway has to click without this helper.
void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    finishMotion();
}

// A widget with no accessible interface counts as unchecked, so a true result shows both that the
// interface exists and that it reports the checked state.
bool checkedForAssistiveTech(QWidget *w)
{
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(w);
    return a11y && a11y->state().checked;
}

} // namespace

// Each test gets its own storage directory, switcher and controller. Pages are locals of the test
// body, so they are gone before cleanup destroys the controller they were given. Tests change
// answers either by tapping or through the controller, and the pages have to show both in the same
// way.
class TestOnboardingSteps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dailyTimeNotes_data();
    void dailyTimeNotes();
    void experienceNotesAndTiers_data();
    void experienceNotesAndTiers();
    void narrowLevelPageLightsTheChosenRung();
    void wideLevelPageStandsPodiumsOnOneBase();
    void goalsCountFollowsTheMarks();
    void mostChosenBadgeGivesWayToTheMark();
    void profileUpdateNoteHoldsOnlyThePlan();
    void pagesFollowTheControllerWithoutRebuilding();
    void pictures_data();
    void pictures();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ui::PageSwitcher> m_switcher;
    std::unique_ptr<OnboardingController> m_controller;
};

// Fonts are loaded once for the whole run, before any page is laid out, since text sizes feed into
// the geometry checked below.
void TestOnboardingSteps::initTestCase()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

// Storage is pointed at a new, empty directory before the controller is built, so no answers carry
// over from an earlier test or data row.
void TestOnboardingSteps::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    AppStorage::configure(m_dir->path());
    m_switcher = std::make_unique<ui::PageSwitcher>();
    m_controller = std::make_unique<OnboardingController>(m_switcher.get(), QStringLiteral("owner-1"));
}

// This undoes init backwards. Storage is shut down before m_dir is reset, because destroying the
// QTemporaryDir deletes the directory underneath it.
void TestOnboardingSteps::cleanup()
{
    m_controller.reset();
    m_switcher.reset();
    AppStorage::shutdown();
    m_dir.reset();
}

// A note is the text of the plan, followed by a closing line when closing is true. The closing
// uses only the first word of the trimmed name: "   Bia  Lima" gives "Bia". A blank name leaves
// "Tudo pronto." with no comma, and an unknown key gives an empty note.
void TestOnboardingSteps::dailyTimeNotes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("note");
    const QString plan = QStringLiteral("Teoria e prática no mesmo dia. Cabe na rotina de quase todo mundo.");
    QTest::newRow("closing with a full name") << "30-60" << "Ana Maria Souza" << true
                                              << plan + QStringLiteral(" Tudo pronto, Ana. É só concluir.");
    QTest::newRow("leading blanks trimmed first") << "30-60" << "   Bia  Lima" << true
                                                  << plan + QStringLiteral(" Tudo pronto, Bia. É só concluir.");
    QTest::newRow("one word") << "2+" << "Caio" << true
                              << QStringLiteral("Preparação de quem quer ir longe. Lembre de descansar. Tudo pronto, Caio. É só concluir.");
    QTest::newRow("blank name drops the comma") << "15-30" << "   " << true
                                                << QStringLiteral("Uma lista curta de questões e uma revisão rápida. Tudo pronto. É só concluir.");
    QTest::newRow("profile update") << "60+" << "Ana" << false << QStringLiteral("Dá para encaixar simulado e revisão de erro.");
    QTest::newRow("unknown key") << "3h" << "Ana" << false << QString();
}

void TestOnboardingSteps::dailyTimeNotes()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, closing);
    QFETCH(QString, note);
    QCOMPARE(dailyTimeNote(key, name, closing), note);
}

// An unknown key falls back to the colour of "zero" but gets no note, so colour and note have to
// be checked separately.
void TestOnboardingSteps::experienceNotesAndTiers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("noteStart");
    QTest::addColumn<QColor>("tier");
    QTest::newRow("zero") << "zero" << "Todo mundo começa" << QColor(0xFFAB68C4);
    QTest::newRow("self") << "self" << "Boa base." << QColor(0xFFCD7F32);
    QTest::newRow("base") << "base" << "Quem já competiu" << QColor(0xFFC0C0C0);
    QTest::newRow("advanced") << "advanced" << "Medalhista!" << QColor(0xFFECC855);
    QTest::newRow("unknown") << "expert" << "" << QColor(0xFFAB68C4);
}

void TestOnboardingSteps::experienceNotesAndTiers()
{
    QFETCH(QString, key);
    QFETCH(QString, noteStart);
    QFETCH(QColor, tier);
    QCOMPARE(experienceTierColor(key), tier);
    const QString note = experienceNote(key);
    // Every string starts with the empty string, so startsWith would accept anything for the
    // unknown key. An empty noteStart therefore demands an empty note.
    QVERIFY2(noteStart.isEmpty() ? note.isEmpty() : note.startsWith(noteStart), qPrintable(note));
}

// At 390 wide the page shows rungs and hides podiums, though both sets exist and can be asked for
// by the same index. The note stays hidden until a level is chosen.
void TestOnboardingSteps::narrowLevelPageLightsTheChosenRung()
{
    ExperienceStep page(m_controller.get());
    showAt(page, 390, 844);
    QVERIFY(!page.isWide());
    QVERIFY(page.rungs()[2]->isVisible() && !page.podiums()[2]->isVisible());
    QVERIFY(!page.note()->isVisible());

    tap(page.rungs()[2]);
    QCOMPARE(m_controller->data().experience, std::optional<QString>(QStringLiteral("base")));
    const QColor silver(0xFFC0C0C0);
    ExperienceRung *base = page.rungs()[2];
    // A chosen rung colours its ladder up to its own step. "base" is index 2, so steps 0 to 2 turn
    // silver and step 3 keeps the dark colour.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(base->ladderColor(i), silver);
    QCOMPARE(base->ladderColor(3), QColor(0xFF3A3540));
    // Rung 3 is not chosen, so its own gold shows at 0.6 opacity, an alpha of 153. Alpha and
    // colour are compared apart because rgb() leaves the alpha out.
    QColor faded = QColor(0xFFECC855);
    faded.setAlphaF(0.6f);
    QCOMPARE(page.rungs()[3]->ladderColor(3).alpha(), faded.alpha()); // unchosen rungs at 60%
    QCOMPARE(page.rungs()[3]->ladderColor(3).rgb(), faded.rgb());
    QVERIFY(page.note()->isVisible());
    QCOMPARE(page.note()->text(), QStringLiteral("Quem já competiu conhece o caminho. O foco vai nos pontos que ainda dá para subir."));
    QCOMPARE(page.note()->color(), silver);
    QVERIFY(checkedForAssistiveTech(base));
    QVERIFY(!checkedForAssistiveTech(page.rungs()[0]));

    tap(base); // tapping the chosen level again keeps it
    QCOMPARE(m_controller->data().experience, std::optional<QString>(QStringLiteral("base")));

    // A new choice fades its note in over the old one.
    page.rungs()[0]->click();
    // The rung was clicked directly and not through tap, which would have ended the fade and left
    // the opacity at 1 already.
    QVERIFY(page.note()->opacity() < 1);
    finishMotion();
    QCOMPARE(page.note()->opacity(), 1.0);
    QCOMPARE(page.note()->color(), QColor(0xFFAB68C4));
    QVERIFY(!checkedForAssistiveTech(base));
}

void TestOnboardingSteps::wideLevelPageStandsPodiumsOnOneBase()
{
    ExperienceStep page(m_controller.get());
    showAt(page, 1024, 768);
    QVERIFY(page.isWide());
    QVERIFY(page.podiums()[3]->isVisible() && !page.rungs()[3]->isVisible());
    // The first podium's bottom edge is the reference for all four. Heights grow by 22 a step,
    // 176, 198, 220 and 242, so with a shared base only the tops rise.
    const int base = page.podiums()[0]->geometry().bottom();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(page.podiums()[i]->height(), 176 + 22 * i);
        QCOMPARE(page.podiums()[i]->geometry().bottom(), base);
        QCOMPARE(page.podiums()[i]->bandText(), QString::number(i + 1) + QStringLiteral("º degrau"));
    }
    QVERIFY(qAbs(page.podiums()[1]->width() - page.podiums()[3]->width()) <= 1); // equal shares, rounded

    tap(page.podiums()[3]);
    QCOMPARE(m_controller->data().experience, std::optional<QString>(QStringLiteral("advanced")));
    // Choosing the last podium leaves the first one's band dark, unlike the narrow ladder, where
    // the steps below the chosen one light up as well.
    QCOMPARE(page.podiums()[3]->bandLit(), 1.0);
    QCOMPARE(page.podiums()[0]->bandLit(), 0.0);
    QCOMPARE(page.note()->text(), QStringLiteral("Medalhista! Então pode esperar questão pesada."));

    // Narrowing the window below the threshold switches to rungs, the choice kept.
    page.resize(600, 768);
    // The resize needs its events handled before isWide and the visible widgets are read.
    QCoreApplication::processEvents();
    QVERIFY(!page.isWide());
    // The answer was given on a podium, yet the rung of the same index is selected, because both
    // arrangements show the controller's one answer.
    QVERIFY(page.rungs()[3]->isVisible() && page.rungs()[3]->isSelected());
}

void TestOnboardingSteps::goalsCountFollowsTheMarks()
{
    // canAdvance is asked about the goals below, so the controller has to stand on their step
    // first.
    m_controller->goToStep(4);
    GoalsStep page(m_controller.get());
    showAt(page, 390, 844);
    QCOMPARE(page.columnCount(), 1);
    QVERIFY(!page.count()->isVisible());
    QVERIFY(!m_controller->canAdvance());

    // The last tile is tapped before the first on purpose: the stored goals come out as practice,
    // then medal, so they follow the order of the taps and not that of the tiles.
    tap(page.tiles()[3].surface);
    tap(page.tiles()[0].surface);
    QCOMPARE(m_controller->data().mainGoals, (QStringList{QStringLiteral("practice"), QStringLiteral("medal")}));
    QVERIFY(page.count()->isVisible());
    QCOMPARE(page.count()->text(), QStringLiteral("2 de 5"));
    QVERIFY(page.tiles()[0].mark->isSelected() && checkedForAssistiveTech(page.tiles()[0].surface));
    // A chosen goal's plate takes its own colour, here gold, while tile 1, still unchosen, has the
    // purple one.
    QCOMPARE(page.tiles()[0].plate->color(), QColor(0xFFECC855));
    QCOMPARE(page.tiles()[1].plate->color(), QColor(0xFFAB68C4));
    QVERIFY(m_controller->canAdvance());

    // A tap toggles, so tiles already chosen are passed over; tapping them would take their goals
    // away again.
    for (const GoalsStep::Tile &tile : page.tiles()) {
        if (!tile.surface->isSelected())
            tap(tile.surface);
    }
    QCOMPARE(page.count()->text(), QStringLiteral("5 de 5")); // no upper bound

    // All five are chosen at this point, so one tap on each clears them. With none left the count
    // hides and the step can no longer be passed.
    for (const GoalsStep::Tile &tile : page.tiles())
        tap(tile.surface);
    QVERIFY(!page.count()->isVisible());
    QVERIFY(!m_controller->canAdvance());
    QVERIFY(!checkedForAssistiveTech(page.tiles()[0].surface));

    page.resize(1024, 768);
    QCoreApplication::processEvents();
    QCOMPARE(page.columnCount(), 2);
    // In two columns tiles 0 and 1 share the first row and tile 2 opens the next.
    QCOMPARE(page.tiles()[0].surface->y(), page.tiles()[1].surface->y());
    QVERIFY(page.tiles()[2].surface->y() > page.tiles()[0].surface->y());
}

// On the most chosen plan the badge and the mark are never shown together: the badge stands while
// the card is unchosen, and the mark takes over once it is picked. The name is stored with leading
// blanks to show that the closing line still greets "Ana".
void TestOnboardingSteps::mostChosenBadgeGivesWayToTheMark()
{
    m_controller->setNameUsernameAndBio(QStringLiteral("  Ana Souza"), std::nullopt, std::nullopt, false);
    DailyTimeStep page(m_controller.get(), true);
    showAt(page, 390, 844);
    QCOMPARE(page.columnCount(), 2);
    PlanCard *mostChosen = page.cards()[1];
    QVERIFY(mostChosen->badge()->isVisible() && !mostChosen->mark()->isVisible());
    // Other cards show their mark from the start. Here badge() returns null for the first card, so
    // code walking over the cards has to check it before use.
    QVERIFY(page.cards()[0]->mark()->isVisible() && !page.cards()[0]->badge());

    tap(mostChosen);
    QCOMPARE(m_controller->data().dailyTime, std::optional<QString>(QStringLiteral("30-60")));
    QVERIFY(!mostChosen->badge()->isVisible());
    QVERIFY(mostChosen->mark()->isVisible() && mostChosen->mark()->isSelected());
    QVERIFY(checkedForAssistiveTech(mostChosen));
    QCOMPARE(page.note()->text(),
             QStringLiteral("Teoria e prática no mesmo dia. Cabe na rotina de quase todo mundo. Tudo pronto, Ana. É só concluir."));

    // Choosing another plan clears the first and brings its badge back, so the swap works in both
    // directions.
    tap(page.cards()[3]);
    QVERIFY(mostChosen->badge()->isVisible() && !mostChosen->mark()->isVisible());
    QVERIFY(!checkedForAssistiveTech(mostChosen) && checkedForAssistiveTech(page.cards()[3]));
    // The accessible name joins the plan's title and its duration, so a screen reader gets both
    // from the card itself.
    QCOMPARE(QAccessible::queryAccessibleInterface(page.cards()[3])->text(QAccessible::Name),
             QStringLiteral("Alto rendimento, Mais de 2 horas por dia"));

    page.resize(1024, 768);
    QCoreApplication::processEvents();
    QCOMPARE(page.columnCount(), 4);
    // Four columns put all the cards in one row, so the first and the last have the same y.
    QCOMPARE(page.cards()[0]->y(), page.cards()[3]->y());
}

// Name and time are set before the page exists, so it has to read them when it is built. A name is
// available, yet the note leaves out the closing line, because the page's second argument is
// false.
void TestOnboardingSteps::profileUpdateNoteHoldsOnlyThePlan()
{
    m_controller->setNameUsernameAndBio(QStringLiteral("Ana"), std::nullopt, std::nullopt, false);
    m_controller->setDailyTime(QStringLiteral("15-30"));
    DailyTimeStep page(m_controller.get(), false);
    showAt(page, 390, 844);
    QCOMPARE(page.note()->text(), QStringLiteral("Uma lista curta de questões e uma revisão rápida."));
    QVERIFY(page.cards()[0]->isSelected());
}

// Three pages listen to one controller at the same time, without being shown. Widget pointers
// taken before the changes are compared afterwards: a page that rebuilt its widgets could lose
// focus or a running animation.
void TestOnboardingSteps::pagesFollowTheControllerWithoutRebuilding()
{
    ExperienceStep level(m_controller.get());
    GoalsStep goals(m_controller.get());
    DailyTimeStep daily(m_controller.get(), true);
    ExperienceRung *rung = level.rungs()[1];
    QWidget *goalTile = goals.tiles()[2].surface;
    PlanCard *card = daily.cards()[2];
    // The name changes as if it were being typed: left(i) gives "", "A", "An", "Ana" and "Ana"
    // again. The last call leaves the full name for the closing line checked at the end.
    for (int i = 0; i < 5; ++i)
        m_controller->setNameUsernameAndBio(QStringLiteral("Ana").left(i), std::nullopt, std::nullopt, false);
    m_controller->setExperience(QStringLiteral("self"));
    m_controller->toggleMainGoal(QStringLiteral("learn"));
    m_controller->setDailyTime(QStringLiteral("60+"));
    QCOMPARE(level.rungs()[1], rung);
    QCOMPARE(goals.tiles()[2].surface, goalTile);
    QCOMPARE(daily.cards()[2], card);
    // The tile is held as a plain QWidget, so its state is read through the "checked" property.
    QVERIFY(rung->isSelected() && goalTile->property("checked").toBool() && card->isSelected());
    QVERIFY(daily.note()->text().endsWith(QStringLiteral("Tudo pronto, Ana. É só concluir.")));
}

// Three sizes, each empty and answered, make six rows with names such as "390-empty".
void TestOnboardingSteps::pictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("answered");
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        for (const bool answered : {false, true}) {
            const QString row = QStringLiteral("%1-%2").arg(size.width()).arg(answered ? "answered" : "empty");
            QTest::newRow(qPrintable(row)) << size << answered;
        }
    }
}

void TestOnboardingSteps::pictures()
{
    QFETCH(QSize, size);
    QFETCH(bool, answered);
    // Answers go in before any page is built, so the answered pictures show a page opened on
    // existing answers, not one tapped through.
    if (answered) {
        m_controller->setNameUsernameAndBio(QStringLiteral("Ana Souza"), std::nullopt, std::nullopt, false);
        m_controller->setExperience(QStringLiteral("base"));
        m_controller->toggleMainGoal(QStringLiteral("medal"));
        m_controller->toggleMainGoal(QStringLiteral("university"));
        m_controller->setDailyTime(QStringLiteral("30-60"));
    }
    // The suffix keeps the pictures apart by width and state, as in "onboarding-level-390-empty".
    const QString suffix = QStringLiteral("%1-%2").arg(size.width()).arg(answered ? "answered" : "empty");
    {
        // Each page lives in its own block, so it is destroyed before the next one opens.
        ExperienceStep page(m_controller.get());
        showAt(page, size.width(), size.height());
        kelvra::test::saveSnapshot(&page, QStringLiteral("onboarding-level-") + suffix);
        // The level page has a note only once a level is chosen, which ties the picture to the
        // row's state.
        QCOMPARE(page.note()->isVisible(), answered);
    }
    {
        GoalsStep page(m_controller.get());
        showAt(page, size.width(), size.height());
        kelvra::test::saveSnapshot(&page, QStringLiteral("onboarding-goals-") + suffix);
    }
    {
        DailyTimeStep page(m_controller.get(), true);
        showAt(page, size.width(), size.height());
        kelvra::test::saveSnapshot(&page, QStringLiteral("onboarding-daily-time-") + suffix);
    }
}

KELVRA_TEST_CLASS(TestOnboardingSteps)

#include "tst_onboarding_steps.moc"
