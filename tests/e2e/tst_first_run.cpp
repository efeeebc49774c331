// A new student's first run, the way a person does it: past the presentation, create the
// account on the sign-in page, walk the six onboarding pages, arrive in the home shell, sign out,
// and sign in again. Controls are found by what they announce, as a person reads them.

#include "e2e_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/user/auth/auth_page.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/onboarding_screen.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_desktop.h"
#include "features/user/presentation/presentation_screen.h"
#include "features/user/presentation/widgets/presentation_index_rail.h"
#include "platform/ui/page_view.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/deep_link_inbox.h"
#include "shell/login_callback_links.h"
#include "core/db/app_storage.h"
#include "core/user/streak/streak_notifier.h"
#include "support/coro_test.h"
#include "support/http_probe.h"
#include "support/local_session.h"
#include "support/request_log.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// The page of type T on screen once its entrance has ended.
template <typename T>
T *shown(QWidget *root)
{
    for (T *page : root->findChildren<T *>()) {
        if (page->isVisible() && page->mapTo(root, QPoint(0, 0)) == QPoint(0, 0))
            return page;
    }
    return nullptr;
}

void type(QWidget *page, const QStringList &values)
{
    const auto fields = page->findChildren<QLineEdit *>();
    QCOMPARE(fields.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        fields[i]->setText(values[i]);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("AuthSubmit")), Qt::LeftButton);
}

// Types text into the field that announces name.
void typeInto(QWidget *root, const QString &name, const QString &text)
{
    QLineEdit *field = nullptr;
    for (QLineEdit *edit : root->findChildren<QLineEdit *>()) {
        if (edit->isVisible() && edit->accessibleName() == name)
            field = edit;
    }
    QVERIFY2(field, qPrintable(name));
    field->setFocus();
    QTest::keyClicks(field, text);
}

// Picks text in the list that announces name, as the list's own choice does.
void pickIn(QWidget *root, const QString &name, const QString &text)
{
    QComboBox *list = nullptr;
    for (QComboBox *box : root->findChildren<QComboBox *>()) {
        if (box->isVisible() && box->accessibleName() == name)
            list = box;
    }
    QVERIFY2(list, qPrintable(name));
    const int at = list->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    list->setCurrentIndex(at);
    Q_EMIT list->activated(at);
}

// The link of the newest sign-up mail to email in the backend's outbox; empty while none.
QUrl mailedSignUpLink(const LocalSession &session, const QString &email)
{
    QUrl url = session.backend().baseUrl().resolved(QUrl(QStringLiteral("/__test/outbox")));
    url.setQuery(QStringLiteral("email=") + QString::fromLatin1(QUrl::toPercentEncoding(email)));
    const auto doc = parseJson(test::probeGet(url).body);
    QUrl found;
    if (doc && doc->contains("messages"))
        for (const Json &m : (*doc)["messages"])
            if (readString(m, "kind") == QLatin1String("signup"))
                found = QUrl(readString(m, "link"));
    return found;
}

} // namespace

class TestFirstRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The application's own fonts and pictures, as the start-up sequence loads them.
        kelvra::test::useBuildData();
    }
    // Every case starts on a fresh installation: the presentation not yet seen.
    void init()
    {
        kelvra::test::failOnPaintWarnings();
        QVERIFY2(m_session.start(LocalSession::Presentation::notSeen), qPrintable(m_session.error()));
    }
    void cleanup()
    {
        m_nav.reset();
        m_session.stop();
    }
    void fromThePresentationToTheHomeShellAndBack();
    void signInFromThePresentationAndASecondStartSkipsIt();
    void aBioTypedAfterTheMailedLinkIsKept();

private:
    void openApp()
    {
        m_nav = std::make_unique<Navigator>(&appRouter());
        m_nav->resize(1440, 900);
        m_nav->show();
    }
    // The six pages: identity with the @ check and the avatar editor, then state,
    // olympiad, level, goal and daily time, each closed with "Continuar".
    void walkOnboarding(const QString &bio = {})
    {
        OnboardingScreen *screen = shown<OnboardingScreen>(m_nav.get());
        typeInto(screen, QStringLiteral("Nome no cartão"), QStringLiteral("Olga Dias"));
        typeInto(screen, QStringLiteral("Seu @"), QStringLiteral("olga"));
        if (!bio.isEmpty()) {
            auto *field = test::visibleOf<QPlainTextEdit>(screen);
            QVERIFY(field && field->accessibleName() == QLatin1String("Bio (opcional)"));
            field->setFocus();
            // Key by key, as typed: Enter for each line break.
            for (const QChar c : bio) {
                if (c == u'\n')
                    QTest::keyClick(field, Qt::Key_Return);
                else
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            QCOMPARE(field->toPlainText(), bio);
        }
        pickIn(screen, QStringLiteral("Mês"), QStringLiteral("Março"));
        pickIn(screen, QStringLiteral("Ano"), QStringLiteral("2008"));

        // The avatar editor on top, saved, and the configuration back on the page.
        press(QStringLiteral("Editar"));
        QTRY_VERIFY(test::visibleNamed(m_nav.get(), QStringLiteral("Aleatório")));
        press(QStringLiteral("Aleatório"));
        press(QStringLiteral("Salvar"));
        QTRY_VERIFY(screen->controller()->data().avatarConfig.has_value());
        QTRY_VERIFY(shown<OnboardingScreen>(m_nav.get()) == screen);

        proceed(screen);
        press(QStringLiteral("Paraíba"));
        proceed(screen);
        press(QStringLiteral("Olimpíada Mandacaru de Matemática"));
        proceed(screen);
        pressStarting(QStringLiteral("Já competi"));
        proceed(screen);
        press(QStringLiteral("Dominar a teoria"));
        proceed(screen);
        pressStarting(QStringLiteral("Intensivo"));
        proceed(screen);
    }
    // "Continuar" once the page allows it; then the next page at rest (the last one
    // completes instead).
    void proceed(OnboardingScreen *screen)
    {
        OnboardingPrimaryButton *button = screen->continueButton();
        QTRY_VERIFY(button->isActive());
        const int page = screen->controller()->currentPage();
        QTest::mouseClick(button, Qt::LeftButton);
        if (page + 1 < screen->controller()->pageCount())
            QTRY_COMPARE(screen->pageView()->position(), double(page + 1));
    }
    // Clicks the visible control whose announced name starts with prefix, on the page
    // the page view shows.
    void pressStarting(const QString &prefix)
    {
        QWidget *control = nullptr;
        QTRY_VERIFY2((control = startingWith(prefix)), qPrintable(prefix));
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
    QWidget *startingWith(const QString &prefix) const
    {
        for (QWidget *w : m_nav->findChildren<QWidget *>()) {
            if (w->isVisible() && w->accessibleName().startsWith(prefix) && m_nav->rect().contains(w->mapTo(m_nav.get(), w->rect().center())))
                return w;
        }
        return nullptr;
    }
    // Clicks the visible control that announces name.
    void press(const QString &name)
    {
        QWidget *control = nullptr;
        QTRY_VERIFY2((control = test::visibleNamed(m_nav.get(), name)), qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton);
    }

    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
};

void TestFirstRun::fromThePresentationToTheHomeShellAndBack()
{
    openApp();
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/presentation"), 15000); // through the splash
    PresentationScreen *tour = nullptr;
    QTRY_VERIFY((tour = shown<PresentationScreen>(m_nav.get())));
    PresentationController *slides = tour->controller();
    if (kelvra::test::snapshotsWanted())
        QTest::qWait(300); // let the page's entrance settle for the pictures
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("e2e-presentation-1440"));
    m_nav->resize(390, 844);
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("e2e-presentation-390"));
    m_nav->resize(1440, 900);

    // Paged by a key, a mouse drag, the forward arrow and the index rail.
    QTest::keyClick(tour, Qt::Key_Right);
    QTRY_COMPARE(slides->index(), 1);
    ui::PageView *pages = tour->layout()->pageView();
    // Over the copy, which leaves the drag to the page view.
    const QPoint middle(pages->width() * 2 / 5, pages->height() / 2);
    QTest::mousePress(pages, Qt::LeftButton, {}, middle);
    QTest::mouseMove(pages, middle - QPoint(pages->width() / 6, 0));
    QTest::mouseRelease(pages, Qt::LeftButton, {}, middle - QPoint(pages->width() * 3 / 10, 0));
    QTRY_COMPARE(slides->index(), 2);
    press(QStringLiteral("Próximo"));
    QTRY_COMPARE(slides->index(), 3);
    auto *rail = qobject_cast<PresentationDesktop *>(tour->layout())->rail();
    QTest::mouseClick(rail, Qt::LeftButton, {}, rail->entryRect(8).center().toPoint());
    QTRY_COMPARE(slides->index(), 8);
    press(QStringLiteral("Criar conta grátis"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth/signup"));
    QTRY_VERIFY(shown<AuthPage>(m_nav.get()) && shown<AuthPage>(m_nav.get())->controller()->mode() == AuthMode::signup);
    type(shown<AuthPage>(m_nav.get()), {LocalSession::email("olga"), QString::fromLatin1(LocalSession::kPassword)});

    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
    m_session.remember(SupabaseBackend::currentUserId());
    QTRY_VERIFY(shown<OnboardingScreen>(m_nav.get()));
    kelvra::test::RequestLog log(m_session.backend());
    walkOnboarding();

    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/hoje"), 15000);
    QTRY_VERIFY(shown<MainNavigationScreen>(m_nav.get()));
    // The completion ran once, in its order: the answers, then the first study day; the
    // draft is gone from the settings store.
    QTRY_COMPARE(log.count(QStringLiteral("rpc/update_daily_streak")), 1);
    QCOMPARE(log.count(QStringLiteral("rpc/complete_onboarding")), 1);
    // Between them, the session guard's refresh read the profile back (it is awaited
    // before the streak starts).
    int completed = -1;
    int streak = -1;
    int reread = -1;
    for (int i = 0; i < int(log.entries().size()); ++i) {
        const QString &path = log.entries()[size_t(i)].path;
        if (path.endsWith(QLatin1String("/rpc/complete_onboarding")))
            completed = i;
        if (path.endsWith(QLatin1String("/rpc/update_daily_streak")))
            streak = i;
        if (completed >= 0 && reread < 0 && path.startsWith(QLatin1String("/rest/v1/user_profiles")))
            reread = i;
    }
    QVERIFY2(completed >= 0 && completed < reread && reread < streak,
             qPrintable(QStringLiteral("%1 %2 %3").arg(completed).arg(reread).arg(streak)));
    QVERIFY(!AppStorage::settings().contains(QStringLiteral("onboarding_draft_v2")));
    QTRY_COMPARE(StreakNotifier::instance().displayStreak(0), 1);
    QTRY_VERIFY(test::visibleNamed(m_nav.get(), QStringLiteral("Hoje")));
    if (kelvra::test::snapshotsWanted())
        QTest::qWait(600); // let the shell's own entrance settle for the picture
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("e2e-home-1440"));

    // Signed out later in the same run, the student meets sign-in, not the presentation.
    QVERIFY(m_session.signOut());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
    QVERIFY(m_session.signIn(LocalSession::email("olga")));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    QCOMPARE(authGuardProvider().profile()->name, QStringLiteral("Olga Dias"));
}

void TestFirstRun::signInFromThePresentationAndASecondStartSkipsIt()
{
    openApp();
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/presentation"), 15000);
    press(QStringLiteral("Pular apresentação"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
    QTRY_VERIFY(shown<AuthPage>(m_nav.get()) && shown<AuthPage>(m_nav.get())->controller()->mode() == AuthMode::login);

    // The next start reads the flag back from the settings file and opens sign-in.
    m_nav.reset();
    QVERIFY2(m_session.restartApp(), qPrintable(m_session.error()));
    QSignalSpy visited(&appRouter(), &Router::locationChanged);
    openApp();
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/auth"), 15000);
    QTRY_VERIFY(shown<AuthPage>(m_nav.get()));
    for (const QList<QVariant> &change : std::as_const(visited))
        QVERIFY(change.at(0).toString() != QLatin1String("/presentation"));
}

// Signed up with the address to confirm, signed in by the mailed link, the student writes
// a bio near the limit on the first page: at the end of the onboarding it is the
// profile's, and the draft that held it is gone.
void TestFirstRun::aBioTypedAfterTheMailedLinkIsKept()
{
    LoginCallbackLinks::install();
    QCOMPARE(m_session.control(QStringLiteral("auth_settings"), Json{{"auto_confirm", false}}), 200);
    openApp();
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/presentation"), 15000);
    press(QStringLiteral("Pular apresentação"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
    appRouter().go(QStringLiteral("/auth/signup"));
    QTRY_VERIFY(shown<AuthPage>(m_nav.get()) && shown<AuthPage>(m_nav.get())->controller()->mode() == AuthMode::signup);
    const QString email = LocalSession::email("olga");
    type(shown<AuthPage>(m_nav.get()), {email, QString::fromLatin1(LocalSession::kPassword)});
    QUrl link;
    QTRY_VERIFY((link = mailedSignUpLink(m_session, email)).isValid());
    QVERIFY(!authGuardProvider().isLoggedIn());

    // The browser follows the link; the verify step sends it back into the app.
    const auto answer = test::probeGet(link);
    QVERIFY2(answer.status >= 300 && answer.status < 400, qPrintable(QString::number(answer.status)));
    const QUrl back(QString::fromLatin1(answer.location));
    QVERIFY2(LoginCallbackLinks::isLoginCallback(back), qPrintable(back.toString()));
    system::DeepLinkInbox::instance().deliver(back);
    QTRY_VERIFY(authGuardProvider().isLoggedIn());
    m_session.remember(SupabaseBackend::currentUserId());
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/onboarding"), 15000);
    QTRY_VERIFY(shown<OnboardingScreen>(m_nav.get()));

    // 183 characters over three lines, within the rule of 200 and five line breaks.
    const QString bio = QStringLiteral("Estudo para a OBMEP e a OBF desde o nono ano. Gosto de geometria plana, de problemas de "
                                       "contagem e de física de movimento.\nTreino toda noite.\nQuero uma medalha de ouro neste ano, sim!");
    QCOMPARE(bio.size(), 183);
    walkOnboarding(bio);
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/hoje"), 15000);
    // The backend's row holds it, and the profile the app reads back from it.
    auto row = test::runTask(SupabaseBackend::client()
                                 .from(QStringLiteral("user_profiles"))
                                 .select(QStringLiteral("bio"))
                                 .eq(QStringLiteral("user_id"), SupabaseBackend::currentUserId())
                                 .single()
                                 .execute());
    QVERIFY(row.finished() && !row.failed());
    QCOMPARE(readString(row.value().data, "bio"), bio);
    QTRY_COMPARE(authGuardProvider().profile() ? authGuardProvider().profile()->bio.value_or(QString()) : QString(), bio);
    QTRY_VERIFY_WITH_TIMEOUT(!AppStorage::settings().contains(QStringLiteral("onboarding_draft_v2")), 10000);
}

KELVRA_TEST_CLASS(TestFirstRun)
#include "tst_first_run.moc"
