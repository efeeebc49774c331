// The olympiads page: how an olympiad is labelled and drawn, the counter, and the page
// over the local backend's study list (chips, search, area filter, the cap warning, the
// error state and its retry).

#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/steps/olympiad_card.h"
#include "features/user/onboarding/steps/olympiad_ui.h"
#include "features/user/onboarding/steps/olympics_step.h"
#include "features/user/onboarding/steps/olympiad_counter_pill.h"
#include "core/widgets/onboarding_search_box.h"
#include "features/user/onboarding/widgets/step_status.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/tokens.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// Gives the free functions an olympiad with just enough filled in. The slug doubles as id and
// name, and the short name is the slug in capitals. The area stays optional, so a row can tell "no
// area at all" from an area that is merely odd text.
Olympiad olympiadOf(const QString &slug, const std::optional<QString> &area)
{
    Olympiad o;
    o.id = slug;
    o.slug = slug;
    o.name = slug;
    o.shortName = slug.toUpper();
    o.area = area;
    return o;
}

} // namespace

// Two kinds of test share this class. Those whose names begin with area, chip or counter call free
// functions on values made here and need no session. The others run a real page against the local
// backend: init() starts the session, font set, switcher and controller, and the test then calls
// openPage() itself, after planting any failure it wants the load to meet.
class TestOnboardingOlympicsStep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void areaKeysLabelsAndIcons_data();
    void areaKeysLabelsAndIcons();
    void chipLabelsSortByCharacterCode();
    void counterTexts_data();
    void counterTexts();
    void init();
    void cleanup();
    void searchAndAreaFilter();
    void capWarnsOnceAndUnmarkingFrees();
    void failedLoadOffersARetry();

private:
    // Needs init() to have built m_controller. The default size is the phone one; pass a larger
    // one for the desktop layout.
    void openPage(int width = 390, int height = 844);

    LocalSession m_session;
    // Each object is built with a raw pointer to the one above it: the controller gets the
    // switcher, the page gets the controller. Members are destroyed in reverse order, so keep this
    // sequence if one is added.
    std::unique_ptr<ui::PageSwitcher> m_switcher;
    std::unique_ptr<OnboardingController> m_controller;
    std::unique_ptr<OlympicsStep> m_page;
};

void TestOnboardingOlympicsStep::areaKeysLabelsAndIcons_data()
{
    QTest::addColumn<QString>("slug");
    QTest::addColumn<QString>("area"); // "-" for none
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    // Held as a plain uint, so the test casts the result of olympiadIcon() before comparing.
    QTest::addColumn<uint>("icon");
    // The slug decides the icon alone. Key and label still come from the area, while the icon is
    // the one the "Robótica" row below gets.
    QTest::newRow("slug wins over area") << "OBI" << "Matemática" << "matematica" << "Matemática" << 0xE093u;
    // Without an area the key is empty and the label falls back to "Geral", yet this slug has an
    // icon of its own: compare the last row, where an unknown slug without an area gets 0xE373.
    QTest::newRow("mandacaru") << "mandacaru" << "-" << "" << "Geral" << 0xE1BCu;
    // Key and label part ways here. Both lose the outer spaces, but the key is also lower-cased
    // and stripped of the circumflex, while the label keeps its spelling.
    QTest::newRow("folded accents") << "x1" << "  Ciências Humanas " << "ciencias humanas" << "Ciências Humanas" << 0xE23Au;
    QTest::newRow("lower-case first letter") << "x2" << "química" << "quimica" << "Química" << 0xE0D5u;
    // Folding covers some accents and not others: the í of "Línguas" becomes i, and Ü is
    // lower-cased but keeps its dots.
    QTest::newRow("other accents stay") << "x3" << "Línguas Ü" << "linguas ü" << "Línguas Ü" << 0xE0FEu;
    // The key is still made from the area, but the label is replaced by "Geral" and the icon is
    // that of an olympiad with no area.
    QTest::newRow("olimpíada is general") << "x4" << "Olimpíada" << "olimpiada" << "Geral" << 0xE373u;
    QTest::newRow("robotics") << "x5" << "Robótica" << "robotica" << "Robótica" << 0xE093u;
    QTest::newRow("economy") << "x6" << "Educação Financeira" << "educacao financeira" << "Educação Financeira" << 0xE191u;
    QTest::newRow("no area, no slug") << "x7" << "-" << "" << "Geral" << 0xE373u;
}

void TestOnboardingOlympicsStep::areaKeysLabelsAndIcons()
{
    QFETCH(QString, slug);
    QFETCH(QString, area);
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(uint, icon);
    // "-" becomes nullopt here, since a QString column cannot hold a missing value.
    const Olympiad o = olympiadOf(slug, area == QLatin1String("-") ? std::nullopt : std::optional<QString>(area));
    QCOMPARE(olympiadAreaKey(o), key);
    QCOMPARE(olympiadAreaLabel(o), label);
    QCOMPARE(uint(olympiadIcon(o)), icon);
}

void TestOnboardingOlympicsStep::chipLabelsSortByCharacterCode()
{
    // Six olympiads give five labels. "Física" and " física " merge once trimmed and capitalised,
    // "Fisica" stays apart because labels keep their accents, and the missing area adds "Geral".
    const QList<Olympiad> list{olympiadOf("a", QStringLiteral("Física")), olympiadOf("b", QStringLiteral("Fisica")),
                               olympiadOf("c", QStringLiteral(" física ")), olympiadOf("d", QStringLiteral("Ética")),
                               olympiadOf("e", QStringLiteral("Zoologia")), olympiadOf("f", std::nullopt)};
    // The order is by code unit, not by Portuguese rules: i (U+0069) sorts before í (U+00ED), so
    // "Fisica" leads "Física", and É (U+00C9) lands after Z (U+005A).
    QCOMPARE(olympiadAreaLabels(list), (QStringList{"Fisica", "Física", "Geral", "Zoologia", "Ética"}));
    QCOMPARE(olympiadIcon(list[0]), olympiadIcon(list[1])); // the key ignores accents
}

// The rows sit on the edges where the text or tone changes: singular at 1, a plain count up to 14,
// the count against the limit from 15, and a separate colour at 0 and at 20.
void TestOnboardingOlympicsStep::counterTexts_data()
{
    QTest::addColumn<int>("marked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::newRow("none") << 0 << "0 marcadas" << QColor(0xFF808080);
    QTest::newRow("one") << 1 << "1 marcada" << QColor(0xFFECC855);
    QTest::newRow("fourteen") << 14 << "14 marcadas" << QColor(0xFFECC855);
    QTest::newRow("fifteen") << 15 << "15 de 20" << QColor(0xFFECC855);
    QTest::newRow("full") << 20 << "20 de 20" << QColor(0xFFFFA726);
}

void TestOnboardingOlympicsStep::counterTexts()
{
    QFETCH(int, marked);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QCOMPARE(olympiadCounterText(marked), text);
    QCOMPARE(olympiadCounterColor(marked), color);
}

// Runs before every test function and every data row, so the tests on free functions return early
// and start no backend.
void TestOnboardingOlympicsStep::init()
{
    const QString name = QString::fromLatin1(QTest::currentTestFunction());
    // The choice goes by the test's name. A new page test must not begin with one of these
    // prefixes, or it would run with a null controller.
    if (name.startsWith(QLatin1String("area")) || name.startsWith(QLatin1String("chip")) || name.startsWith(QLatin1String("counter")))
        return;
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
    m_switcher = std::make_unique<ui::PageSwitcher>();
    m_controller = std::make_unique<OnboardingController>(m_switcher.get(), QStringLiteral("owner-olympics"));
}

// Takes things down from the user to the used: the page holds the controller, the controller was
// given the switcher, and the session they talk to stops last. It also runs after the tests that
// skipped the setup, where the pointers are empty and reset() does nothing.
void TestOnboardingOlympicsStep::cleanup()
{
    m_page.reset();
    m_controller.reset();
    m_switcher.reset();
    m_session.stop();
}

// The page has no parent here, so it is given its own window colour and told to fill it; the
// snapshots then show it on the page background.
void TestOnboardingOlympicsStep::openPage(int width, int height)
{
    m_page = std::make_unique<OlympicsStep>(m_controller.get());
    QPalette pal = m_page->palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    m_page->setPalette(pal);
    m_page->setAutoFillBackground(true);
    m_page->resize(width, height);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestOnboardingOlympicsStep::searchAndAreaFilter()
{
    openPage(1024, 768);
    QCOMPARE(m_page->statusMessage(), QStringLiteral("Carregando competições..."));
    // The load answers through the event loop, so wait for the controller first. The events
    // processed after it let queued updates reach the page, and finishAll() puts animations at
    // their end before the picture is taken.
    QTRY_VERIFY(!m_controller->isLoadingOlympics());
    QCoreApplication::processEvents();
    ui::AnimationDriver::instance().finishAll();
    kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-olympics-1024-empty"));
    const QList<Olympiad> &all = m_controller->olympiads();
    QVERIFY(all.size() >= 3);
    QCOMPARE(m_page->shownCards().size(), all.size());
    QCOMPARE(m_page->counter()->text(), QStringLiteral("0 marcadas"));
    const QStringList areas = olympiadAreaLabels(all);
    // The search further down needs an olympiad outside the first area. With a single area find_if
    // would return the end, which must not be dereferenced.
    QVERIFY(areas.size() >= 2);
    QCOMPARE(m_page->chipLabels(), QStringList{QStringLiteral("Todas")} + areas);
    QCOMPARE(m_page->markedChip(), QStringLiteral("Todas"));
    QVERIFY(m_page->card(all.first().id)->width() <= 260);

    // The spaces and the capital check that the text is trimmed and lower-cased: this has to find
    // the same cards as "ob".
    m_page->searchBox()->setText(QStringLiteral("  oB "));
    for (OlympiadCard *card : m_page->shownCards()) {
        const Olympiad &o = card->olympiad();
        QVERIFY((o.name + o.shortName + o.area.value_or(QString())).toLower().contains(QLatin1String("ob")));
    }
    // The loop above shows that no card is there wrongly; this count shows that none is missing.
    // Both are needed, as an empty list would pass the loop.
    int expected = 0;
    for (const Olympiad &o : all)
        expected += olympiadPasses(o, QStringLiteral("ob"), QString()) ? 1 : 0;
    QCOMPARE(m_page->shownCards().size(), expected);

    // An area, then a search matching only another area.
    m_page->searchBox()->clear();
    const QString area = areas.first();
    QTest::mouseClick(m_page->chip(area), Qt::LeftButton);
    QCOMPARE(m_page->markedChip(), area);
    const QList<OlympiadCard *> inArea = m_page->shownCards();
    QVERIFY(!inArea.isEmpty());
    for (OlympiadCard *card : inArea)
        QCOMPARE(olympiadAreaLabel(card->olympiad()), area);
    const auto other = std::find_if(all.begin(), all.end(), [&](const Olympiad &o) { return olympiadAreaLabel(o) != area; });
    m_page->searchBox()->setText(other->name);
    // The expectation follows the filter's own predicate: the olympiad's card must be absent if
    // olympiadPasses() refuses it under the chosen area.
    if (!olympiadPasses(*other, other->name.toLower().trimmed(), area)) {
        QVERIFY(m_page->shownCards().isEmpty() || !m_page->shownCards().contains(m_page->card(other->id)));
    }
    m_page->searchBox()->setText(QStringLiteral("zzzz-nada"));
    QCOMPARE(m_page->statusMessage(), QStringLiteral("Nenhuma competição com esse nome."));
    m_page->searchBox()->clear();
    // Emptying the search leaves the area chosen. The comparison is of pointers, so the same card
    // widgets must come back in the same order.
    QCOMPARE(m_page->shownCards(), inArea);
    QCOMPARE(m_page->statusMessage(), QString());

    QTest::mouseClick(m_page->chip(area), Qt::LeftButton); // the chosen chip again clears it
    QCOMPARE(m_page->markedChip(), QStringLiteral("Todas"));
    QCOMPARE(m_page->shownCards().size(), all.size());
}

void TestOnboardingOlympicsStep::capWarnsOnceAndUnmarkingFrees()
{
    openPage(390, 844);
    QTRY_VERIFY(!m_controller->isLoadingOlympics());
    QCoreApplication::processEvents();
    const QList<Olympiad> &all = m_controller->olympiads();
    QVERIFY(all.size() >= 2);
    // One id from the list and nineteen that are not in it, elsewhere-1 to elsewhere-19, make 20.
    // The counter therefore has to count the chosen ids, not the marked cards on the page.
    QStringList twenty{all[0].id};
    for (int i = 1; i < 20; ++i)
        twenty << QStringLiteral("elsewhere-%1").arg(i);
    m_controller->setSelectedOlympics(twenty);
    QCOMPARE(m_page->counter()->text(), QStringLiteral("20 de 20"));
    OlympiadCard *marked = m_page->card(all[0].id);
    OlympiadCard *unmarked = m_page->card(all[1].id);
    QVERIFY(marked->isSelected() && QAccessible::queryAccessibleInterface(marked)->state().checked);

    // At the limit a click on another card changes nothing in the data or on the card; the one
    // trace it leaves is the warning.
    QTest::mouseClick(unmarked, Qt::LeftButton);
    QCOMPARE(m_controller->data().selectedOlympics.size(), 20);
    QVERIFY(!unmarked->isSelected());
    QCOMPARE(m_page->capWarnings(), 1);
    ui::AnimationDriver::instance().finishAll();
    kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-olympics-390-answered"));

    QTest::mouseClick(marked, Qt::LeftButton);
    QCOMPARE(m_controller->data().selectedOlympics.size(), 19);
    QCOMPARE(m_page->counter()->text(), QStringLiteral("19 de 20"));
    // The tone leaves orange for gold over 200 ms.
    QCOMPARE(m_page->counter()->targetTone(), QColor(0xFFECC855));
    // Read straight after the click: the target has changed at once while the shown tone is still
    // on its way. finishAll() then takes it to the end without waiting.
    QVERIFY(m_page->counter()->shownTone() != QColor(0xFFECC855));
    ui::AnimationDriver::instance().finishAll();
    QCOMPARE(m_page->counter()->shownTone(), QColor(0xFFECC855));
    QCOMPARE(m_page->capWarnings(), 1);
}

void TestOnboardingOlympicsStep::failedLoadOffersARetry()
{
    // Planted before the page opens, so that its load runs into the 503 answers.
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", "/rest/v1/olympiads"}, {"count", 3}, {"status", 503}}, "POST"),
             204);
    openPage(390, 844);
    QTRY_COMPARE(m_page->statusMessage(), QStringLiteral("Erro ao carregar olimpíadas. Tente novamente."));
    QVERIFY(m_page->shownCards().isEmpty());
    kelvra::test::saveSnapshot(m_page.get(), QStringLiteral("onboarding-olympics-390-error"));
    // Clears whatever is left of the planted failures; otherwise the retry could meet one and fail
    // as well.
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json::object(), "DELETE"), 204);
    // Looked up by type, so the status area must keep its retry button as the first QPushButton
    // found in it.
    auto *retry = m_page->status()->findChild<QPushButton *>();
    QVERIFY(retry);
    retry->click();
    QTRY_VERIFY(!m_page->shownCards().isEmpty());
    QCOMPARE(m_page->statusMessage(), QString());
}

// The class is declared in a .cpp file, so the moc output has to be included after it, where the
// full declaration is known.
KELVRA_TEST_CLASS(TestOnboardingOlympicsStep)

#include "tst_onboarding_olympics_step.moc"
