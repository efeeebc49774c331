// A new student's first run, the way a person does it: past the presentation, create the
// account on the sign-in page, fill the first profile, arrive in the home shell, sign out,
// and sign in again. Controls are found by what they announce, as a person reads them.

#include "e2e_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/user/auth/auth_page.h"
#include "features/user/onboarding/onboarding_screen.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_desktop.h"
#include "features/user/presentation/presentation_screen.h"
#include "features/user/presentation/widgets/presentation_index_rail.h"
#include "platform/ui/page_view.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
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

// The first-profile form: the texts in order, then the first olympiad, level, goal and
// daily time on offer.
void fillOnboarding(QWidget *page, const QStringList &texts)
{
    const auto fields = page->findChildren<QLineEdit *>();
    QCOMPARE(fields.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        fields[i]->setText(texts[i]);
    const auto lists = page->findChildren<QListWidget *>();
    QCOMPARE(lists.size(), 2);
    QTRY_VERIFY(lists[0]->count() > 0);
    for (QListWidget *list : lists)
        list->item(0)->setCheckState(Qt::Checked);
    for (QComboBox *box : page->findChildren<QComboBox *>()) {
        if (box->accessibleName() != QLatin1String("Estado"))
            box->setCurrentIndex(1);
    }
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("AuthSubmit")), Qt::LeftButton);
}

} // namespace

class TestFirstRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The application's own fonts and pictures, as the start-up sequence loads them.
        AppPaths::setDataFolder(kelvra::test::buildDataPath());
        registerPackedFonts(kelvra::test::buildDataPath());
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

private:
    void openApp()
    {
        m_nav = std::make_unique<Navigator>(&appRouter());
        m_nav->resize(1440, 900);
        m_nav->show();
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
    fillOnboarding(shown<OnboardingScreen>(m_nav.get()),
                   {QStringLiteral("Olga Dias"), QStringLiteral("olga"), QString(), QStringLiteral("3"), QStringLiteral("2008")});

    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    QTRY_VERIFY(shown<MainNavigationScreen>(m_nav.get()));
    QTRY_VERIFY(test::visibleNamed(m_nav.get(), QStringLiteral("Hoje")));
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

KELVRA_TEST_CLASS(TestFirstRun)
#include "tst_first_run.moc"
