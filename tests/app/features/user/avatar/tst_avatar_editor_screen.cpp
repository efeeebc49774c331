// The editor screen against the local backend: saving, removing and leaving as a student
// does them on both sides of 1024 px, routed and stacked, with what the backend and the
// settings store receive and the toasts shown; the leave guard on a deep link; the
// app bar's states; and, with KELVRA_SNAPSHOT_DIR set, a contact sheet of every tab of
// every style at three window sizes with the portraits drawn by the local service.

#include "features/user/profile/widgets/header/showcase_hero.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "app/features/shell_test_support.h"
#include "avatar_editor_test_support.h"
#include "core/user/avatar/avatar_svg_service.h"
#include "core/user/widgets/avatar_svg_view.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_feature_button.h"
#include "features/user/avatar/avatar_editor_controller.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "features/user/avatar/widgets/avatar_color_swatch.h"
#include "features/user/avatar/widgets/avatar_editor_bar_actions.h"
#include "features/user/avatar/widgets/avatar_option_chip.h"
#include "features/user/avatar/widgets/avatar_option_page.h"
#include "features/user/avatar/widgets/avatar_options_tab_bar.h"
#include "features/user/avatar/widgets/avatar_pill_button.h"
#include "features/user/avatar/widgets/avatar_preview_panel.h"
#include "features/user/avatar/widgets/avatar_style_selector.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "support/multi_test.h"
#include "support/toast_log.h"
#include "support/snapshot.h"

#include <QPainter>
#include <QTest>

using namespace kelvra;

// The tests share one path: open() brings the editor up, press(), answer() and change() act on it
// as a student would, and the task kept in m_routed or m_stacked tells with what value it closed.
// init() and cleanup() run around every data row, so each row gets a fresh backend, a fresh
// sign-up and its own Navigator. The router is the process-wide appRouter(), which is why a test
// first sends it to a known location.
class TestAvatarEditorScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init();
    void cleanup();
    void flows_data();
    void flows();
    void leavingADeepLinkAsksFirst();
    void theProfileTabLeadsToTheEditorAndBack();
    void saveFollowsTheChanges_data();
    void saveFollowsTheChanges();
    void contactSheet();

private:
    void open(QSize size, bool stacked);
    AvatarEditorScreen *editor() const;
    // Any word other than "back" and "remove" ends on the save button, so step names must be spelt
    // exactly.
    void press(const QString &action);   // "save", "remove", "back"
    void answer(const QString &button);  // a button of the dialog on screen
    void change();                       // picks another background colour
    [[nodiscard]] bool saveEnabled() const;

    test::UserWorld m_world;
    QString m_uid;
    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    std::unique_ptr<Navigator> m_nav;
    // Set by open() for a routed editor. After a save or a removal it yields QVariant(true), and
    // an invalid QVariant when the student just leaves.
    std::optional<test::TaskResult<QVariant>> m_routed;
    // Set by open() for a stacked editor. Its bool cannot tell "no result" apart, so leaving
    // without saving yields false. The tests that navigate with go() set neither of the two.
    std::optional<test::TaskResult<bool>> m_stacked;
};

void TestAvatarEditorScreen::init()
{
    // Held through a pointer so that the setting lasts from here to the end of cleanup(), spanning
    // every widget the test builds.
    m_motion = std::make_unique<test::ScopedAppReducedMotion>(true);
    QVERIFY2(m_world.start(), qPrintable(m_world.error()));
    m_uid = m_world.signUp("bia");
    QVERIFY(!m_uid.isEmpty());
    QVERIFY(m_world.session().setProfileColumns(Json{{"onboarding_completed", true}, {"name", "Bia"}, {"username", "bia"},
                                                     {"birth_month", 1}, {"birth_year", 2000}}));
    // Comes after the columns are written, so that whatever the guard reads back is the completed
    // profile and not the bare sign-up.
    QVERIFY(test::runTask(authGuardProvider().refresh()).finished());
}

// Runs after failed rows too, so it must cope with a test that stopped anywhere; resetting an
// empty optional or pointer does nothing. The order matters: toasts go while their window still
// exists, the task results before the navigator, the navigator before the backend its pages talk
// to, and the motion setting last.
void TestAvatarEditorScreen::cleanup()
{
    AppMessage::dismissAll();
    m_routed.reset();
    m_stacked.reset();
    m_nav.reset();
    m_world.stop();
    m_motion.reset();
}

// Returns once the editor has loaded and shows a portrait, with exactly one of m_routed and
// m_stacked started. Neither task is awaited here, because it finishes only when the editor
// closes.
void TestAvatarEditorScreen::open(QSize size, bool stacked)
{
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(size);
    test::showAndWait(m_nav.get());
    appRouter().go(QStringLiteral("/hoje"));
    // The start page must have settled before the editor goes on top: the stacked variant takes
    // currentPage() as its host, and flows() later checks that closing the editor leads back to
    // exactly this location.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    if (stacked)
        m_stacked = test::startTask(AvatarEditorScreen::push(appRouter().currentPage(), m_uid, QStringLiteral("bia")));
    else
        m_routed = test::startTask(appRouter().push(QStringLiteral("/profile/bia/avatar")));
    QTRY_VERIFY(editor() && !editor()->controller()->isLoading());
    // Loading ends before the picture is necessarily there, hence the second wait.
    // saveFollowsTheChanges() relies on it when it checks that the portrait never disappeared.
    QTRY_VERIFY(editor()->preview()->avatar()->showsPortrait());
}

namespace {
// findChildren() also returns hidden widgets, so visibility decides. The result is null when no
// editor is showing, which makes QTRY_VERIFY(!editor()) a wait for the screen to be gone.
AvatarEditorScreen *visibleEditor(QWidget *root)
{
    for (auto *s : root->findChildren<AvatarEditorScreen *>()) {
        if (s->isVisible())
            return s;
    }
    return nullptr;
}
} // namespace

// Looks the screen up anew on every call, so the result follows openings and closings. Null before
// a test has created its navigator.
AvatarEditorScreen *TestAvatarEditorScreen::editor() const
{
    return m_nav ? visibleEditor(m_nav.get()) : nullptr;
}

// Clicks real buttons, whichever form the app bar has. Back is common to both forms; save and
// remove sit in the desktop buttons of the feature bar or in the separate bar actions on narrow
// windows.
void TestAvatarEditorScreen::press(const QString &action)
{
    AvatarEditorScreen *e = editor();
    QVERIFY(e);
    CustomAppBar *bar = e->appBar();
    if (action == QLatin1String("back")) {
        test::clickWidget(bar->backButton());
        return;
    }
    if (bar->isFeatureBar()) {
        const QList<QWidget *> buttons = bar->desktopActionButtons();
        // The desktop buttons are told apart by position alone, remove at 0 and save at 1, so a
        // third button must fail here before a wrong one is clicked. saveEnabled() counts on the
        // same order.
        QCOMPARE(buttons.size(), 2);
        test::clickWidget(buttons.at(action == QLatin1String("remove") ? 0 : 1));
    } else {
        AvatarEditorBarActions *actions = e->barActions();
        // The casts give both branches of the conditional one common type.
        test::clickWidget(action == QLatin1String("remove") ? static_cast<QWidget *>(actions->removeButton())
                                                             : static_cast<QWidget *>(actions->saveButton()));
    }
}

// Takes the accessible name of a button, or "escape" to close the dialog without one. It waits for
// the dialog on both ends: until it can be clicked, and until it is gone, so that a later call
// cannot pick up the one just answered.
void TestAvatarEditorScreen::answer(const QString &button)
{
    QTRY_VERIFY(m_nav->window()->findChild<CustomDialog *>());
    auto *dialog = m_nav->window()->findChild<CustomDialog *>();
    QTRY_VERIFY(dialog->primaryButton()->isVisible());
    if (button == QLatin1String("escape")) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
        // Tries the primary button and otherwise assumes the secondary one; the comparison below
        // catches a name that belongs to neither.
        QWidget *target = dialog->primaryButton()->accessibleName() == button ? static_cast<QWidget *>(dialog->primaryButton())
                                                                               : dialog->secondaryButton();
        QCOMPARE(target->accessibleName(), button);
        test::clickWidget(target);
    }
    QTRY_VERIFY(!m_nav->window()->findChild<CustomDialog *>());
}

// Calls the swatch's handler instead of clicking, because the editor has not been switched to the
// background tab. The colour has to match the one written in the expected configuration of
// flows_data().
void TestAvatarEditorScreen::change()
{
    AvatarOptionPage *background = editor()->page(4);
    for (AvatarColorSwatch *swatch : background->swatches()) {
        if (swatch->value() == QLatin1String("3d1e4d")) {
            swatch->onTap(swatch->value());
            return;
        }
    }
    // Reached only when the page no longer offers this colour; without it the later steps would
    // run on an unchanged avatar.
    QFAIL("no such swatch");
}

// Desktop reads the active state of the button at position 1, the order press() uses. On a narrow
// bar the save button has to be both enabled and visible.
bool TestAvatarEditorScreen::saveEnabled() const
{
    CustomAppBar *bar = editor()->appBar();
    if (bar->isFeatureBar())
        return static_cast<DesktopFeatureButton *>(bar->desktopActionButtons().at(1))->isActive();
    return editor()->barActions()->saveButton()->isEnabled() && editor()->barActions()->saveButton()->isVisible();
}

// Steps run from left to right, so "fail" and "slow", which prepare the backend, have to stand
// before the save or the removal they are meant for. The widths 1023 and 1024 sit on either side
// of the switch to the wide layout: "failing remove" still uses the narrow bar, "remove cancelled"
// already the desktop one.
void TestAvatarEditorScreen::flows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<QStringList>("steps"); // change, fail, slow, save, remove, back, answer:<button>
    QTest::addColumn<QString>("result");    // "true", "none" or "open" (still on screen)
    QTest::addColumn<QString>("sent");      // the last avatar_config the row received, "-" for none
    QTest::addColumn<QStringList>("toasts");

    // The user's id exists only after sign-up, so the table carries $uid and flows() hands the
    // text to configText() together with m_uid.
    const QString changed = QStringLiteral(
        R"({"seed":"$uid","style":"tovik","backgroundColor":"3d1e4d","radius":50,"options":{}})");
    QTest::newRow("phone save") << 390 << false << QStringList{"change", "save"} << "true" << changed << QStringList{};
    QTest::newRow("desktop save, stacked") << 1440 << true << QStringList{"change", "save"} << "true" << changed
                                           << QStringList{};
    QTest::newRow("phone failing save") << 390 << false << QStringList{"change", "fail", "save"} << "open" << "-"
                                        << QStringList{"erro: Erro ao salvar avatar. Tente novamente."};
    // A removal sends an empty object, not null, and closes the editor with the same true as a
    // save.
    QTest::newRow("desktop remove") << 1440 << false << QStringList{"remove", "answer:Remover"} << "true" << "{}"
                                    << QStringList{"ok: Avatar removido."};
    QTest::newRow("phone remove, stacked") << 390 << true << QStringList{"remove", "answer:Remover"} << "true" << "{}"
                                           << QStringList{"ok: Avatar removido."};
    QTest::newRow("remove cancelled") << 1024 << false << QStringList{"remove", "answer:Cancelar"} << "open" << "-"
                                      << QStringList{};
    QTest::newRow("remove dismissed") << 390 << false << QStringList{"remove", "answer:escape"} << "open" << "-"
                                      << QStringList{};
    QTest::newRow("failing remove") << 1023 << false << QStringList{"fail", "remove", "answer:Remover"} << "open" << "-"
                                    << QStringList{"erro: Erro ao remover avatar. Tente novamente."};
    QTest::newRow("leave unchanged") << 390 << false << QStringList{"back"} << "none" << "-" << QStringList{};
    QTest::newRow("leave unchanged, stacked") << 1440 << true << QStringList{"back"} << "none" << "-" << QStringList{};
    QTest::newRow("leave changed, keep editing") << 1440 << false
                                                 << QStringList{"change", "back", "answer:Continuar editando"} << "open"
                                                 << "-" << QStringList{};
    QTest::newRow("leave changed, discard") << 390 << true << QStringList{"change", "back", "answer:Descartar"} << "none"
                                            << "-" << QStringList{};
    // Back is pressed while the delayed request is still on its way. No question appears and the
    // caller gets no result, yet the configuration is still expected to reach the row.
    QTest::newRow("leave during a save") << 1440 << false << QStringList{"change", "slow", "save", "back"} << "none"
                                         << changed << QStringList{};
}

// Plays the steps of a row, then checks three things: how the editor ended, which toasts appeared,
// and what the backend and the settings store hold.
void TestAvatarEditorScreen::flows()
{
    QFETCH(int, width);
    QFETCH(bool, stacked);
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    QFETCH(QString, sent);
    QFETCH(QStringList, toasts);

    open(QSize(width, 844), stacked);
    QCOMPARE(editor()->isWide(), width >= 1024);
    QCOMPARE(editor()->appBar()->isFeatureBar(), width >= 1024);
    test::ToastLog log(m_nav->window());
    // Drops the requests made while signing up and opening, so that the checks on user_profiles
    // below see only what the steps caused.
    m_world.log().clear();
    // Becomes null if the screen is destroyed, so a row ending in "open" can check that this very
    // editor survived and was not replaced by another.
    const QPointer<AvatarEditorScreen> screen(editor());
    for (const QString &step : std::as_const(steps)) {
        // "fail" and "slow" target the same endpoint the save and the removal write to. For an
        // answer, the seven characters of "answer:" are cut off, so "answer:Remover" presses
        // "Remover". Everything unrecognised goes to press().
        if (step == QLatin1String("change"))
            change();
        else if (step == QLatin1String("fail"))
            QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/user_profiles")));
        else if (step == QLatin1String("slow"))
            QVERIFY(m_world.delay(QStringLiteral("/rest/v1/user_profiles"), 400));
        else if (step.startsWith(QLatin1String("answer:")))
            answer(step.mid(7));
        else
            press(step);
    }

    if (result == QLatin1String("open")) {
        // A failing save must have ended first, since the save button and the toasts are checked
        // next.
        QTRY_VERIFY(!screen->controller()->isSaving());
        QTRY_COMPARE(log.shown, toasts);
        QVERIFY(editor() == screen);
        // After a refused save or "Continuar editando" the student's choice must still be there
        // and still be savable.
        if (steps.contains(QStringLiteral("change")))
            QVERIFY(screen->controller()->hasChanges() && saveEnabled());
        // Only one of the tasks was started, and it must still be pending while the editor is up.
        QVERIFY(!(m_routed ? m_routed->finished() : m_stacked->finished()));
    } else {
        if (m_routed) {
            QTRY_VERIFY(m_routed->finished());
            // "none" means an invalid QVariant here, but plain false for the stacked task below.
            QCOMPARE(m_routed->value(), result == QLatin1String("true") ? QVariant(true) : QVariant());
        } else {
            QTRY_VERIFY(m_stacked->finished());
            QCOMPARE(m_stacked->value(), result == QLatin1String("true"));
        }
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje")); // only the editor went
        QTRY_VERIFY(!editor());
        QTRY_COMPARE(log.shown, toasts);
    }

    // Null means that nothing may be sent. The "{}" of a removal is an empty object and not null,
    // so it takes the first branch and is compared like a save.
    const Json expected = sent == QLatin1String("-") ? Json() : test::configText(sent, m_uid);
    if (!expected.is_null()) {
        // Even a save left behind completes: the row and the stored copy receive it.
        QTRY_VERIFY(!m_world.log().bodies(QStringLiteral("user_profiles")).empty());
        // Takes the latest body, and waits, because in the slow row the request may still be
        // travelling after the editor has closed.
        QTRY_COMPARE(toJsonText(m_world.log().bodies(QStringLiteral("user_profiles")).back()["avatar_config"]),
                     toJsonText(expected));
        // A removal leaves no stored copy at all.
        const Json kept = expected.empty() ? Json() : expected;
        QTRY_COMPARE(toJsonText(test::storedCopy(m_uid)), toJsonText(kept));
    } else {
        // Only successful PATCH requests count. In the failing rows a request does go out, but its
        // error status keeps the count at 0.
        int patches = 0;
        for (const auto &e : m_world.log().to(QStringLiteral("user_profiles")))
            patches += e.method == "PATCH" && e.status < 300 ? 1 : 0;
        QCOMPARE(patches, 0);
    }
}

// Uses go() and not open(), so there is no task to ask for a result; the location and the presence
// of the editor tell what happened.
void TestAvatarEditorScreen::leavingADeepLinkAsksFirst()
{
    // Opened by a link (the profile page built below it): with changes, neither the app
    // bar's back nor Escape leaves before the question is answered, and no fallback of
    // the page's guard takes the student elsewhere meanwhile.
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(390, 844);
    test::showAndWait(m_nav.get());
    appRouter().go(QStringLiteral("/profile/bia/avatar"));
    QTRY_VERIFY(editor() && !editor()->controller()->isLoading());
    // Kept as the router reports it once the editor is up, to prove that "Continuar editando"
    // leaves the location untouched.
    const QString location = appRouter().location();
    change();
    press(QStringLiteral("back"));
    answer(QStringLiteral("Continuar editando"));
    // The first question must be fully closed in the screen's own state before Escape asks a
    // second time.
    QTRY_VERIFY(!editor()->isAskingToLeave());
    QVERIFY(editor()->controller()->hasChanges());
    QCOMPARE(appRouter().location(), location);
    // Sent to the navigator and not to the editor, so this also covers the key's way to the page
    // on top.
    QTest::keyClick(m_nav.get(), Qt::Key_Escape);
    answer(QStringLiteral("Descartar"));
    QTRY_VERIFY(!editor());
    // Discarding uncovers the profile page that the link built underneath.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/profile/bia"));
}

// Covers the way in from the student's own profile, where the address names no user: the editor
// must know the username by itself, and back must return to /eu and not to /profile/bia.
void TestAvatarEditorScreen::theProfileTabLeadsToTheEditorAndBack()
{
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(1280, 800);
    test::showAndWait(m_nav.get());
    appRouter().go(QStringLiteral("/eu"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/eu"));
    // The own profile's framed avatar leads to the editor.
    QWidget *link = nullptr;
    // The assignment sits inside the macro so that the search repeats until a visible hero has its
    // avatar; link then holds the result of the last try.
    QTRY_VERIFY((link = [&]() -> QWidget * {
        for (auto *hero : m_nav->findChildren<ShowcaseHero *>())
            if (hero->isVisible() && hero->avatar())
                return hero->avatar();
        return nullptr;
    }()));
    test::clickWidget(link);
    QTRY_VERIFY(editor() && !editor()->controller()->isLoading());
    QCOMPARE(editor()->username(), QStringLiteral("bia"));
    press(QStringLiteral("back"));
    QTRY_VERIFY(!editor());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/eu"));
}

// One width for each form of the app bar, so both branches of saveEnabled() are exercised.
void TestAvatarEditorScreen::saveFollowsTheChanges_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("phone") << 390;
    QTest::newRow("desktop") << 1440;
}

// Follows the save button from untouched to changed, back to the saved state and to changed again,
// without ever sending a save.
void TestAvatarEditorScreen::saveFollowsTheChanges()
{
    QFETCH(int, width);
    open(QSize(width, 900), false);
    AvatarEditorScreen *e = editor();
    QVERIFY(!saveEnabled());
    // The style pills: the current one filled, another one clears every choice.
    const QList<AvatarPillButton *> pills = e->styleSelector()->pills();
    // Position 0 is the saved style, tovik; position 2 is lorelei, as the checks further down
    // confirm.
    QVERIFY(pills.at(0)->isSelected() && !pills.at(1)->isSelected());
    AvatarOptionChip *smile = nullptr;
    for (AvatarOptionChip *chip : e->page(0)->chips())
        smile = chip->accessibleName() == QLatin1String("Sorriso") ? chip : smile;
    QVERIFY(smile);
    // A real click works here because the first tab is the one showing after open().
    test::clickWidget(smile);
    QVERIFY(smile->isSelected());
    QVERIFY(saveEnabled());
    // The portrait's request carries the choice, which proves that the chip reached the preview
    // and not only its own highlight.
    const QUrl changedRequest = e->preview()->avatar()->request();
    QVERIFY(changedRequest.query().contains(QStringLiteral("mouth=smile")));
    test::clickWidget(pills.at(2));
    QCOMPARE(e->controller()->currentStyle(), QStringLiteral("lorelei"));
    QVERIFY(pills.at(2)->isSelected() && !pills.at(0)->isSelected());
    // The first tab now offers lorelei's values. The chips of the former style, smile included,
    // are not used past this point.
    QCOMPARE(e->page(0)->chips().first()->accessibleName(), QStringLiteral("Variante 1"));
    // Coming back to tovik matches the saved configuration only because switching dropped the
    // mouth chosen before. Had it been remembered, the save button would stay enabled.
    test::clickWidget(pills.at(0));
    QVERIFY(!saveEnabled()); // back to the saved configuration: nothing to save
    // The preview keeps showing a portrait through every change.
    QVERIFY(e->preview()->avatar()->showsPortrait());
    // "Aleatório" always counts as a change.
    test::clickWidget(e->preview()->randomizeButton());
    QVERIFY(saveEnabled());
    // Swiping tabs: the tab bar follows the page view.
    e->tabBar()->onPick(3);
    // The page view may need a moment to arrive; once it has, the tab bar must already agree, so
    // that is checked without waiting.
    QTRY_COMPARE(e->pageView()->currentPage(), 3);
    QCOMPARE(e->tabBar()->current(), 3);
}

// Draws one sheet per window size, with a row for each style and a column for each tab. It opens
// and closes the editor itself for every size, since init() and cleanup() run only once around the
// whole loop.
void TestAvatarEditorScreen::contactSheet()
{
    if (qEnvironmentVariable("KELVRA_SNAPSHOT_DIR").isEmpty())
        QSKIP("pictures only on request (KELVRA_SNAPSHOT_DIR)");
    const QList<QSize> sizes{{390, 844}, {1024, 768}, {1440, 900}};
    const QStringList styles{"tovik", "openPeeps", "lorelei"};
    for (const QSize size : sizes) {
        open(size, false);
        AvatarEditorScreen *e = editor();
        // Large windows are halved to keep the sheet manageable. 1440x900 gives cells of 720x450
        // and a sheet of 3600x1350; 1024x768 gives cells of 512x384 and a sheet of 2560x1152.
        const qreal scale = size.width() > 1000 ? 0.5 : 0.75;
        const QSize cell = (QSizeF(size) * scale).toSize();
        QImage sheet(cell.width() * 5, cell.height() * 3, QImage::Format_ARGB32);
        sheet.fill(Qt::black);
        QPainter p(&sheet);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int row = 0; row < styles.size(); ++row) {
            e->controller()->setStyle(styles.at(row));
            for (int tab = 0; tab < 5; ++tab) {
                e->tabBar()->onPick(tab);
                QTRY_COMPARE(e->pageView()->currentPage(), tab);
                // Waits until the service holds the picture for exactly the current request, so no
                // shot shows the portrait of the style before.
                QTRY_VERIFY(AvatarSvgService::instance().peek(e->preview()->avatar()->request()).has_value());
                QTest::qWait(30); // the view takes the portrait on its next turn
                const QImage shot = m_nav->grab().toImage().scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                p.drawImage(tab * cell.width(), row * cell.height(), shot);
            }
        }
        // The painter has to let go of the image before it is saved.
        p.end();
        const QString name = QStringLiteral("avatar_editor_%1x%2").arg(size.width()).arg(size.height());
        QDir().mkpath(qEnvironmentVariable("KELVRA_SNAPSHOT_DIR"));
        QVERIFY(sheet.save(QDir(qEnvironmentVariable("KELVRA_SNAPSHOT_DIR")).filePath(name + QStringLiteral(".png"))));
        test::saveSnapshot(m_nav.get(), name + QStringLiteral("_last"));
        // The loop ends on lorelei, which differs from the saved style. Without the reset, back
        // would bring up the leave question and the wait for the editor to go would fail.
        e->controller()->resetToSaved();
        QVERIFY(!e->controller()->hasChanges());
        press(QStringLiteral("back"));
        QTRY_VERIFY(!editor());
        // The same order as in cleanup(), so the next size starts with no old task and no old
        // window.
        m_routed.reset();
        m_nav.reset();
    }
}

KELVRA_TEST_CLASS(TestAvatarEditorScreen)
#include "tst_avatar_editor_screen.moc"
