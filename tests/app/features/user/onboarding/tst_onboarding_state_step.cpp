// The state page over the local backend's states: region labels, the search over name,
// code and region, the fixed order of the groups, picking and clearing, skipping, and
// the loading and error states with their retry.

#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/steps/state_regions.h"
#include "features/user/onboarding/steps/state_step.h"
#include "features/user/onboarding/steps/state_tile.h"
#include "core/widgets/onboarding_search_box.h"
#include "features/user/onboarding/widgets/step_status.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/tokens.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

using Groups = QList<QPair<QString, QStringList>>;

// A null region leaves regiaoNome unset instead of blank, which is how a test reaches the case of
// a state with no region. The code doubles as the name, so ordering by either gives the same
// result here.
BrazilianState stateOf(const char *code, const char *region)
{
    BrazilianState s;
    s.sigla = QString::fromLatin1(code);
    s.nome = s.sigla;
    if (region)
        s.regiaoNome = QString::fromUtf8(region);
    return s;
}

} // namespace

// Apart from the label tests, each test starts from a fresh session, switcher and controller built
// in init, and makes its page itself through openPage, so it decides whether the states load
// before or after the page exists. Checks read the controller's answers and the page's widgets
// side by side, since a tap has to reach the first and come back to the second.
class TestOnboardingStateStep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void regionLabels_data();
    void regionLabels();
    void otherLabelsComeAfterTheFiveRegions();
    void init();
    void cleanup();
    void searchFindsByNameCodeAndRegion_data();
    void searchFindsByNameCodeAndRegion();
    void pickingAndClearing();
    void profileUpdateOffersNoSkip();
    void failedLoadOffersARetry();
    void pictures();

private:
    // The QVERIFY inside returns from openPage alone. A page that is never exposed is recorded as
    // a failure, but the calling test still runs on with m_page set.
    void openPage(bool skippable, int width = 390, int height = 844);

    // The members stand in order of dependence: the page holds a pointer from m_controller, which
    // was given one from m_switcher. Default destruction runs backwards through them, the same
    // order cleanup uses.
    LocalSession m_session;
    std::unique_ptr<ui::PageSwitcher> m_switcher;
    std::unique_ptr<OnboardingController> m_controller;
    std::unique_ptr<StateStep> m_page;
};

// The present column tells a missing region from a blank one, as a QString cell alone would blur
// the two. Known regions are matched whatever their case, outer blanks or a leading "Região",
// while an unknown label is only trimmed: "  Ilhas Oceânicas " keeps its capitals.
void TestOnboardingStateStep::regionLabels_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("label");
    QTest::newRow("plain") << "Sudeste" << true << "Sudeste";
    QTest::newRow("nordeste before norte") << "  NORDESTE " << true << "Nordeste";
    QTest::newRow("spelled out") << "Região Centro Oeste" << true << "Centro-Oeste";
    QTest::newRow("region of the north") << "região norte" << true << "Norte";
    QTest::newRow("south") << "Região Sul" << true << "Sul";
    QTest::newRow("unknown keeps its case") << "  Ilhas Oceânicas " << true << "Ilhas Oceânicas";
    QTest::newRow("blank") << "   " << true << "Outros";
    QTest::newRow("absent") << "" << false << "Outros";
}

void TestOnboardingStateStep::regionLabels()
{
    QFETCH(QString, stored);
    QFETCH(bool, present);
    QFETCH(QString, label);
    QCOMPARE(stateRegionLabel(present ? std::optional<QString>(stored) : std::nullopt), label);
}

void TestOnboardingStateStep::otherLabelsComeAfterTheFiveRegions()
{
    // AA and EE have no region, so they share one "Outros" group of 2. The spelled-out "Região
    // Centro Oeste" has to land under the label "Centro-Oeste".
    const QList<BrazilianState> states{stateOf("AA", nullptr),   stateOf("BB", "Sul"),     stateOf("CC", "Ilhas"),
                                       stateOf("DD", "Norte"),   stateOf("EE", nullptr),   stateOf("FF", "Região Centro Oeste")};
    QStringList order;
    for (const StateGroup &g : groupStates(states, QString()))
        order << g.label + QLatin1Char(':') + QString::number(g.states.size());
    // Nordeste and Sudeste have no states here and so get no group at all. The extra labels are
    // not sorted by alphabet, which would put Ilhas ahead of Outros; Outros is also the one met
    // first in the input, at AA.
    QCOMPARE(order, (QStringList{"Norte:1", "Centro-Oeste:1", "Sul:1", "Outros:2", "Ilhas:1"}));
}

// Qt Test calls this before each data row, so every search row gets its own session and
// controller. The label tests call plain functions and return early, which leaves the three
// pointers null; a new test whose name starts with either prefix would find them null too.
void TestOnboardingStateStep::init()
{
    if (QString::fromLatin1(QTest::currentTestFunction()).startsWith(QLatin1String("regionLabels"))
        || QString::fromLatin1(QTest::currentTestFunction()).startsWith(QLatin1String("otherLabels")))
        return;
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
    m_switcher = std::make_unique<ui::PageSwitcher>();
    m_controller = std::make_unique<OnboardingController>(m_switcher.get(), QStringLiteral("owner-state"));
}

// The page goes before the controller it points to, and the controller before its switcher. This
// also runs after the label tests, where resetting null pointers does nothing.
void TestOnboardingStateStep::cleanup()
{
    m_page.reset();
    m_controller.reset();
    m_switcher.reset();
    m_session.stop();
}

// A second call builds the new page before the assignment destroys the old one, so both briefly
// share the controller. The background is set here because the page stands as a window of its own.
// Waiting for exposure matters to callers, which go on to check visibility, sizes and mouse
// clicks.
void TestOnboardingStateStep::openPage(bool skippable, int width, int height)
{
    m_page = std::make_unique<StateStep>(m_controller.get(), skippable);
    QPalette pal = m_page->palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    m_page->setPalette(pal);
    m_page->setAutoFillBackground(true);
    m_page->resize(width, height);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

// Each row gives the exact groups, with their order and the order inside them. Within a group the
// states follow their names, not their codes: MT (Mato Grosso) comes before MS (Mato Grosso do
// Sul).
void TestOnboardingStateStep::searchFindsByNameCodeAndRegion_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<Groups>("groups");
    QTest::newRow("everything in region order")
        << "" << Groups{{"Norte", {"AC", "AP", "AM", "PA", "RO", "RR", "TO"}},
                        {"Nordeste", {"AL", "BA", "CE", "MA", "PB", "PE", "PI", "RN", "SE"}},
                        {"Centro-Oeste", {"DF", "GO", "MT", "MS"}},
                        {"Sudeste", {"ES", "MG", "RJ", "SP"}},
                        {"Sul", {"PR", "RS", "SC"}}};
    // A code typed in full leads the list, ahead of names that merely hold the letters.
    QTest::newRow("code first, then a name holding it") << " SP " << Groups{{"Sudeste", {"SP", "ES"}}};
    // "ma" is the full code of Maranhão, so Nordeste moves ahead of Norte, which normally leads.
    // The others match inside the name, as in Amapá, Roraima and Mato Grosso.
    QTest::newRow("the code's region comes first")
        << "ma" << Groups{{"Nordeste", {"MA"}}, {"Norte", {"AP", "AM", "RR"}}, {"Centro-Oeste", {"MT", "MS"}}};
    QTest::newRow("accents and case ignored in the query") << "sao" << Groups{{"Sudeste", {"SP"}}};
    QTest::newRow("accents typed match too") << "CEARÁ" << Groups{{"Nordeste", {"CE"}}};
    QTest::newRow("a name without its accent") << "goias" << Groups{{"Centro-Oeste", {"GO"}}};
    // MS matches through its name and the other three through their region, yet the groups keep
    // their usual order because no code equals the query.
    QTest::newRow("south") << "sul" << Groups{{"Centro-Oeste", {"MS"}}, {"Sul", {"PR", "RS", "SC"}}};
    QTest::newRow("north") << "norte"
                           << Groups{{"Norte", {"AC", "AP", "AM", "PA", "RO", "RR", "TO"}}, {"Nordeste", {"RN"}}};
    QTest::newRow("nothing") << "xyz" << Groups{};
}

void TestOnboardingStateStep::searchFindsByNameCodeAndRegion()
{
    QFETCH(QString, search);
    QFETCH(Groups, groups);
    openPage(true);
    // The page is already open when the states arrive, so it has to pick them up from the
    // controller.
    auto load = kelvra::test::runTask(m_controller->loadStates());
    QVERIFY(load.finished());
    QCOMPARE(m_controller->states().size(), 27);
    m_page->searchBox()->setText(search);
    // Pending events run first, so that the layout has settled before tile sizes are read.
    QCoreApplication::processEvents();
    QCOMPARE(m_page->shownGroups(), groups);
    QCOMPARE(m_page->statusMessage(), groups.isEmpty() ? QStringLiteral("Nenhum estado com esse nome.") : QString());
    if (!groups.isEmpty()) {
        // Tiles share the row under their maximum width.
        StateTile *first = m_page->tileFor(groups.first().second.first());
        QVERIFY(first->width() <= 168 && first->width() > 100);
        QCOMPARE(first->height(), 66);
    }
}

void TestOnboardingStateStep::pickingAndClearing()
{
    openPage(true, 1024, 768);
    QVERIFY(kelvra::test::runTask(m_controller->loadStates()).finished());
    QCoreApplication::processEvents();
    // The skip button and the picked box take turns: one shows only while the other is hidden.
    QVERIFY(m_page->skipButton()->isVisible() && !m_page->pickedBox()->isVisible());
    StateTile *sp = m_page->tileFor(QStringLiteral("SP"));
    QVERIFY(sp->width() <= 168);
    StateTile *pa = m_page->tileFor(QStringLiteral("PA"));
    QTest::mouseClick(sp, Qt::LeftButton, {}, sp->rect().center());
    QCOMPARE(m_controller->data().stateCode, std::optional<QString>(QStringLiteral("SP")));
    QCOMPARE(m_controller->data().state, std::optional<QString>(QStringLiteral("São Paulo")));
    // Comparing pointers shows that the tile survived the pick. The sp and pa pointers used below
    // depend on that.
    QCOMPARE(m_page->tileFor(QStringLiteral("SP")), sp); // updated in place
    QVERIFY(sp->isSelected() && sp->mark()->isVisible() && !pa->mark()->isVisible());
    QVERIFY(QAccessible::queryAccessibleInterface(sp)->state().checked);
    QCOMPARE(m_page->pickedText(), QStringLiteral("Competindo por São Paulo (SP)"));
    QVERIFY(m_page->pickedBox()->isVisible() && !m_page->skipButton()->isVisible());

    QTest::mouseClick(pa, Qt::LeftButton, {}, pa->rect().center());
    QVERIFY(pa->isSelected() && !sp->isSelected());
    QCOMPARE(m_page->pickedText(), QStringLiteral("Competindo por Pará (PA)"));

    QTest::mouseClick(pa, Qt::LeftButton, {}, pa->rect().center()); // the picked tile again
    QCOMPARE(m_controller->data().stateCode, std::nullopt);
    QVERIFY(!pa->isSelected() && m_page->skipButton()->isVisible());

    QTest::mouseClick(sp, Qt::LeftButton, {}, sp->rect().center());
    m_page->clearButton()->click();
    QCOMPARE(m_controller->data().stateCode, std::nullopt);
    QCOMPARE(m_page->clearButton()->toolTip(), QStringLiteral("Tirar estado"));

    // Skipping is checked from a known page: from step 1 it has to lead to page 2.
    m_controller->goToStep(1);
    m_page->skipButton()->click();
    QCOMPARE(m_controller->currentPage(), 2);
}

// With skippable false and nothing picked, neither the skip button nor the picked box shows. The
// state is then set on the controller, not by a tap, so the page must follow changes it did not
// start.
void TestOnboardingStateStep::profileUpdateOffersNoSkip()
{
    openPage(false);
    QVERIFY(!m_page->skipButton()->isVisible() && !m_page->pickedBox()->isVisible());
    m_controller->setState(QStringLiteral("Bahia"), QStringLiteral("BA"));
    QVERIFY(m_page->pickedBox()->isVisible());
}

void TestOnboardingStateStep::failedLoadOffersARetry()
{
    // A single failure is queued, so the first load gets the 503 and the retry goes through.
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", "/rest/v1/states"}, {"count", 1}, {"status", 503}}, "POST"), 204);
    openPage(true);
    // The load is started without being awaited, because the loading message and busy mark exist
    // only until the reply arrives.
    fireAndForget(m_controller->loadStates(), "test states");
    QCOMPARE(m_page->statusMessage(), QStringLiteral("Carregando estados..."));
    QVERIFY(m_page->status()->isBusy());
    kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-state-loading-390"));
    QTRY_COMPARE(m_page->statusMessage(), QStringLiteral("Erro ao carregar estados. Tente novamente."));
    QVERIFY(m_page->shownGroups().isEmpty());
    QVERIFY(m_page->skipButton()->isVisible()); // the page never blocks the way on
    kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-state-error-390"));

    auto *retry = m_page->status()->findChild<QPushButton *>();
    QVERIFY(retry);
    retry->click();
    // Five groups means all the regions came back, so the retry really loaded the states and did
    // not merely clear the error.
    QTRY_COMPARE(m_page->shownGroups().size(), 5);
    QCOMPARE(m_page->statusMessage(), QString());
}

void TestOnboardingStateStep::pictures()
{
    // The states are loaded before any page exists, so each page built below has to show what the
    // controller already holds.
    QVERIFY(kelvra::test::runTask(m_controller->loadStates()).finished());
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        // One controller serves all three sizes, so without this the MG picked in one round would
        // show in the next "empty" picture.
        m_controller->clearState();
        openPage(true, size.width(), size.height());
        // Running animations jump to their end, which keeps a picture from catching a
        // half-finished frame.
        ui::AnimationDriver::instance().finishAll();
        kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-state-%1-empty").arg(size.width()));
        m_controller->setState(QStringLiteral("Minas Gerais"), QStringLiteral("MG"));
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-state-%1-answered").arg(size.width()));
        QVERIFY(m_page->tileFor(QStringLiteral("MG"))->isSelected());
    }
}

KELVRA_TEST_CLASS(TestOnboardingStateStep)

#include "tst_onboarding_state_step.moc"
