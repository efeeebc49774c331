// The question bank page opened through the real router, as a link would, over its real
// controllers and the local backend's seeded bank: the question a link names scrolled to
// once (or not, when it is not loaded), the address rewritten as the student searches and
// switches tabs (never in attach mode, never under a dialog), attach picks across both
// tabs up to the limit and handed back in order, the next page and the search bar driven
// by scroll offsets, the first-use tour at both widths, the tabs the settings show, and
// the page closed with both tabs' cards alive in each of the six layouts.

#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "core/services/app_tour_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_notifier.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_feature_button.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "core/services/pdf/widgets/pdf_count_dialog.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/screens/questions_app_bar.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include "features/screens/questions/screens/tabs/bank_tab_bar.h"
#include "features/screens/questions/screens/tabs/enem_tab.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/questions/screens/tabs/olimpiadas_tab.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/services/questions/questions_settings_service.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "features/screens/questions/widgets/desktop/attach_bottom_bar.h"
#include "features/screens/questions/widgets/desktop/attach_confirm_button.h"
#include "features/screens/questions/widgets/filter/filter_content.h"
#include "widgets/bank_panel_support.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/fonts.h"
#include "platform/ui/guided_tour.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/virtual_list.h"
#include "platform/ui/motion.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "features/screens/questions/screens/tabs/enem_tab.h"
#include "features/screens/questions/widgets/desktop/bank_workspace.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include <QScreen>
#include <QScopeGuard>
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using test::LocalSession;

Q_DECLARE_METATYPE(BankTab)

namespace {

const QString kTourKey = QString::fromLatin1(AppTourService::kQuestionsIcons);

// Pictures are taken with the animations run to their end.
QSize sizeOf(const QString &name)
{
    const QStringList wh = name.split(QLatin1Char('x'));
    return {wh.value(0).toInt(), wh.value(1).toInt()};
}

} // namespace

class TestQuestionsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        ui::Motion::setReduced(true);
    }
    void cleanupTestCase() { ui::Motion::setReduced(false); }
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QTRY_VERIFY(authGuardProvider().isInitialized());
        QVERIFY(!m_session.signUp(LocalSession::email("caio")).isEmpty());
        QTRY_VERIFY(authGuardProvider().isLoggedIn());
        QVERIFY(m_session.setProfileColumns(Json{{"onboarding_completed", true}, {"name", "Caio"}, {"username", "caio"},
                                                 {"birth_month", 1}, {"birth_year", 2000}}));
        auto refreshed = test::runTask(authGuardProvider().refresh());
        QVERIFY(refreshed.finished() && !refreshed.failed());
        // Most cases are not about the tour: it is seen unless a case says otherwise; and
        // they read the lists, so phones show lists rather than one question at a time.
        AppTourService::markFeatureTourSeen(kTourKey);
        QuestionsDisplaySettings lists;
        lists.mobileViewMode = QuestionsViewMode::list;
        QVERIFY(QuestionsSettingsService().save(lists));
        Router::setLocationFollowsPushes(true);
        m_locations.clear();
        m_locationWatch = connect(&appRouter(), &Router::locationChanged, this,
                                  [this](const QString &l) { m_locations << l; });
    }
    void cleanup()
    {
        disconnect(m_locationWatch);
        Router::setLocationFollowsPushes(false);
        AppMessage::dismissAll();
        m_nav.reset();
        m_session.stop();
        AgeNotifier::instance().reset();
    }

    void linkedQuestion_data();
    void linkedQuestion();
    void addressFollowsTheBank_data();
    void addressFollowsTheBank();
    void attachPicksAcrossTabs_data();
    void attachPicksAcrossTabs();
    void scrollOffsets_data();
    void scrollOffsets();
    void firstUseTour_data();
    void firstUseTour();
    void visibleTabs_data();
    void visibleTabs();
    void barFilterChangesTheList();
    void closesAtEveryLayout_data();
    void closesAtEveryLayout();
    void pictures_data();
    void pictures();
    void pdfExportTakesTheOpenTab_data();
    void pdfExportTakesTheOpenTab();
    void tabSwitchShowsTheOtherTab_data();
    void tabSwitchShowsTheOtherTab();

private:
    QuestionsScreen *open(const QString &location, QSize size = {390, 844}, bool pushed = false)
    {
        m_nav = std::make_unique<Navigator>(&appRouter());
        m_nav->resize(size);
        m_nav->show();
        if (!QTest::qWaitForWindowExposed(m_nav.get()))
            return nullptr;
        if (pushed) {
            appRouter().go(QStringLiteral("/hoje"));
            m_push = test::startTask(appRouter().push(location));
        } else {
            appRouter().go(location);
        }
        QuestionsScreen *screen = nullptr;
        (void)kelvra::test::waitUntil([&] { return (screen = m_nav->findChild<QuestionsScreen *>()) && screen->isVisible(); },
                              5000);
        return screen;
    }
    static bool loaded(const QuestionsScreen *s)
    {
        return !s->olympController().isLoading() && !s->olympController().questions().isEmpty();
    }
    static bool enemLoaded(const QuestionsScreen *s)
    {
        return !s->enemController().isLoading() && !s->enemController().questions().isEmpty();
    }
    // Switches as a tap on the tab strip does.
    static void switchTo(QuestionsScreen *s, BankTab tab)
    {
        s->tabSelection()->animateTo(int(s->visibleTabs().indexOf(tab)));
        QTRY_COMPARE(s->currentTab(), tab);
    }

    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
    std::optional<test::TaskResult<QVariant>> m_push;
    QStringList m_locations;
    QMetaObject::Connection m_locationWatch;
};

void TestQuestionsScreen::pdfExportTakesTheOpenTab_data()
{
    QTest::addColumn<bool>("enem");
    QTest::newRow("olympiad tab") << false;
    QTest::newRow("ENEM tab") << true;
}

// "Gerar PDF" prints the questions of the tab it is pressed on, from that tab's controller.
void TestQuestionsScreen::pdfExportTakesTheOpenTab()
{
    QFETCH(bool, enem);
    // The export reads its fonts and brand from the data folder the build lays out.
    AppPaths::setDataFolder(test::buildPath(u"bin/data"));
    CapturingPdfPrintFacility facility;
    system::ScopedSeam<PdfPrintFacility> seam(facility);
    QuestionsScreen *s = open(QStringLiteral("/questions"), {1440, 900});
    QVERIFY(s);
    QTRY_VERIFY(loaded(s));
    if (enem) {
        switchTo(s, BankTab::enem);
        QTRY_VERIFY(enemLoaded(s));
    }
    DesktopFeatureButton *button = nullptr;
    for (DesktopFeatureButton *b : m_nav->findChildren<DesktopFeatureButton *>())
        if (b->action().label == QStringLiteral("Gerar PDF") && b->isVisible())
            button = b;
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    PdfCountDialog *dialog = nullptr;
    QVERIFY(kelvra::test::waitUntil([&] { return (dialog = m_nav->findChild<PdfCountDialog *>()) && dialog->isVisible(); }, 5000));
    const int loadedCount = enem ? int(s->enemController().questions().size()) : int(s->olympController().questions().size());
    QCOMPARE(dialog->options().last().count, loadedCount);
    dialog->pick(0);
    dialog->confirm();
    QTRY_COMPARE_WITH_TIMEOUT(facility.handed.size(), 1, 8000);
    // The document is named after the tab's export.
    const QString name = facility.handed.first().documentName;
    QVERIFY2(name.startsWith(QStringLiteral("kelvra_Banco_de_Quest")), qPrintable(name));
    QCOMPARE(name.contains(QStringLiteral("ENEM")), enem);
}

void TestQuestionsScreen::linkedQuestion_data()
{
    QTest::addColumn<int>("position"); // in the first page; -1: a question the bank does not have
    QTest::newRow("a question far down the first page is scrolled to") << 8;
    QTest::newRow("a question not loaded: no scroll") << -1;
}

void TestQuestionsScreen::linkedQuestion()
{
    QFETCH(int, position);
    // The first page as the bank lists it, to name a question of it in the link.
    QuestionsScreen *probe = open(QStringLiteral("/questions"));
    QVERIFY(probe);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(probe), 10000);
    QVERIFY(probe->olympController().questions().size() > 8);
    const QString id = position >= 0 ? probe->olympController().questions().at(position).id
                                     : QStringLiteral("00000000-0000-4000-8000-000000000000");
    m_nav.reset();
    appRouter().go(QStringLiteral("/hoje"));

    QuestionsScreen *s = open(QStringLiteral("/questions?id=") + id);
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    // Tried once after the first non-empty load, found or not.
    QTRY_VERIFY(!s->hasPendingFocusScroll());
    ui::ListScrollHandle *scroll = s->scrollHandle(BankTab::olimpiadas);
    QTRY_VERIFY(scroll->attached());
    if (position < 0) {
        QCOMPARE(s->olympController().focusedQuestionIndex(), -1);
        QCOMPARE(scroll->offset(), 0.0);
        return;
    }
    QCOMPARE(s->olympController().focusedQuestionIndex(), position);
    QuestionCardKey *key = s->keyFor(id);
    QTRY_VERIFY_WITH_TIMEOUT(scroll->offset() > 0, 3000);
    // The card ends up in view, a tenth of the way down.
    QTRY_VERIFY(key->card);
    QWidget *viewport = s->olympTab();
    QTRY_VERIFY_WITH_TIMEOUT(key->card && viewport->rect().intersects(QRect(key->card->mapTo(viewport, QPoint(0, 0)), key->card->size())), 3000);
}

void TestQuestionsScreen::addressFollowsTheBank_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("action"); // olympiad search, enem search, enem tab, dialog
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("locations"); // the router's location log after the first load

    QTest::newRow("an olympiad search is written")
        << "/questions" << "olympiad search" << "soma" << QStringList{"/questions?search=soma"};
    QTest::newRow("an ENEM search is written, then cleared")
        << "/enem" << "enem search" << "fogo" << QStringList{"/enem?search=fogo", "/enem"};
    QTest::newRow("switching to ENEM writes its location")
        << "/questions?search=soma" << "enem tab" << "" << QStringList{"/enem"};
    QTest::newRow("attach mode never rewrites")
        << "/questions?attach=1&limit=2" << "olympiad search" << "soma" << QStringList{};
    QTest::newRow("nothing under a dialog; the first change after it is written")
        << "/questions" << "dialog" << "soma" << QStringList{"/questions?search=soma"};
}

void TestQuestionsScreen::addressFollowsTheBank()
{
    QFETCH(QString, link);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QStringList, locations);

    QuestionsScreen *s = open(link);
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    // The first rewrite (the link in its written-back form) has happened or was not needed.
    QTRY_COMPARE(appRouter().location(), link);
    m_locations.clear();

    if (action == QLatin1String("olympiad search")) {
        s->olympController().onSearchChanged(text);
        QTRY_COMPARE_WITH_TIMEOUT(s->olympController().params().search.value_or(QString()), text, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    } else if (action == QLatin1String("enem search")) {
        s->enemController().onSearchChanged(text);
        QTRY_COMPARE_WITH_TIMEOUT(s->enemController().search(), text, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!s->enemController().isLoading(), 10000);
        // A searched location shows the list, whatever the view mode setting.
        QTRY_COMPARE(s->effectiveViewMode(), QuestionsViewMode::list);
        s->enemController().onSearchChanged(QString());
        QTRY_COMPARE_WITH_TIMEOUT(s->enemController().search(), QString(), 3000);
        QTRY_COMPARE(s->effectiveViewMode(), s->display().settings().mobileViewMode);
    } else if (action == QLatin1String("enem tab")) {
        switchTo(s, BankTab::enem);
    } else {
        auto *content = new QPushButton(QStringLiteral("um diálogo"));
        ui::DialogRoute *dialog = ui::DialogRoute::show(s, content);
        QVERIFY(dialog);
        s->olympController().onSearchChanged(text);
        QTRY_COMPARE_WITH_TIMEOUT(s->olympController().params().search.value_or(QString()), text, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
        QCOMPARE(m_locations, QStringList{});
        QCOMPARE(appRouter().location(), link);
        dialog->close({}, ui::Animated::No);
        QTRY_VERIFY(!dialog->isVisible());
        // The first controller change after it closes: a page of more questions.
        fireAndForget(s->olympController().refresh(), "test refresh");
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    }
    QTRY_COMPARE(m_locations, locations);
    if (action == QLatin1String("attach mode never rewrites") || locations.isEmpty())
        QCOMPARE(appRouter().location(), link);
    // The page stays the same page through every rewrite.
    QCOMPARE(m_nav->findChildren<QuestionsScreen *>().size(), 1);
    QCOMPARE(s->params(), QuestionsRouteParams::fromUri(QUrl(appRouter().location())));
}

void TestQuestionsScreen::attachPicksAcrossTabs_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("confirm"); // else back
    QTest::newRow("phone: the attach bar confirms") << 390 << true;
    QTest::newRow("between 700 and 1023: the attach bar still confirms") << 800 << true;
    QTest::newRow("desktop: the feature bar's action confirms") << 1440 << true;
    QTest::newRow("back gives nothing") << 390 << false;
}

void TestQuestionsScreen::attachPicksAcrossTabs()
{
    QFETCH(int, width);
    QFETCH(bool, confirm);
    QuestionsScreen *s = open(QStringLiteral("/questions?attach=1&limit=2"), {width, 844}, true);
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    const QList<QuestionModel> olympiad = s->olympController().questions();
    switchTo(s, BankTab::enem);
    QTRY_VERIFY_WITH_TIMEOUT(enemLoaded(s), 10000);
    const QList<EnemQuestionModel> enem = s->enemController().questions();
    const AiQuestionAttachment a = attachmentFromEnemQuestion(enem.at(0));
    const AiQuestionAttachment b = attachmentFromQuestion(olympiad.at(0));
    const AiQuestionAttachment c = attachmentFromQuestion(olympiad.at(1));

    s->toggleAttach(a);
    s->toggleAttach(b);
    s->toggleAttach(c); // beyond the limit: ignored
    QCOMPARE(s->selectedAttachments(), (QList<AiQuestionAttachment>{a, b}));
    s->toggleAttach(a); // removing one makes room
    s->toggleAttach(c);
    QCOMPARE(s->selectedAttachments(), (QList<AiQuestionAttachment>{b, c}));
    QTRY_COMPARE(s->appBar()->bar()->accessibleName(), QStringLiteral("Anexar 2 de 2"));
    // One confirming control at every width.
    const bool featureBar = width >= QuestionsScreen::kFeatureBarWidth;
    QTRY_COMPARE(s->appBar()->bar()->isFeatureBar(), featureBar);
    QCOMPARE(s->attachBar()->isVisible(), !featureBar);

    if (!confirm) {
        QVERIFY(appRouter().maybePop());
        QTRY_VERIFY(m_push->finished());
        QVERIFY(m_push->value().isNull());
        return;
    }
    if (featureBar) {
        const QList<QWidget *> buttons = s->appBar()->bar()->desktopActionButtons();
        QVERIFY(!buttons.isEmpty());
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
    } else {
        QWidget *button = s->attachBar()->confirmButton();
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    QTRY_VERIFY(m_push->finished());
    QCOMPARE(m_push->value().value<QList<AiQuestionAttachment>>(), (QList<AiQuestionAttachment>{b, c}));
}

void TestQuestionsScreen::scrollOffsets_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("searchOpen");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<int>>("hidden"); // after each offset: 1 hidden, 0 shown

    QTest::newRow("down 12 hides, up 12 shows") << 390 << true << QList<int>{40, 52, 40} << QList<int>{1, 1, 0};
    QTest::newRow("under 12 per notification never changes it")
        << 390 << true << QList<int>{11, 22, 33, 44, 55, 44, 33} << QList<int>{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("the top shows it again") << 390 << true << QList<int>{60, 58, 0} << QList<int>{1, 1, 0};
    QTest::newRow("a closed bar on a phone is left alone") << 390 << false << QList<int>{60, 120} << QList<int>{0, 0};
    QTest::newRow("large windows always have the bar") << 1024 << false << QList<int>{60, 30} << QList<int>{1, 0};
}

void TestQuestionsScreen::scrollOffsets()
{
    QFETCH(int, width);
    QFETCH(bool, searchOpen);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, hidden);

    QuestionsScreen *s = open(QStringLiteral("/questions"), {width, 844});
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    if (searchOpen)
        s->toggleSearch(BankTab::olimpiadas);
    ui::ListScrollHandle *scroll = s->scrollHandle(BankTab::olimpiadas);
    QTRY_VERIFY(scroll->attached());
    QTRY_VERIFY(scroll->maxExtent() > 200);
    for (int i = 0; i < offsets.size(); ++i) {
        scroll->jumpTo(offsets.at(i));
        QCOMPARE(int(scroll->offset()), offsets.at(i));
        QVERIFY2(s->isSearchHidden(BankTab::olimpiadas) == bool(hidden.at(i)), qPrintable(QString::number(i)));
    }
    // Nothing asked for the next page before 80 % of the extent; from there, the next page.
    QVERIFY(!s->olympController().isLoadingMore());
    const qsizetype before = s->olympController().questions().size();
    // Rows measured on the way correct the estimated extent, so the jump is repeated
    // until it lands at 80 % of the extent as it then stands.
    for (int i = 0; i < 8 && scroll->offset() < 0.8 * scroll->maxExtent(); ++i) {
        QVERIFY(!s->olympController().isLoadingMore());
        scroll->jumpTo(0.8 * scroll->maxExtent());
    }
    QTRY_VERIFY_WITH_TIMEOUT(s->olympController().questions().size() > before, 10000);
}

void TestQuestionsScreen::firstUseTour_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("ending"); // done, dismiss, widen, none
    QTest::addColumn<bool>("seen");

    QTest::newRow("phone: filter, then menu, then seen") << 390 << "/questions" << "done" << true;
    QTest::newRow("phone: dismissed is seen too") << 390 << "/questions" << "dismiss" << true;
    // Past the phone's width the icons it points at are gone.
    QTest::newRow("phone widened to a large window: ended, seen") << 390 << "/questions" << "widen" << true;
    QTest::newRow("large window: never shown, but seen") << 1024 << "/questions" << "none" << true;
    QTest::newRow("attach mode: neither") << 390 << "/questions?attach=1&limit=1" << "none" << false;
}

void TestQuestionsScreen::firstUseTour()
{
    QFETCH(int, width);
    QFETCH(QString, link);
    QFETCH(QString, ending);
    QFETCH(bool, seen);
    AppStorage::settings().remove(kTourKey);
    QVERIFY(AppTourService::shouldShowFeatureTour(kTourKey));

    QuestionsScreen *s = open(link, {width, 844});
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    if (ending == QLatin1String("none")) {
        // The check runs right after the page first shows; by the first load it is over.
        QVERIFY(!s->tour());
        QCOMPARE(!AppTourService::shouldShowFeatureTour(kTourKey), seen);
        return;
    }
    QTRY_VERIFY(s->tour());
    QPointer<ui::GuidedTour> tour = s->tour();
    QWidget *filter = s->appBar()->filterButton();
    QVERIFY(filter);
    // The highlight glides to its target and the bar may still settle: both are awaited.
    const auto boxOf = [&](QWidget *w) {
        return QRectF(QRect(tour->mapFrom(m_nav.get(), w->mapTo(m_nav.get(), QPoint(0, 0))), w->size()));
    };
    QTRY_VERIFY(tour->highlight().contains(boxOf(filter)));
    if (ending == QLatin1String("dismiss")) {
        QTest::keyClick(tour.data(), Qt::Key_Escape);
    } else if (ending == QLatin1String("widen")) {
        m_nav->resize(1024, 844);
    } else {
        QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
        QWidget *menu = s->appBar()->menuButton();
        QTRY_VERIFY(tour->highlight().contains(boxOf(menu)));
        QCOMPARE(AppTourService::shouldShowFeatureTour(kTourKey), true);
        QTest::mouseClick(tour->doneButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(!tour);
    QCOMPARE(!AppTourService::shouldShowFeatureTour(kTourKey), seen);
    // Once: the next visit does not show it again.
    m_nav.reset();
    QuestionsScreen *again = open(link, {width, 844});
    QTRY_VERIFY_WITH_TIMEOUT(loaded(again), 10000);
    QVERIFY(!again->tour());
}

void TestQuestionsScreen::visibleTabs_data()
{
    QTest::addColumn<bool>("showOlympiads");
    QTest::addColumn<bool>("showEnem");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QList<BankTab>>("tabs");
    QTest::addColumn<BankTab>("onScreen");

    using L = QList<BankTab>;
    QTest::newRow("both") << true << true << "/questions" << L{BankTab::olimpiadas, BankTab::enem} << BankTab::olimpiadas;
    QTest::newRow("ENEM link opens ENEM") << true << true << "/enem" << L{BankTab::olimpiadas, BankTab::enem}
                                          << BankTab::enem;
    QTest::newRow("ENEM only") << false << true << "/questions" << L{BankTab::enem} << BankTab::enem;
    QTest::newRow("olympiads only, even for an ENEM link") << true << false << "/enem" << L{BankTab::olimpiadas}
                                                            << BankTab::olimpiadas;
    QTest::newRow("both hidden in storage: both shown") << false << false << "/questions"
                                                        << L{BankTab::olimpiadas, BankTab::enem} << BankTab::olimpiadas;
}

// The narrow bar's filter opens the olympiad filter; what it applies reaches the list, the
// address and the badge of the next bar; a dismissed editor changes nothing.
void TestQuestionsScreen::barFilterChangesTheList()
{
    QuestionsScreen *s = open(QStringLiteral("/questions"));
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    QVERIFY(s->appBar()->filterButton());
    QCOMPARE(s->appBar()->filterButton()->icon().count, 0);
    QWidget *window = s->window();
    for (const bool apply : {false, true}) {
        QTest::mouseClick(s->appBar()->filterButton(), Qt::LeftButton);
        FilterContent *content = nullptr;
        QTRY_VERIFY((content = window->findChild<FilterContent *>()));
        ui::AnimationDriver::instance().finishAll();
        QVERIFY(test::tapNamed(content, QStringLiteral("Não respondidas")));
        if (apply)
            QTest::mouseClick(content->applyButton(), Qt::LeftButton);
        else
            QTest::keyClick(ui::ModalRoute::of(content), Qt::Key_Escape);
        ui::AnimationDriver::instance().finishAll();
        QTRY_VERIFY(!window->findChild<FilterContent *>());
        // The editor's answer reaches the screen from the event loop after the editor has
        // gone, on a later turn when the machine is slow.
        QTRY_COMPARE(s->olympController().params().filter.activeCount(), apply ? 1 : 0);
    }
    QTRY_COMPARE(s->appBar()->filterButton()->icon().count, 1);
    QTRY_VERIFY(appRouter().location().contains(QStringLiteral("status=")));
}

void TestQuestionsScreen::closesAtEveryLayout_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("pageMode");      // phones: one question at a time
    QTest::addColumn<bool>("singleColumn");  // desktops: one column of cards
    QTest::addColumn<BankTabLayout>("layout");
    QTest::newRow("phone list") << QSize(390, 844) << false << false << BankTabLayout::phoneList;
    QTest::newRow("phone, one at a time") << QSize(390, 844) << true << false << BankTabLayout::page;
    QTest::newRow("desktop list") << QSize(1024, 768) << false << true << BankTabLayout::desktopList;
    QTest::newRow("desktop grid") << QSize(1024, 768) << false << false << BankTabLayout::grid;
    QTest::newRow("workspace list") << QSize(1440, 900) << false << true << BankTabLayout::workspaceList;
    QTest::newRow("workspace grid") << QSize(1440, 900) << false << false << BankTabLayout::workspaceGrid;
}

// Both tabs hold live cards when the page closes: the lists, their cards and the search
// fields all go with the page.
void TestQuestionsScreen::closesAtEveryLayout()
{
    QFETCH(QSize, window);
    QFETCH(bool, pageMode);
    QFETCH(bool, singleColumn);
    QFETCH(BankTabLayout, layout);
    QuestionsDisplaySettings settings;
    settings.mobileViewMode = pageMode ? QuestionsViewMode::page : QuestionsViewMode::list;
    settings.desktopSingleColumn = singleColumn;
    QVERIFY(QuestionsSettingsService().save(settings));

    QuestionsScreen *s = open(QStringLiteral("/questions"), window);
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    const auto cardsShown = [layout](BankTabView *tab) {
        if (!tab || tab->currentLayout() != layout)
            return false;
        if (layout == BankTabLayout::page)
            return tab->pageView() != nullptr;
        return tab->questionList() && !tab->questionList()->liveSlots().isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(cardsShown(s->olympTab()), 5000);
    switchTo(s, BankTab::enem);
    QTRY_VERIFY_WITH_TIMEOUT(enemLoaded(s), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(cardsShown(s->enemTab()), 5000);
    QVERIFY(cardsShown(s->olympTab()));

    const QPointer<QuestionsScreen> screen(s);
    const QPointer<QLineEdit> olympiadField(s->searchField(BankTab::olimpiadas));
    const QPointer<QLineEdit> enemField(s->searchField(BankTab::enem));
    QVERIFY(olympiadField && enemField);
    appRouter().go(QStringLiteral("/achievements"));
    QTRY_VERIFY_WITH_TIMEOUT(!screen, 5000);
    QVERIFY(!olympiadField && !enemField);
    QCOMPARE(appRouter().location(), QStringLiteral("/achievements"));
}

void TestQuestionsScreen::visibleTabs()
{
    QFETCH(bool, showOlympiads);
    QFETCH(bool, showEnem);
    QFETCH(QString, link);
    QFETCH(QList<BankTab>, tabs);
    QFETCH(BankTab, onScreen);
    QuestionsDisplaySettings stored;
    stored.mobileViewMode = QuestionsViewMode::list;
    stored.showOlympiads = showOlympiads;
    stored.showEnem = showEnem;
    QVERIFY(QuestionsSettingsService().save(stored));

    QuestionsScreen *s = open(link);
    QVERIFY(s);
    QTRY_COMPARE(s->visibleTabs(), tabs);
    QTRY_COMPARE(s->currentTab(), onScreen);
    QCOMPARE(s->tabSelection()->length(), tabs.size());
    BankTabBar *strip = s->appBar()->tabBar();
    QVERIFY(strip);
    QCOMPARE(strip->sizeHint().height() > 0, tabs.size() > 1);
    if (tabs.size() < 2)
        return;

    // A change that keeps the number of tabs keeps the selection.
    QPointer<ui::TabSelection> selection = s->tabSelection();
    s->display().setThemeMode(QuestionsThemeMode::light);
    QCOMPARE(s->tabSelection(), selection.data());
    // Hiding the tab on screen moves to the other; the old selection goes after the frame.
    switchTo(s, BankTab::enem);
    s->display().setTabVisibility(true, false);
    QCOMPARE(s->currentTab(), BankTab::olimpiadas);
    QVERIFY(s->tabSelection() != selection.data());
    QVERIFY(selection);
    QTRY_VERIFY(!selection);
    // Showing it again keeps the olympiad tab on screen.
    s->display().setTabVisibility(true, true);
    QCOMPARE(s->currentTab(), BankTab::olimpiadas);
    QCOMPARE(s->tabSelection()->index(), 0);
    switchTo(s, BankTab::enem);
    QCOMPARE(appRouter().location(), QStringLiteral("/enem"));
}

void TestQuestionsScreen::pictures_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QuestionsViewMode>("mode");
    QTest::addColumn<QuestionsThemeMode>("theme");
    for (const auto theme : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
        const char *t = theme == QuestionsThemeMode::dark ? "dark" : "light";
        QTest::addRow("390x844 list %s", t) << "390x844" << "/questions" << QuestionsViewMode::list << theme;
        QTest::addRow("390x844 page %s", t) << "390x844" << "/questions" << QuestionsViewMode::page << theme;
        QTest::addRow("1024x768 %s", t) << "1024x768" << "/questions" << QuestionsViewMode::list << theme;
        QTest::addRow("1440x900 %s", t) << "1440x900" << "/enem" << QuestionsViewMode::list << theme;
    }
}

// Opt-in pictures of the whole page (KELVRA_SNAPSHOT_DIR); they also prove each layout
// opens and loads at its width.
void TestQuestionsScreen::pictures()
{
    QFETCH(QString, size);
    QFETCH(QString, link);
    QFETCH(QuestionsViewMode, mode);
    QFETCH(QuestionsThemeMode, theme);
    QuestionsDisplaySettings stored;
    stored.mobileViewMode = mode;
    stored.themeMode = theme;
    QVERIFY(QuestionsSettingsService().save(stored));
    QuestionsScreen *s = open(link, sizeOf(size));
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(link == QLatin1String("/enem") ? enemLoaded(s) : loaded(s), 10000);
    QCOMPARE(s->display().settings().themeMode, theme);
    if (test::snapshotsWanted())
        QTest::qWait(300); // the entrance settles, for the picture only
    test::saveSnapshot(m_nav.get(), QStringLiteral("bank-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
}

void TestQuestionsScreen::tabSwitchShowsTheOtherTab_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("workspace"); // the desktop blocks: filter rail beside the list
    QTest::newRow("1440x900") << QSize(1440, 900) << true;
    QTest::newRow("1280x800") << QSize(1280, 800) << true;
    QTest::newRow("1024x768") << QSize(1024, 768) << false; // narrower than the workspace's 1100
    QTest::newRow("390x844") << QSize(390, 844) << false;
}

// A tap on the other tab, with the switch animated as a student sees it: once it has
// ended, the tab arrived fills the area below the strip with its list (and, on the
// desktop layouts, its own filter rail), the tab left is gone, and what the window shows
// there is what the tab view paints now. Both ways, twice over.
void TestQuestionsScreen::tabSwitchShowsTheOtherTab()
{
    QFETCH(QSize, size);
    QFETCH(bool, workspace);
    ui::Motion::setReduced(false);
    const auto reducedAgain = qScopeGuard([] { ui::Motion::setReduced(true); });
    QuestionsScreen *s = open(QStringLiteral("/questions"), size);
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 10000);
    ui::TabSwitchView *view = s->tabView();
    const auto shownPixels = [view] {
        QWidget *window = view->window();
        const QPoint at = view->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), view->width(), view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto painted = [view] { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    for (const BankTab tab : {BankTab::enem, BankTab::olimpiadas, BankTab::enem, BankTab::olimpiadas}) {
        s->tabSelection()->animateTo(int(s->visibleTabs().indexOf(tab)));
        QTRY_COMPARE(s->currentTab(), tab);
        QTRY_VERIFY(!s->tabSelection()->indexIsChanging());
        if (tab == BankTab::enem)
            QTRY_VERIFY_WITH_TIMEOUT(enemLoaded(s), 10000);
        QWidget *arrived = tab == BankTab::enem ? static_cast<QWidget *>(s->enemTab()) : s->olympTab();
        QWidget *left = tab == BankTab::enem ? static_cast<QWidget *>(s->olympTab()) : s->enemTab();
        QTRY_VERIFY(arrived->isVisible());
        QVERIFY(!left->isVisible());
        QCOMPARE(QRect(arrived->mapTo(view, QPoint(0, 0)), arrived->size()), view->rect());
        BankQuestionList *list = nullptr;
        QTRY_VERIFY((list = arrived->findChild<BankQuestionList *>()) && list->isVisible());
        QVERIFY(list->height() > arrived->height() / 2);
        const auto *desk = arrived->findChild<BankWorkspace *>();
        QCOMPARE(desk != nullptr && desk->isVisible(), workspace);
        QTRY_VERIFY(shownPixels() == painted());
        test::saveSnapshot(m_nav.get(), QStringLiteral("bank-switch-%1-%2").arg(QString::fromLatin1(QTest::currentDataTag()),
                                                                                tab == BankTab::enem ? "enem" : "olimp"));
    }
}


KELVRA_TEST_CLASS(TestQuestionsScreen)
#include "tst_questions_screen.moc"
