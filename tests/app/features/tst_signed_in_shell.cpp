// The shell and the time-up page with a real session on the local backend: signing out
// from the rail's confirmation (confirmed, cancelled, dismissed, failing) and from the
// time-up page, "Conferir de novo" leaving once the limit no longer blocks, and the
// entries whose pages are pushed over the shell and left again.

#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/screens/ai/screens/ai_chat_frame.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "features/user/config/screens/config_screen.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/widgets/custom_app_bar.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/desktop_layout.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/entry_dialog_chain.h"
#include "core/widgets/tap_target.h"
#include "core/widgets/glyph_button.h"
#include "features/pages/home/widgets/rail_user_section.h"
#include "features/pages/home/widgets/streak_card.h"
#include "core/db/app_storage.h"
#include "core/user/streak/streak_service.h"
#include "core/user/widgets/avatar_svg_view.h"
#include "core/utils/study_day.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"
#include "features/screens/time_up/time_up_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "shell_test_support.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

using namespace kelvra;
using test::LocalSession;

namespace {
// The error toasts that came on screen in a window.
struct ErrorToasts {
    explicit ErrorToasts(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id); card && card->toast().kind == ui::ToastKind::Error)
                messages << card->toast().message;
        });
    }
    QPointer<ui::ToastPresenter> presenter;
    QStringList messages;
};
} // namespace

class TestSignedInShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init()
    {
        test::failOnPaintWarnings();
        m_motion = std::make_unique<test::ScopedAppReducedMotion>(true);
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QTRY_VERIFY(authGuardProvider().isInitialized());
        QVERIFY(!m_session.signUp(LocalSession::email("ana")).isEmpty());
        QTRY_VERIFY(authGuardProvider().isLoggedIn());
        QVERIFY(completeOnboarding());
    }
    void cleanup()
    {
        m_nav.reset();
        UsageTracker::instance().reset();
        m_session.stop();
        test::resetShellWorld();
        m_motion.reset();
    }

    void railSignOutConfirmation_data();
    void railSignOutConfirmation();
    void timeUpSignOut_data();
    void timeUpSignOut();
    void checkAgainLeavesOnceTheLimitNoLongerBlocks();
    void entriesOpenTheirRoutes_data();
    void entriesOpenTheirRoutes();
    void railWarmsTheStreakUpFromTheStoredCopy();
    void railShowsTheGeneratedPortrait();

private:
    bool completeOnboarding()
    {
        // Of age, so that no guardian's controls apply.
        if (!m_session.setProfileColumns(Json{{"onboarding_completed", true}, {"name", "Ana"}, {"username", "ana"},
                                              {"birth_month", 1}, {"birth_year", 2000}}))
            return false;
        auto refreshed = test::runTask(authGuardProvider().refresh());
        return refreshed.finished() && !refreshed.failed();
    }
    void showAt(const QString &location, QSize size)
    {
        m_nav = std::make_unique<Navigator>(&appRouter());
        m_nav->resize(size);
        test::showAndWait(m_nav.get());
        appRouter().go(location);
    }

    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
};

void TestSignedInShell::railSignOutConfirmation_data()
{
    QTest::addColumn<QString>("answer"); // "Sair", "Cancelar", "escape"
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("confirmed") << "Sair" << false << "/auth" << QStringList{};
    QTest::newRow("cancelled") << "Cancelar" << false << "/hoje" << QStringList{};
    QTest::newRow("dismissed with Escape") << "escape" << false << "/hoje" << QStringList{};
    // Ended here though the server could not be told: the error is shown, the session is over.
    QTest::newRow("server unreachable") << "Sair" << true << "/auth"
                                        << QStringList{"Erro de conexão. Verifique sua internet"};
}

void TestSignedInShell::railSignOutConfirmation()
{
    QFETCH(QString, answer);
    QFETCH(bool, offline);
    QFETCH(QString, location);
    QFETCH(QStringList, errors);
    showAt(QStringLiteral("/hoje"), {1440, 900});
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    auto *shell = m_nav->findChild<MainNavigationScreen *>();
    QVERIFY(shell);
    ErrorToasts toasts(m_nav.get());
    RailUserSection *user = shell->findChild<RailUserSection *>();
    QVERIFY(user);
    QCOMPARE(user->nameShown(), QStringLiteral("Ana"));
    test::clickWidget(user->signOutButton());
    QTRY_VERIFY(m_nav->findChild<CustomDialog *>());
    auto *dialog = m_nav->findChild<CustomDialog *>();
    QCOMPARE(dialog->primaryButton()->accessibleName(), QStringLiteral("Sair"));
    QCOMPARE(dialog->secondaryButton()->accessibleName(), QStringLiteral("Cancelar"));
    if (offline)
        m_session.backend().stop();
    if (answer == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        test::clickWidget(answer == QLatin1String("Sair") ? static_cast<QWidget *>(dialog->primaryButton())
                                                          : static_cast<QWidget *>(dialog->secondaryButton()));
    QTRY_COMPARE(appRouter().location(), location);
    QCOMPARE(authGuardProvider().isLoggedIn(), location == QLatin1String("/hoje"));
    QTRY_COMPARE(toasts.messages, errors);
    // Signed out here even when the server was not told: nothing is left to confirm.
    QTRY_VERIFY(!m_nav->findChild<CustomDialog *>());
}

void TestSignedInShell::timeUpSignOut_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("signed out") << false << QStringList{};
    QTest::newRow("server unreachable") << true << QStringList{"Erro de conexão. Verifique sua internet"};
}

void TestSignedInShell::timeUpSignOut()
{
    QFETCH(bool, offline);
    QFETCH(QStringList, errors);
    UsageTracker::instance().setBlocked(true);
    showAt(QStringLiteral("/hoje"), {390, 844});
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/tempo-esgotado"));
    QTRY_VERIFY(m_nav->findChild<TimeUpScreen *>());
    auto *page = m_nav->findChild<TimeUpScreen *>();
    ErrorToasts toasts(m_nav.get());
    if (offline)
        m_session.backend().stop();
    test::clickWidget(page->signOutButton());
    QTRY_VERIFY(appRouter().location().startsWith(QLatin1String("/auth")));
    QVERIFY(!authGuardProvider().isLoggedIn());
    QTRY_COMPARE(toasts.messages, errors);
}

void TestSignedInShell::checkAgainLeavesOnceTheLimitNoLongerBlocks()
{
    // A guardian's hour a day, all of it used.
    const QString uid = SupabaseBackend::currentUserId();
    QCOMPARE(m_session.control(QStringLiteral("guardian_link"), Json{{"user_id", uid}, {"daily_limit_minutes", 60}}), 204);
    QCOMPARE(m_session.control(QStringLiteral("usage_today"), Json{{"user_id", uid}, {"seconds", 3600}}), 204);
    (void)test::runTask(GuardianStatusService::instance().refresh(true));
    QVERIFY(UsageTracker::instance().blocked());
    showAt(QStringLiteral("/hoje"), {390, 844});
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/tempo-esgotado"));
    QTRY_VERIFY(m_nav->findChild<TimeUpScreen *>());
    auto *page = m_nav->findChild<TimeUpScreen *>();
    // The guardian unlinks: the fresh status no longer blocks.
    QCOMPARE(m_session.control(QStringLiteral("guardian_link"), Json{{"user_id", uid}, {"remove", true}}), 204);
    test::clickWidget(page->checkAgainButton());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    QVERIFY(!UsageTracker::instance().blocked());
    QVERIFY(m_nav->findChild<MainNavigationScreen *>());
}

void TestSignedInShell::entriesOpenTheirRoutes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("entry");  // accessible name of the control
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("title");  // what the opened page announces
    QTest::addColumn<QString>("back");   // "escape", "alt+left" or "button"
    QTest::newRow("phone bar: settings") << 390 << "/eu" << "Configurações" << "/config" << "Configurações" << "button";
    QTest::newRow("phone bar: edit profile") << 390 << "/eu" << "Editar perfil" << "/profile/ana/edit" << "Editar perfil"
                                             << "escape";
    QTest::newRow("expanded rail: settings") << 1440 << "/hoje" << "Configurações" << "/config" << "Configurações" << "alt+left";
    QTest::newRow("expanded rail: AI") << 1440 << "/hoje" << "Kelvra AI" << "/ai-chat" << "Kelvra AI" << "escape";
    QTest::newRow("compact rail: AI") << 1024 << "/liga" << "Kelvra AI" << "/ai-chat" << "Kelvra AI" << "button";
    QTest::newRow("compact rail: avatar") << 1024 << "/liga" << "Ana · @ana" << "/config" << "Configurações" << "alt+left";
}

// Each entry pushes its page over the shell; the page says what it is and goes back by
// keys or its back button, and the shell's own shortcuts then work without a click.
void TestSignedInShell::entriesOpenTheirRoutes()
{
    QFETCH(int, width);
    QFETCH(QString, from);
    QFETCH(QString, entry);
    QFETCH(QString, opened);
    QFETCH(QString, title);
    QFETCH(QString, back);
    AgeNotifier::instance().update(AgeBracket::adult); // the AI entry is open to adults
    Router::setLocationFollowsPushes(true);
    showAt(from, {width, 900});
    m_nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
    QTRY_COMPARE(appRouter().location(), from);
    auto *shell = m_nav->findChild<MainNavigationScreen *>();
    QVERIFY(shell);
    TapTarget *target = nullptr;
    QTRY_VERIFY([&] {
        for (TapTarget *t : shell->findChildren<TapTarget *>()) {
            if (t->accessibleName() == entry && t->isVisible())
                target = t;
        }
        return target != nullptr;
    }());
    QTRY_VERIFY(target->isEnabled());
    test::saveSnapshot(m_nav.get(), QStringLiteral("shell-%1").arg(width));
    test::clickWidget(target);
    QTRY_COMPARE(appRouter().location(), opened);
    // Pushed on top: the shell stays below it.
    QVERIFY(appRouter().canPop());

    QWidget *top = appRouter().currentPage();
    // Each entry leads to the settings, the AI chat or the profile edit page.
    QWidget *page = top->findChild<ConfigScreen *>();
    if (!page)
        page = top->findChild<AiChatScreen *>();
    if (!page)
        page = top->findChild<ProfileEditScreen *>();
    QVERIFY(page);
    QTRY_VERIFY(page->isVisible());
    QCOMPARE(page->accessibleName(), title);
    test::saveSnapshot(m_nav.get(), QStringLiteral("placeholder-%1").arg(width));
    if (back == QLatin1String("button") && qobject_cast<AiChatScreen *>(page)) {
        const auto visibleBack = [page]() -> AiAppBarButton * {
            for (AiAppBarButton *b : page->findChildren<AiAppBarButton *>())
                if (b->isVisible() && b->accessibleName() == QStringLiteral("Voltar"))
                    return b;
            return nullptr;
        };
        QTRY_VERIFY(visibleBack());
        test::clickWidget(visibleBack());
    } else if (back == QLatin1String("button")) {
        CustomAppBar *bar = nullptr;
        QTRY_VERIFY((bar = page->findChild<CustomAppBar *>()) && bar->isVisible());
        test::clickWidget(bar->backButton());
    }
    else if (back == QLatin1String("escape"))
        QTest::keyClick(m_nav->windowHandle(), Qt::Key_Escape);
    else
        QTest::keyClick(m_nav->windowHandle(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(appRouter().location(), from);
    QTRY_VERIFY(shell->isVisible());
    // The settings page shows transient top-level windows (tooltips, toasts); when the last
    // closes, the offscreen platform leaves no window active, where a desktop's window
    // manager activates the main window again. Do what the window manager does.
    if (!QApplication::activeWindow()) {
        m_nav->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
    }

    QTest::keyClick(m_nav->windowHandle(), Qt::Key_2, Qt::AltModifier);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/praticar"));
    QCOMPARE(shell->currentIndex(), 1);
    Router::setLocationFollowsPushes(false);
}

void TestSignedInShell::railWarmsTheStreakUpFromTheStoredCopy()
{
    // Nothing in memory: only the copy the device keeps.
    QVERIFY(test::runTask(StreakService::instance().clearCache()).finished());
    StreakNotifier::instance().setValue(std::nullopt);
    const QString uid = SupabaseBackend::currentUserId();
    AppStorage::settings().setString(QStringLiteral("streak_v3_") + uid,
                                     toJsonText(StreakData{2, StreakData::dayKey(StudyDay::today()), Clock::now()}.toJson()));
    showAt(QStringLiteral("/hoje"), {1440, 900});
    QTRY_VERIFY(m_nav->findChild<StreakCard *>());
    QTRY_COMPARE(m_nav->findChild<StreakCard *>()->subtitleShown(), QStringLiteral("2 dias de ofensiva"));
    QCOMPARE(StreakNotifier::instance().value()->currentStreak, 2);
}

void TestSignedInShell::railShowsTheGeneratedPortrait()
{
    // The saved configuration goes through the avatar services to the backend's image service
    // and back as a portrait in the rail, in place of the initials shown while it loads.
    QVERIFY(m_session.setProfileColumns(Json{{"avatar_config", Json{{"style", "tovik"}, {"seed", "ana"}}}}));
    QVERIFY(test::runTask(authGuardProvider().refresh()).finished());
    showAt(QStringLiteral("/hoje"), {1440, 900});
    QTRY_VERIFY(m_nav->findChild<RailUserSection *>());
    auto *avatar = m_nav->findChild<RailUserSection *>()->findChild<UserAvatarWidget *>();
    QVERIFY(avatar);
    QTRY_COMPARE_WITH_TIMEOUT(avatar->shows(), UserAvatarWidget::Shows::Portrait, 10000);
    QVERIFY(avatar->portraitView());
    QTRY_VERIFY(avatar->portraitView()->showsPortrait());
    QVERIFY(!avatar->hasFailed());
    QVERIFY(avatar->portraitView()->request().path().startsWith(QStringLiteral("/v1/avatar/")));
}

#include "tst_signed_in_shell.moc"
KELVRA_TEST_CLASS(TestSignedInShell)
