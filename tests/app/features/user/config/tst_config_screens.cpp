// The settings screens through the application's router against the local backend: the
// layout by width (599/600) and the sidebar by width (1023/1024), the desktop pages and
// their selection on reopening, the phone page's order for an adult and for a minor, a
// switch that survives a new screen, five quick taps on the version, the back of a direct
// link, the licences page, and the account actions: sign-out, the two deletion dialogs
// (cancel, a tap outside, a failed and a successful deletion with nothing to go back to).

#include "config_test_support.h"
#include "core/motion/debug_unlock.h"
#include "core/services/ai_model_choice.h"
#include "core/utils/licenses.h"
#include "core/user/age/age_notifier.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/config/screens/academic_profile_section.h"
#include "features/user/config/screens/config_desktop_screen.h"
#include "features/user/config/screens/config_licenses_screen.h"
#include "features/user/config/screens/config_mobile_screen.h"
#include "features/user/config/screens/config_screen.h"
#include "core/services/config_service.h"
#include "features/user/config/widgets/config_fade_stack.h"
#include "features/user/config/widgets/config_section.h"
#include "features/user/config/widgets/config_sidebar_item.h"
#include "core/widgets/config_switch.h"
#include "features/user/config/widgets/config_tile.h"
#include "features/user/config/widgets/config_typed_confirm.h"
#include "features/user/config/widgets/ai_model_form.h"
#include "../guardian/guardian_screen_support.h"
#include "platform/backend_client/file_session_secret_store.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// Sizes used by pictures(). 390 is below the desktop threshold and falls away for desktopOnly
// callers, while 1024 and 1440 both give the wide sidebar.
const QList<QSize> kSizes{{390, 844}, {1024, 768}, {1440, 900}};

// Searches the whole subtree and skips tiles that aren't visible, so null means either "no such
// tile" or "there, but not shown". The tests lean on the second meaning to prove that a row has
// disappeared. A tile under a hidden parent counts as not visible too.
ConfigTile *tileTitled(QWidget *root, const QString &title)
{
    for (ConfigTile *t : root->findChildren<ConfigTile *>()) {
        if (t->title() == title && t->isVisible())
            return t;
    }
    return nullptr;
}

// Compares the exact label text, accents included, and returns null when no item carries it.
ConfigSidebarItem *itemLabelled(ConfigDesktopScreen *screen, const QString &label)
{
    for (ConfigSidebarItem *item : screen->items()) {
        if (item->label() == label)
            return item;
    }
    return nullptr;
}

// Turns the phone list into plain strings so that order can be compared in one step. An entry
// gives its own title if it is a section, or that of a section nested in it. A bare label is
// marked as footer text with a prefix, and anything else adds nothing.
QStringList sectionTitles(const QList<QWidget *> &entries)
{
    QStringList titles;
    for (QWidget *entry : entries) {
        // isHidden() asks about the entry's own flag, not about its ancestors or its scroll
        // position, so rows below the fold still count.
        if (entry->isHidden())
            continue;
        // The entry itself is tried first because findChild() searches descendants and would miss
        // a section that is the entry.
        auto *section = qobject_cast<ConfigSection *>(entry);
        if (!section)
            section = entry->findChild<ConfigSection *>();
        if (section)
            titles << section->title();
        else if (auto *label = qobject_cast<QLabel *>(entry))
            titles << QStringLiteral("rodapé: ") + label->text();
    }
    return titles;
}

// Polls for up to 5 seconds until a dialog exists and its modal route is visible, since a tap that
// opens a dialog may not show it at once. Null means the last check found no dialog, so callers
// verify the result before tapping its buttons.
CustomDialog *waitForDialog(QWidget *window)
{
    CustomDialog *dialog = nullptr;
    (void)test::waitUntil([&] { return (dialog = window->findChild<CustomDialog *>()) && ui::ModalRoute::of(dialog)->isVisible(); },
                          5000);
    return dialog;
}

} // namespace

// The tests share one pattern: init() starts a backend session, student() signs someone in on it,
// open() routes a navigator to the page, and cleanup() takes it all down. layoutByWidth() is the
// exception: it builds the screen directly, with nobody signed in and no navigator.
class TestConfigScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadGuardianFonts(); }
    void init()
    {
        // The session has to be running first, because its base URL is published to the
        // application a few lines down and every sign-in in these tests goes through it.
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // Waits for the auth guard to finish starting up, so that no test reads its logged-in
        // state before it is settled.
        QTRY_VERIFY(authGuardProvider().isInitialized());
        qApp->setProperty("kelvraLocalBackendUrl", m_session.backend().baseUrl().toString());
    }
    void cleanup()
    {
        // Teardown runs from the interface inwards: toasts first, then the navigator with its
        // screens, and the backend session last, so that no screen outlives the server it talks
        // to.
        AppMessage::dismissAll();
        m_nav.reset();
        // The unlock state and the age live in singletons that outlast a test. Without these
        // resets, an unlocked version row or a 13-year-old's age would carry over into the next
        // one.
        DebugUnlock::instance().resetForTests();
        AgeNotifier::instance().reset();
        m_session.stop();
    }

    void layoutByWidth_data();
    void layoutByWidth();
    void desktopPagesAndReopening();
    void phoneOrder_data();
    void phoneOrder();
    void switchSurvivesANewScreen();
    void fiveQuickTapsUnlock();
    void directLinkGoesBackHome();
    void licencesPage();
    void signOut();
    void deletionDialogs();
    void theOwnModelOnTheEmbeddedBackend();

private:
    bool student(const char *name, int age);
    ConfigScreen *open(const QString &location, QSize size);
    void pictures(const QString &name, bool desktopOnly = false);

    LocalSession m_session;
    // Created by the first open() of a test and reused by later ones, so reopening the page
    // happens inside the same navigator. cleanup() destroys it.
    std::unique_ptr<Navigator> m_nav;
    QString m_uid;
};

// Signs in through the test session, then refreshes the auth guard so the application picks up
// that session. The refresh result is ignored because isLoggedIn() afterwards is the real answer.
// Call it before open(), as the tests here do.
bool TestConfigScreens::student(const char *name, int age)
{
    m_uid = test::signedInStudent(m_session, name, age);
    if (m_uid.isEmpty())
        return false;
    (void)runTask(authGuardProvider().refresh());
    return authGuardProvider().isLoggedIn();
}

// Returns a screen that is ready to be tapped, or null after 10 seconds. The window gets its size
// before the route changes, so the page is laid out for the wanted width from the beginning.
ConfigScreen *TestConfigScreens::open(const QString &location, QSize size)
{
    if (!m_nav)
        m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(size);
    m_nav->show();
    appRouter().go(location);
    ConfigScreen *screen = nullptr;
    // All the conditions must hold in the same poll: the route has arrived, a visible screen
    // exists, it has left its loading state, and the page transition is over. Tapping during a
    // transition could hit a moving widget.
    if (!test::waitUntil([&] {
            screen = test::visibleOf<ConfigScreen>(m_nav.get());
            return appRouter().location() == location && screen && screen->shows() != ConfigScreen::Shows::Loading
                   && !m_nav->isTransitioning();
        },
                         10000))
        return nullptr;
    return screen;
}

// desktopOnly: the phone width would swap the layout (and reset the desktop page).
void TestConfigScreens::pictures(const QString &name, bool desktopOnly)
{
    if (!test::snapshotsWanted())
        return;
    // The earlier size is put back at the end, so the checks after a picture see the same layout
    // as those before it.
    const QSize before = m_nav->size();
    for (const QSize &size : kSizes) {
        if (desktopOnly && size.width() < ConfigScreen::kDesktopFrom)
            continue;
        m_nav->resize(size);
        // The width becomes part of the name: "config-account" at 1024 is stored as
        // "config-account-1024".
        test::snapshotAt(m_nav.get(), QStringLiteral("%1-%2").arg(name).arg(size.width()));
    }
    m_nav->resize(before);
}

// Rows sit on both sides of each threshold: 599 and 600 for phone against desktop, 1023 and 1024
// for the narrow against the wide sidebar. The enum values travel as int, which QTest can compare
// and print without further registration.
void TestConfigScreens::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shows");
    QTest::addColumn<int>("sidebar");
    // The 0 is a filler: the phone layout has no desktop content to cast to, so the sidebar width
    // is not compared in this row.
    QTest::newRow("599") << 599 << int(ConfigScreen::Shows::Phone) << 0;
    QTest::newRow("600") << 600 << int(ConfigScreen::Shows::Desktop) << ConfigDesktopScreen::kSidebarNarrow;
    QTest::newRow("1023") << 1023 << int(ConfigScreen::Shows::Desktop) << ConfigDesktopScreen::kSidebarNarrow;
    QTest::newRow("1024") << 1024 << int(ConfigScreen::Shows::Desktop) << ConfigDesktopScreen::kSidebarWide;
}

void TestConfigScreens::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(int, shows);
    QFETCH(int, sidebar);
    // Signed out the account tiles say so.
    test::RecordingConfigNotifications notifications;
    // The notifications object is declared before the screen and so is destroyed after it, which
    // keeps the pointer valid for the screen's whole life.
    ConfigScreen screen(&notifications);
    screen.resize(width, 800);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTRY_COMPARE(int(screen.shows()), shows);
    // The cast gives null for the phone layout, which skips the sidebar checks there.
    if (auto *desktop = qobject_cast<ConfigDesktopScreen *>(screen.content())) {
        QTRY_COMPARE(desktop->sidebar()->width(), sidebar);
        QCOMPARE(desktop->content()->currentName(), QStringLiteral("account"));
    }
    ConfigTile *email = nullptr;
    // The tile is awaited rather than looked up once, since the layout can be in place before its
    // rows are visible. The next lines can then use the pointer directly.
    QTRY_VERIFY((email = tileTitled(&screen, QStringLiteral("E-mail"))));
    QCOMPARE(email->subtitle(), QStringLiteral("Não disponível"));
    QCOMPARE(tileTitled(&screen, QStringLiteral("Login via"))->subtitle(), QStringLiteral("Desconhecido"));
}

void TestConfigScreens::desktopPagesAndReopening()
{
    const ui::ScopedReducedMotion motion;
    QVERIFY(student("gabi", 17));
    ConfigScreen *screen = open(QStringLiteral("/config"), {1440, 900});
    QVERIFY(screen);
    auto *desktop = qobject_cast<ConfigDesktopScreen *>(screen->content());
    QVERIFY(desktop);
    QCOMPARE(desktop->page(), ConfigDesktopScreen::Page::account);
    QVERIFY(desktop->items().first()->isSelected());
    // The address is retried because the account data may reach the tile after the page is shown.
    QTRY_COMPARE(tileTitled(desktop, QStringLiteral("E-mail"))->subtitle(), LocalSession::email("gabi"));
    QCOMPARE(tileTitled(desktop, QStringLiteral("Login via"))->subtitle(), QStringLiteral("E-mail"));
    pictures(QStringLiteral("config-account"), true);

    // Each row holds the sidebar label to tap, the name the content stack must then report, and a
    // tile title found on that page. Checking the tile as well shows that the page has its
    // content, not just the right name.
    const QList<std::tuple<QString, QString, QString>> pages{
        {QStringLiteral("Perfil Acadêmico"), QStringLiteral("metrics"), QStringLiteral("Atualizar tudo")},
        {QStringLiteral("Notificações"), QStringLiteral("notifications"), QStringLiteral("Resumo semanal")},
        {QStringLiteral("Som e Mídia"), QStringLiteral("sound"), QStringLiteral("Conquistas")},
        {QStringLiteral("Privacidade"), QStringLiteral("privacy"), QStringLiteral("Aparecer em rankings")},
        {QStringLiteral("Suporte"), QStringLiteral("support"), QStringLiteral("Central de ajuda")},
        {QStringLiteral("Sobre"), QStringLiteral("about"), QStringLiteral("Licenças de código aberto")},
    };
    for (const auto &[label, key, tile] : pages) {
        test::tap(itemLabelled(desktop, label));
        QTRY_COMPARE(desktop->content()->currentName(), key);
        QTRY_VERIFY(tileTitled(desktop->content()->current(), tile));
        if (key == QLatin1String("metrics")) {
            // The athlete card takes the spinner's place once the answers are read.
            auto *academic = desktop->content()->current()->findChild<AcademicProfileSection *>();
            QVERIFY(academic);
            QTRY_VERIFY(academic->card());
        }
        QVERIFY(itemLabelled(desktop, label)->isSelected());
        // Together with the check above, a count of exactly 1 proves that the previously selected
        // item was released.
        QCOMPARE(int(std::count_if(desktop->items().cbegin(), desktop->items().cend(), [](auto *i) { return i->isSelected(); })), 1);
        if (key != QLatin1String("privacy") && key != QLatin1String("support"))
            pictures(QStringLiteral("config-") + key, true);
    }
    // Across the phone width and back, and on reopening, the pages start at "Conta".
    m_nav->resize(500, 800);
    QTRY_COMPARE(screen->shows(), ConfigScreen::Shows::Phone);
    m_nav->resize(1440, 900);
    QTRY_COMPARE(screen->shows(), ConfigScreen::Shows::Desktop);
    // Fetched again because the way back to 1440 builds new content.
    desktop = qobject_cast<ConfigDesktopScreen *>(screen->content());
    QCOMPARE(desktop->page(), ConfigDesktopScreen::Page::account);
    // Moves away from the account page first. Otherwise the final check would pass even if the
    // selection were remembered.
    test::tap(itemLabelled(desktop, QStringLiteral("Sobre")));
    QTRY_COMPARE(desktop->content()->currentName(), QStringLiteral("about"));
    appRouter().go(QStringLiteral("/hoje"));
    screen = open(QStringLiteral("/config"), {1440, 900});
    QVERIFY(screen);
    QCOMPARE(qobject_cast<ConfigDesktopScreen *>(screen->content())->page(), ConfigDesktopScreen::Page::account);
}

void TestConfigScreens::phoneOrder_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<QStringList>("titles");
    // The empty string stands for a section without a title, and the last item is the footer label
    // with the prefix that sectionTitles() adds.
    const QStringList adult{"CONTA",       "IDENTIDADE", "DATA DE NASCIMENTO", "PERFIL ACADÊMICO", "NOTIFICAÇÕES",
                            "LEMBRETES INTELIGENTES", "SOM E MÍDIA", "KELVRA AI", "PRIVACIDADE", "SUPORTE",
                            "SOBRE",       "",           "rodapé: Kelvra v4.5.0"};
    QStringList minor = adult;
    // Index 1 puts the guardian entry right after "CONTA" and moves "IDENTIDADE" to third place,
    // so the minor's list has 14 items against the adult's 13.
    minor.insert(1, QStringLiteral("RESPONSÁVEL"));
    QTest::newRow("17 years: no guardian entry") << 17 << adult;
    QTest::newRow("13 years: the guardian entry second") << 13 << minor;
}

void TestConfigScreens::phoneOrder()
{
    QFETCH(int, age);
    QFETCH(QStringList, titles);
    QVERIFY(student(age == 13 ? "hana" : "iara", age));
    ConfigScreen *screen = open(QStringLiteral("/config"), {390, 844});
    QVERIFY(screen);
    auto *phone = qobject_cast<ConfigMobileScreen *>(screen->content());
    QVERIFY(phone);
    // The whole list is recomputed on each retry, so sections that appear or hide late are taken
    // into account.
    QTRY_COMPARE(sectionTitles(phone->entries()), titles);
    QVERIFY(tileTitled(phone, QStringLiteral("Sair da conta")));
    if (age == 13) {
        QCOMPARE(tileTitled(phone, QStringLiteral("Responsável"))->subtitle(), QStringLiteral("Ligue sua conta a um responsável"));
        // Locked by the missing guardian: the switch stays off and the tile leads to the guardian page.
        ConfigTile *rankings = tileTitled(phone, QStringLiteral("Aparecer em rankings"));
        QCOMPARE(rankings->subtitle(), guardianLockNote());
        auto *control = qobject_cast<ConfigSwitch *>(rankings->trailing());
        QVERIFY(!control->value());
        // A tap on the locked switch must change nothing. The stored preference is still true
        // while the switch shows off, so the lock alters what is displayed and not the student's
        // own choice.
        test::tap(control);
        QVERIFY(!control->value());
        QVERIFY(screen->controller()->showInRankings());
        test::tap(rankings);
        // The current page is asked for again on each retry, because the tap changes the route and
        // the first attempts may still see the settings page.
        QTRY_COMPARE(appRouter().currentPage()->findChild<QWidget *>(QStringLiteral("TeenGuardianScreen")) != nullptr, true);
    } else {
        pictures(QStringLiteral("config-phone"));
    }
}

void TestConfigScreens::switchSurvivesANewScreen()
{
    QVERIFY(student("joana", 17));
    ConfigScreen *screen = open(QStringLiteral("/config"), {390, 844});
    QVERIFY(screen);
    ConfigTile *master = tileTitled(screen, QStringLiteral("Ativar lembretes inteligentes"));
    QVERIFY(master);
    test::tap(master->trailing());
    QTRY_VERIFY(!qobject_cast<ConfigSwitch *>(master->trailing())->value());
    // The service is checked besides the widget, since a new screen has to get the value from
    // somewhere that outlives this one.
    QVERIFY(!ConfigService::instance().getNotificationsEnabled());
    // The sound list follows its master switch.
    ConfigTile *sound = tileTitled(screen, QStringLiteral("Efeitos sonoros"));
    test::tap(sound->trailing());
    // tileTitled() ignores invisible tiles, so this passes whether the row is removed or just
    // hidden.
    QTRY_VERIFY(!tileTitled(screen, QStringLiteral("Conquistas")));
    QTRY_COMPARE(tileTitled(screen, QStringLiteral("Efeitos sonoros"))->subtitle(), QStringLiteral("O app fica em silêncio total"));

    // Leaving for another route and returning gives a fresh lookup of the screen. The tiles found
    // before belong to the earlier visit, so they are searched for again by title.
    appRouter().go(QStringLiteral("/hoje"));
    screen = open(QStringLiteral("/config"), {390, 844});
    QVERIFY(screen);
    QTRY_VERIFY(tileTitled(screen, QStringLiteral("Ativar lembretes inteligentes")));
    QVERIFY(!qobject_cast<ConfigSwitch *>(tileTitled(screen, QStringLiteral("Ativar lembretes inteligentes"))->trailing())->value());
    QVERIFY(!tileTitled(screen, QStringLiteral("Conquistas")));
}

void TestConfigScreens::fiveQuickTapsUnlock()
{
    // Time stands still except for the advance() calls, so the gaps between taps are exact and do
    // not depend on how fast the machine runs.
    ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC));
    QVERIFY(student("kaka", 17));
    ConfigScreen *screen = open(QStringLiteral("/config"), {390, 844});
    QVERIFY(screen);
    ConfigTile *version = tileTitled(screen, QStringLiteral("Versão do app"));
    QVERIFY(version);
    QCOMPARE(version->subtitle(), QStringLiteral("v4.5.0"));
    auto *scroll = qobject_cast<ConfigMobileScreen *>(screen->content())->scrollArea();
    // The version row is near the end of a long list and must be scrolled into view for a tap to
    // land on it.
    scroll->ensureWidgetVisible(version);
    // A pause longer than 600 ms starts the count again.
    for (int i = 0; i < 4; ++i) {
        test::tap(version);
        clock.advance(std::chrono::milliseconds(300));
    }
    clock.advance(std::chrono::milliseconds(700));
    // Taps at 1900, 2400, 2900 and 3400 ms, each within the 600 ms limit. Eight taps have now been
    // made but the current run holds four, so the unlock must still be off. The next tap, at 3900,
    // is the fifth of the run.
    for (int i = 0; i < 4; ++i) {
        test::tap(version);
        clock.advance(std::chrono::milliseconds(500));
    }
    QVERIFY(!DebugUnlock::instance().unlocked());
    test::tap(version);
    QVERIFY(DebugUnlock::instance().unlocked());
}

void TestConfigScreens::directLinkGoesBackHome()
{
    QVERIFY(student("lia", 17));
    ConfigScreen *screen = open(QStringLiteral("/config"), {390, 844});
    QVERIFY(screen);
    // open() uses go() and not a push, so there is no page underneath. The back button must still
    // exist and lead to the home route instead of popping.
    QVERIFY(!appRouter().canPop());
    auto *bar = screen->findChild<CustomAppBar *>();
    QVERIFY(bar && bar->backButton());
    test::tap(bar->backButton());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
}

void TestConfigScreens::licencesPage()
{
    const ui::ScopedReducedMotion motion;
    QVERIFY(student("mila", 17));
    // The registry is shared by the whole process. Emptying it and adding a single entry lets the
    // headings be compared with an exact list.
    LicenseRegistry::clearForTests();
    LicenseRegistry::add({{QStringLiteral("Poppins")}, QStringLiteral("SIL Open Font License 1.1")});
    // The licences page is opened on top of the settings, and the check below expects location()
    // to name it. The setting is static, so it is switched back at the end of the test.
    Router::setLocationFollowsPushes(true);
    ConfigScreen *screen = open(QStringLiteral("/config"), {1440, 900});
    QVERIFY(screen);
    auto *desktop = qobject_cast<ConfigDesktopScreen *>(screen->content());
    test::tap(itemLabelled(desktop, QStringLiteral("Sobre")));
    ConfigTile *licences = nullptr;
    QTRY_VERIFY((licences = tileTitled(desktop->content()->current(), QStringLiteral("Licenças de código aberto"))));
    test::tap(licences);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/config/licencas"));
    ConfigLicensesScreen *page = nullptr;
    QTRY_VERIFY((page = test::visibleOf<ConfigLicensesScreen>(m_nav.get())));
    QCOMPARE(page->headings(), QStringList{QStringLiteral("Poppins")});
    QVERIFY(page->text()->toPlainText().contains(QStringLiteral("SIL Open Font License 1.1")));
    pictures(QStringLiteral("config-licences"));
    Router::setLocationFollowsPushes(false);
    LicenseRegistry::clearForTests();
}

void TestConfigScreens::signOut()
{
    const ui::ScopedReducedMotion motion;
    QVERIFY(student("nina", 17));
    ConfigScreen *screen = open(QStringLiteral("/config"), {1440, 900});
    QVERIFY(screen);
    auto *desktop = qobject_cast<ConfigDesktopScreen *>(screen->content());
    test::tap(desktop->logoutItem());
    CustomDialog *dialog = waitForDialog(m_nav.get());
    QVERIFY(dialog);
    // The secondary button cancels. The test waits until the dialog is gone before tapping
    // sign-out again, so that the next waitForDialog() cannot pick up the old one.
    test::tap(dialog->secondaryButton());
    QTRY_VERIFY(!m_nav->findChild<CustomDialog *>());
    QVERIFY(authGuardProvider().isLoggedIn());
    test::tap(desktop->logoutItem());
    QVERIFY((dialog = waitForDialog(m_nav.get())));
    test::tap(dialog->primaryButton());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
    QVERIFY(!authGuardProvider().isLoggedIn());
    // Nothing may remain under the sign-in page, or going back would return a signed-out person to
    // the settings.
    QVERIFY(!appRouter().canPop());
}

void TestConfigScreens::deletionDialogs()
{
    const ui::ScopedReducedMotion motion;
    QVERIFY(student("olga", 17));
    ConfigScreen *screen = open(QStringLiteral("/config"), {1440, 900});
    QVERIFY(screen);
    // Records the toasts shown from here on, so the failed deletion can be checked by its exact
    // text.
    test::ToastLog toasts(m_nav.get());
    auto askDeletion = [&] {
        ConfigTile *tile = tileTitled(screen, QStringLiteral("Excluir conta"));
        QVERIFY(tile);
        test::tap(tile);
    };
    // Cancelling the first dialog never shows the second.
    askDeletion();
    CustomDialog *first = waitForDialog(m_nav.get());
    QVERIFY(first);
    test::snapshotAt(m_nav.get(), QStringLiteral("config-delete-1-1440"));
    test::tap(first->secondaryButton());
    QTRY_VERIFY(!m_nav->findChild<CustomDialog *>());
    QVERIFY(!m_nav->findChild<ConfigTypedConfirm *>());

    // Goes through both steps: asks for deletion, accepts the first dialog, then waits for the one
    // with the text field. Returns null if the first dialog never appears. It is called three
    // times, since each attempt ends with the dialog closed.
    const auto secondDialog = [&]() -> ConfigTypedConfirm * {
        askDeletion();
        CustomDialog *d = waitForDialog(m_nav.get());
        if (!d)
            return nullptr;
        test::tap(d->primaryButton());
        ConfigTypedConfirm *typed = nullptr;
        (void)test::waitUntil([&] { return (typed = m_nav->findChild<ConfigTypedConfirm *>()) && typed->isVisible(); }, 5000);
        return typed;
    };
    ConfigTypedConfirm *typed = secondDialog();
    QVERIFY(typed);
    // The field must have the focus on its own, so that a person can type the word straight away.
    QTRY_COMPARE(typed->field()->window()->focusWidget(), static_cast<QWidget *>(typed->field()));
    // A tap outside does not close it; "Cancelar" does and leaves everything as it was.
    QTest::mouseClick(m_nav->windowHandle(), Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(m_nav->findChild<ConfigTypedConfirm *>());
    // The capital letter and the trailing space are deliberate input: the button must be enabled
    // for them too, while the later attempts type the plain lowercase word.
    QTest::keyClicks(typed->field(), QStringLiteral("Excluir "));
    QVERIFY(typed->deleteButton()->isEnabled());
    test::snapshotAt(m_nav.get(), QStringLiteral("config-delete-2-1440"));
    test::tap(typed->cancelButton());
    QTRY_VERIFY(!m_nav->findChild<ConfigTypedConfirm *>());
    QVERIFY(authGuardProvider().isLoggedIn());

    // A refused deletion keeps the student here with the toast.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/rest/v1/rpc/fn_delete_own_account"}, {"count", 1}, {"status", 500}}, "POST"),
             204);
    QVERIFY((typed = secondDialog()));
    QTest::keyClicks(typed->field(), QStringLiteral("excluir"));
    test::tap(typed->deleteButton());
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Não foi possível excluir sua conta. Tente novamente.")});
    QCOMPARE(appRouter().location(), QStringLiteral("/config"));
    QVERIFY(authGuardProvider().isLoggedIn());
    AppMessage::dismissAll();

    QVERIFY((typed = secondDialog()));
    QTest::keyClicks(typed->field(), QStringLiteral("excluir"));
    // Submits with the Return key, where the failed attempt used the button, so both ways of
    // confirming are covered.
    QTest::keyClick(typed->field(), Qt::Key_Return);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
    QVERIFY(!appRouter().canPop());
    QVERIFY(!authGuardProvider().isLoggedIn());
    // Being signed out would also pass the checks above. A refused sign-in with the same address
    // shows that the account itself is gone.
    QVERIFY(!m_session.signIn(LocalSession::email("olga")));
}

KELVRA_TEST_CLASS(TestConfigScreens)

// The privacy page (desktop) and the phone list hold the own model's form only where the
// choice applies: the embedded backend.
void TestConfigScreens::theOwnModelOnTheEmbeddedBackend()
{
    const ui::ScopedReducedMotion motion;
    QVERIFY(student("juca", 17));
    ConfigScreen *screen = open(QStringLiteral("/config"), {1440, 900});
    QVERIFY(screen);
    auto *desktop = qobject_cast<ConfigDesktopScreen *>(screen->content());
    test::tap(itemLabelled(desktop, QStringLiteral("Privacidade")));
    QTRY_COMPARE(desktop->content()->currentName(), QStringLiteral("privacy"));
    QTRY_VERIFY(tileTitled(desktop->content()->current(), QStringLiteral("Usar meu contexto")));
    QVERIFY(!desktop->content()->current()->findChild<AiModelForm *>()); // a backend of its own: not here

    QTemporaryDir secrets;
    // Points the store at a file in a temporary directory, so the test never touches the real
    // place for the secret. QTemporaryDir deletes the directory when the test returns.
    AiModelChoice::instance().setSecretStoreForTests(
        std::make_shared<backend_client::FileSessionSecretStore>(secrets.filePath(QStringLiteral("model.secret"))));
    AiModelChoice::instance().setAppliesForTests(true);
    // Leaves the privacy page and comes back, because the page on screen was shown before the
    // override was set.
    test::tap(itemLabelled(desktop, QStringLiteral("Sobre")));
    QTRY_COMPARE(desktop->content()->currentName(), QStringLiteral("about"));
    test::tap(itemLabelled(desktop, QStringLiteral("Privacidade")));
    QTRY_COMPARE(desktop->content()->currentName(), QStringLiteral("privacy"));
    AiModelForm *form = nullptr;
    QTRY_VERIFY((form = desktop->content()->current()->findChild<AiModelForm *>()) && form->isVisible());
    QVERIFY(form->height() >= form->minimumHeight());
    QCOMPARE(form->testButton()->text(), QStringLiteral("Testar"));
    if (test::snapshotsWanted())
        for (const QSize &size : {QSize(1024, 768), QSize(1280, 800), QSize(1440, 900)}) {
            m_nav->resize(size);
            // The form's needed height depends on its width, as wrapped text takes more lines when
            // narrow. The wait lets the layout catch up with the resize, and a form that stays cut
            // off fails here.
            QVERIFY(test::waitUntil([&] { return form->height() >= form->heightForWidth(form->width()); }, 2000));
            test::snapshotAt(m_nav.get(), QStringLiteral("config-privacy-model-%1").arg(size.width()));
        }

    // The phone's list holds it in its Kelvra AI block.
    m_nav->resize(420, 900);
    QTRY_COMPARE(screen->shows(), ConfigScreen::Shows::Phone);
    auto *phone = qobject_cast<ConfigMobileScreen *>(screen->content());
    QTRY_VERIFY((form = phone->findChild<AiModelForm *>()) && form->isVisible());
    QVERIFY(test::waitUntil([&] { return form->height() >= form->heightForWidth(form->width()); }, 2000));
    if (test::snapshotsWanted()) {
        QTest::qWait(30); // a picture only: the list's rows settle before it scrolls to the form
        // The 80 is a vertical margin in pixels, which leaves some room around the save button in
        // the picture.
        phone->scrollArea()->ensureWidgetVisible(form->saveButton(), 0, 80);
        test::snapshotAt(m_nav.get(), QStringLiteral("config-phone-model-420"));
    }
    // The choice is a singleton that outlasts this test, so both overrides are taken back. This
    // happens before the temporary directory holding the secret file is removed.
    AiModelChoice::instance().setAppliesForTests(std::nullopt);
    AiModelChoice::instance().setSecretStoreForTests(nullptr);
}

#include "tst_config_screens.moc"
