// What the window shows of the navigation rail after the walks that cover the shell and
// leave it again (the bank resized through every form and left with "Voltar", the bank
// left with Escape, the avatar editor left with "Salvar"), with the page transitions
// running: the pixels on screen, read back from the window's own backing store, must be
// those of a shell freshly built at the same size. A widget that claims to paint its whole
// rectangle and does not leaves the covering page's pixels there.

#include "core/db/app_storage.h"
#include "core/services/acquisition_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "shell_test_support.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>

using namespace kelvra;
using test::LocalSession;

namespace {

// The pixels the window shows under w.
QImage shownPixels(QWidget *w)
{
    QWidget *window = w->window();
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the window shows of the rail, with the portraits blanked: a portrait just saved
// reaches the two shells' image caches at its own time, which is not what is compared.
QImage shownRail(QWidget *rail)
{
    QImage image = shownPixels(rail);
    QPainter p(&image);
    for (UserAvatarWidget *avatar : rail->findChildren<UserAvatarWidget *>()) {
        if (avatar->isVisible())
            p.fillRect(QRect(avatar->mapTo(rail, QPoint(0, 0)), avatar->size()), Qt::magenta);
    }
    return image;
}

// The visible widget under root that announces name, deepest first.
QWidget *named(QWidget *root, const QString &name)
{
    QWidget *found = nullptr;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isVisible() && w->accessibleName() == name && w->width() > 0)
            found = w;
    }
    return found;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestShellRepaint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init()
    {
        test::failOnPaintWarnings();
        m_motion = std::make_unique<test::ScopedAppReducedMotion>(false);
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QTRY_VERIFY(authGuardProvider().isInitialized());
        QVERIFY(!m_session.signUp(LocalSession::email("rui")).isEmpty());
        QTRY_VERIFY(authGuardProvider().isLoggedIn());
        QVERIFY(m_session.setProfileColumns(Json{{"onboarding_completed", true}, {"name", "Rui"}, {"username", "rui"},
                                                 {"birth_month", 1}, {"birth_year", 2000}}));
        auto refreshed = test::runTask(authGuardProvider().refresh());
        QVERIFY(refreshed.finished() && !refreshed.failed());
        // The welcome survey was answered: no entry dialog comes over what is compared.
        AppStorage::settings().setBool(AcquisitionService::decidedKey(SupabaseBackend::currentUserId()), true);
        AcquisitionService::instance().clear();
        Router::setLocationFollowsPushes(true);
    }
    void cleanup()
    {
        Router::setLocationFollowsPushes(false);
        m_fresh.reset();
        m_nav.reset();
        m_session.stop();
        test::resetShellWorld();
        m_motion.reset();
    }

    void railAfterACoveringPageLeaves_data();
    void railAfterACoveringPageLeaves();

private:
    // The rail of a shell built now at size, in a window of its own.
    CustomNavigationRail *freshRail(QSize size)
    {
        m_fresh = test::windowOf(size);
        auto *shell = new MainNavigationScreen(0, m_fresh.get());
        shell->resize(size);
        test::showAndWait(m_fresh.get());
        return shell->findChild<CustomNavigationRail *>();
    }

    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
    std::unique_ptr<QWidget> m_fresh;
};

void TestShellRepaint::railAfterACoveringPageLeaves_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("page");      // pushed over the shell
    QTest::addColumn<QList<int>>("widths"); // the window's widths while it is on top
    QTest::addColumn<QString>("leave");     // "Voltar", "escape" or "Salvar"
    for (const int width : {1440, 1024}) {
        const QByteArray w = QByteArray::number(width);
        QTest::addRow("%s: bank through every form, Voltar", w.constData())
            << width << "/questions" << QList<int>{1024, 390, width} << "Voltar";
        QTest::addRow("%s: bank, Escape", w.constData()) << width << "/questions" << QList<int>{} << "escape";
        QTest::addRow("%s: avatar editor, Salvar", w.constData())
            << width << "/profile/rui/avatar" << QList<int>{} << "Salvar";
    }
}

void TestShellRepaint::railAfterACoveringPageLeaves()
{
    QFETCH(int, width);
    QFETCH(QString, page);
    QFETCH(QList<int>, widths);
    QFETCH(QString, leave);
    const QSize size(width, 900);
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(size);
    test::showAndWait(m_nav.get());
    m_nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
    appRouter().go(QStringLiteral("/hoje"));
    QTRY_VERIFY(m_nav->findChild<MainNavigationScreen *>());
    QTRY_VERIFY(!m_nav->isTransitioning());
    settle();

    appRouter().push(page);
    QTRY_COMPARE(appRouter().location(), page);
    QTRY_VERIFY(!m_nav->isTransitioning());
    QWidget *top = page.startsWith(QLatin1String("/questions"))
                       ? static_cast<QWidget *>(m_nav->findChild<QuestionsScreen *>())
                       : m_nav->findChild<AvatarEditorScreen *>();
    QVERIFY(top);
    QTRY_VERIFY(top->isVisible());
    settle();
    for (const int w : std::as_const(widths)) {
        m_nav->resize(w, size.height());
        QTRY_COMPARE(top->width(), w);
        settle();
    }

    if (leave == QLatin1String("escape")) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_nav.get(), Qt::Key_Escape);
    } else {
        if (leave == QLatin1String("Salvar")) {
            // A change to save: the preview's "Aleatório".
            QWidget *shuffle = nullptr;
            QTRY_VERIFY((shuffle = named(top, QStringLiteral("Aleatório"))) && shuffle->isEnabled());
            test::clickWidget(shuffle);
        }
        QWidget *button = nullptr;
        QTRY_VERIFY((button = named(top, leave)) && button->isEnabled());
        test::clickWidget(button);
    }
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    QTRY_VERIFY(!m_nav->isTransitioning());
    // The pointer leaves the rail, so no hover tints what is compared.
    QTest::mouseMove(m_nav->windowHandle(), QPoint(size.width() - 10, size.height() - 10));
    settle();

    auto *shell = m_nav->findChild<MainNavigationScreen *>();
    QVERIFY(shell);
    CustomNavigationRail *rail = shell->findChild<CustomNavigationRail *>();
    QVERIFY(rail && rail->isVisible());
    CustomNavigationRail *fresh = freshRail(size);
    QVERIFY(fresh);
    QCOMPARE(rail->size(), fresh->size());
    const auto keep = qScopeGuard([&] {
        const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
        if (dir.isEmpty() || !QTest::currentTestFailed())
            return;
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        shownRail(rail).save(dir + QStringLiteral("/rail-shown-") + tag + QStringLiteral(".png"));
        shownRail(fresh).save(dir + QStringLiteral("/rail-fresh-") + tag + QStringLiteral(".png"));
        m_nav->screen()->grabWindow(m_nav->winId()).save(dir + QStringLiteral("/window-shown-") + tag + QStringLiteral(".png"));
    });
    QTRY_VERIFY_WITH_TIMEOUT(shownRail(rail) == shownRail(fresh), 5000);
    test::saveSnapshot(m_nav.get(), QStringLiteral("rail-after-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
}

#include "tst_shell_repaint.moc"
KELVRA_TEST_CLASS(TestShellRepaint)
