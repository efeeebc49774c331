/*
 * Runs CustomAppBar in shown windows and checks which of its two forms appears, how tall it is,
 * and what its back, AI and desktop action buttons do. Some tests put a bar straight into a bare
 * window; those about navigation build a RoutedApp, whose Router and Navigator open a page with a
 * bar on top, and then read the object name of the top page. Expected values come from the data
 * functions, where width and feature icon together select the form. Motion setting, toasts, router
 * flag and age bracket are shared by the process, so they are set or reset around the tests.
 */
#include "core/app/app_paths.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/user/age/age_notifier.h"
#include "core/widgets/desktop_feature_button.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "widgets_test_support.h"

#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kelvra;

namespace {
// The glyph itself is not checked. The tests only need a nonzero value, since 0 is how they ask
// for a bar without a feature icon.
constexpr char32_t kTimer = 0xE1E0;

// A page whose top is the bar under test.
QWidget *pageWith(CustomAppBarOptions options)
{
    // The page has no parent, so the caller takes ownership; the layout makes the bar a child of
    // it. Zero margins let the bar span the full page width, and the stretch takes the spare
    // height so the bar stays at the top.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new CustomAppBar(std::move(options)));
    column->addStretch(1);
    return page;
}

// Accepts null, so the result of topWidget() can be passed in unchecked. Also returns null when
// the page holds no bar, as with the plain label pages.
CustomAppBar *barOf(QWidget *page)
{
    return page ? page->findChild<CustomAppBar *>() : nullptr;
}

// The navigator is declared after the router it points to, so it is destroyed first. The page
// builder and the back callbacks capture this, so the object must stay where it was constructed.
struct RoutedApp {
    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> navigator;
    QStringList backs; // page-given back callbacks that ran

    RoutedApp(QSize size, char32_t featureIcon, bool pageBack)
    {
        // Makes a builder for a label page. The name is captured by value because the builder runs
        // after this call has returned, and it becomes the object name that top() reports.
        const auto plain = [](const QString &name) {
            return [name](const RouteState &) {
                auto *w = new QLabel(name);
                w->setObjectName(name);
                return w;
            };
        };
        const auto barPage = [this, featureIcon, pageBack](const RouteState &) {
            // Each callback records a different word, so a test can tell not only that a
            // page-given back ran but which of the two did.
            CustomAppBarOptions o{.title = QStringLiteral("Modo Foco"), .featureIcon = featureIcon};
            if (pageBack) {
                o.onBack = [this] { backs << QStringLiteral("compact"); };
                o.onDesktopBack = [this] { backs << QStringLiteral("feature"); };
            }
            QWidget *page = pageWith(o);
            page->setObjectName(QStringLiteral("pagina"));
            return page;
        };
        // Starting at "/outra" rather than "/hoje" keeps two results apart: landing on "outra"
        // means a pop to the previous page, landing on "hoje" means the fallback to home.
        router = std::make_unique<Router>(RouterConfig{
            .routes = {Route{.path = "/hoje", .builder = plain("hoje")}, Route{.path = "/outra", .builder = plain("outra")},
                       Route{.path = "/pagina", .builder = barPage}, Route{.path = "/ai-chat", .builder = plain("ai")}},
            .initialLocation = QStringLiteral("/outra")});
        navigator = std::make_unique<Navigator>(router.get());
        navigator->resize(size);
        navigator->show();
        (void)QTest::qWaitForWindowExposed(navigator.get());
    }
    // The page shown once the navigator's page transition has settled.
    [[nodiscard]] QString top() const { return router->topWidget() ? router->topWidget()->objectName() : QString(); }
};
} // namespace

class TestCustomAppBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::loadKitFonts();
        AppPaths::setDataFolder(kelvra::test::buildDataPath());
        // An adult with no guardian: the tutor is open, and so is its entry in the bar.
        AgeNotifier::instance().update(AgeBracket::adult);
    }
    // Qt Test calls init() and cleanup() around each data row, so every row gets its own reduced
    // motion scope.
    void init() { m_motion = std::make_unique<ui::ScopedReducedMotion>(true); }
    void cleanup()
    {
        // Toasts go first, while reduced motion is still in force, so that none is left over for
        // the next row.
        AppMessage::dismissAll();
        Router::setLocationFollowsPushes(false);
        m_motion.reset();
    }

    void compactOrFeatureBar_data();
    void compactOrFeatureBar();
    void followsTheWindowWidth();
    void titleViewThatGrowsGetsItsRoom_data();
    void titleViewThatGrowsGetsItsRoom();
    void backButtons_data();
    void backButtons();
    void aiButtonOpensTheChat();
    void aiButtonWithoutRouterShowsTheError();
    void aiButtonFollowsTheTutorsGate();
    void desktopActionStates_data();
    void desktopActionStates();

private:
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

void TestCustomAppBar::compactOrFeatureBar_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("featureIcon");
    QTest::addColumn<bool>("showBack");
    QTest::addColumn<bool>("feature");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("toolbar");
    // This row and the next pin the switch point: with an icon, 1023 gives the compact bar and
    // 1024 the feature bar. The height is 72 on both sides, so crossing the limit does not move
    // the page content.
    QTest::newRow("feature icon at 1023") << 1023 << true << true << false << 72 << 72;
    QTest::newRow("feature icon at 1024") << 1024 << true << true << true << 72 << 72;
    // Without an icon the bar is 52 high at each width tried and only the toolbar varies: 56 at
    // 400, 48 at 800 and 52 at 1280.
    QTest::newRow("tablet") << 800 << false << true << false << 52 << 48;
    QTest::newRow("phone") << 400 << false << true << false << 52 << 56;
    QTest::newRow("desktop without icon") << 1280 << false << true << false << 52 << 52;
    QTest::newRow("feature bar without back") << 1280 << true << false << true << 72 << 72;
}

void TestCustomAppBar::compactOrFeatureBar()
{
    QFETCH(int, width);
    QFETCH(bool, featureIcon);
    QFETCH(bool, showBack);
    QFETCH(bool, feature);
    QFETCH(int, height);
    QFETCH(int, toolbar);
    auto window = test::shownWindow({width, 500});
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new CustomAppBar({.title = QStringLiteral("Questões"), .showBack = showBack, .featureIcon = featureIcon ? kTimer : 0});
    layout->addWidget(bar);
    layout->addStretch(1);
    // A layout shows a child added to an already visible window through a queued call, so
    // visibility has to be waited for.
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->isFeatureBar(), feature);
    QCOMPARE(bar->height(), height);
    QCOMPARE(bar->toolbarHeight(), toolbar);
    // Without back there is no button object at all, not merely a hidden one.
    if (!showBack) {
        QVERIFY(!bar->backButton());
    } else {
        QVERIFY(bar->backButton() && bar->backButton()->isVisible());
        // The back control of the bar shown, never both.
        QCOMPARE(qobject_cast<DesktopFeatureButton *>(bar->backButton()) != nullptr, feature);
        QCOMPARE(bar->backButton()->toolTip().isEmpty(), feature); // "Voltar" tooltip on the chevron
    }
    // A bottom view adds its own height to the preferred one.
    auto *tabs = new QWidget;
    tabs->setFixedHeight(44);
    // This bar is never shown or given a width, so the preferred height must follow from the
    // options alone: 72 + 44 = 116 with an icon, 52 + 44 = 96 without.
    CustomAppBar withTabs({.title = QStringLiteral("Questões"), .bottom = tabs, .featureIcon = featureIcon ? kTimer : 0});
    QCOMPARE(withTabs.preferredHeight(), (featureIcon ? 72 : 52) + 44);
}

void TestCustomAppBar::followsTheWindowWidth()
{
    auto window = test::shownWindow({1280, 500});
    auto *bar = new CustomAppBar({.title = QStringLiteral("Modo Foco"), .featureIcon = kTimer,
                                  .desktopActions = {{.icon = kTimer, .label = QStringLiteral("Exportar"), .callback = [] {}}}},
                                 window.get());
    // The bar is not in a layout here, so the test sets its geometry by hand, and must do so again
    // when the window shrinks.
    bar->setGeometry(0, 0, 1280, bar->preferredHeight());
    bar->show();
    QVERIFY(bar->isFeatureBar());
    QVERIFY(bar->desktopActionButtons().first()->isVisible());
    window->resize(900, 500);
    bar->resize(900, bar->height());
    QTRY_VERIFY(!bar->isFeatureBar());
    QVERIFY(!bar->desktopActionButtons().first()->isVisible());
    // Only the window grows; the bar keeps its width of 900. Becoming a feature bar again
    // therefore shows that the window's width decides the form, not the bar's own.
    window->resize(1100, 500);
    QTRY_VERIFY(bar->isFeatureBar());
}

void TestCustomAppBar::titleViewThatGrowsGetsItsRoom_data()
{
    // Both rows use a feature icon, so the width alone selects the form and each form's layout is
    // covered.
    QTest::addColumn<int>("width");
    QTest::newRow("compact") << 800;
    QTest::newRow("feature bar") << 1280;
}

// A title view that asks for more width after the bar placed it (a count pill arriving
// with the data) gets that width without the bar being resized.
void TestCustomAppBar::titleViewThatGrowsGetsItsRoom()
{
    QFETCH(int, width);
    class GrowingTitle : public QWidget {
    public:
        // Changing this has no effect by itself; the new hint is noticed only once
        // updateGeometry() is called.
        int wanted = 60;
        [[nodiscard]] QSize sizeHint() const override { return {wanted, 28}; }
    };
    auto *title = new GrowingTitle;
    auto window = test::shownWindow({width, 500});
    auto *bar = new CustomAppBar({.titleView = title, .featureIcon = kTimer}, window.get());
    bar->setGeometry(0, 0, width, bar->preferredHeight());
    bar->show();
    QTRY_COMPARE(title->width(), 60);
    title->wanted = 160;
    // Announces the changed size hint. The relayout arrives through the event loop, hence the
    // waiting comparison for the step from 60 to 160.
    title->updateGeometry();
    QTRY_COMPARE(title->width(), 160);
}

void TestCustomAppBar::backButtons_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("pushed");   // pushed over "/outra", else opened directly
    QTest::addColumn<bool>("pageBack"); // the page gives its own back callbacks
    QTest::addColumn<QString>("top");
    QTest::addColumn<QStringList>("backs");
    // The name has two uses: it labels the row, and in the last row it is the word RoutedApp's
    // callback records for that form. It must stay equal to the strings appended there.
    for (const auto &[name, width] : {std::pair{"compact", 400}, std::pair{"feature", 1280}}) {
        QTest::addRow("%s, pushed: pops", name) << width << true << false << "outra" << QStringList();
        QTest::addRow("%s, opened directly: home", name) << width << false << false << "hoje" << QStringList();
        // The page's callback replaces navigation, so "pagina" is expected to stay on top.
        QTest::addRow("%s, page's own back", name) << width << true << true << "pagina" << QStringList{name};
    }
}

void TestCustomAppBar::backButtons()
{
    QFETCH(int, width);
    QFETCH(bool, pushed);
    QFETCH(bool, pageBack);
    QFETCH(QString, top);
    QFETCH(QStringList, backs);
    RoutedApp app({width, 700}, kTimer, pageBack);
    if (pushed)
        (void)app.router->push("/pagina");
    else
        app.router->go("/pagina");
    QTRY_COMPARE(app.top(), QStringLiteral("pagina"));
    CustomAppBar *bar = barOf(app.router->topWidget());
    QVERIFY(bar);
    QTRY_VERIFY(bar->backButton() && bar->backButton()->isVisible());
    // Waits out the page transition so the click meets a page at rest.
    QTRY_VERIFY(!app.navigator->isTransitioning());
    test::click(app.navigator.get(), bar->backButton());
    // In the rows with the page's own back the top is "pagina" before and after the click, so the
    // recorded list is what proves the callback ran. In the other rows that list must stay empty.
    QTRY_COMPARE(app.top(), top);
    QCOMPARE(app.backs, backs);
}

void TestCustomAppBar::aiButtonOpensTheChat()
{
    RoutedApp app({400, 700}, 0, false);
    app.router->go("/pagina");
    QTRY_COMPARE(app.top(), QStringLiteral("pagina"));
    CustomAppBar *bar = barOf(app.router->topWidget());
    QVERIFY(bar && bar->aiButton());
    QCOMPARE(bar->aiButton()->toolTip(), QStringLiteral("Abrir Kelvra AI"));
    QTRY_VERIFY(bar->aiButton()->isVisible());
    QTRY_VERIFY(!app.navigator->isTransitioning());
    test::click(app.navigator.get(), bar->aiButton());
    // "ai" is the object name given to the page at "/ai-chat", not its path.
    QTRY_COMPARE(app.top(), QStringLiteral("ai"));
    // Pushed, so back returns to the page.
    QVERIFY(app.router->canPop());
}

void TestCustomAppBar::aiButtonWithoutRouterShowsTheError()
{
    auto window = test::shownWindow({400, 600});
    ui::ToastPresenter *presenter = ui::ToastPresenter::of(window.get());
    // The spy is connected before the click, so the signal cannot be missed.
    QSignalSpy shown(presenter, &ui::ToastPresenter::shown);
    auto *bar = new CustomAppBar({.title = QStringLiteral("Sem navegação")}, window.get());
    bar->setGeometry(0, 0, 400, bar->preferredHeight());
    bar->show();
    // This window has no router or navigator around the bar, so the tap cannot open the chat and
    // has to end in an error toast.
    test::click(window.get(), bar->aiButton());
    QTRY_COMPARE(shown.size(), 1);
    // The signal's first argument is the toast's id, which the presenter uses to look up the card.
    ui::ToastCard *card = presenter->card(shown.first().first().toULongLong());
    QVERIFY(card);
    QCOMPARE(card->toast().kind, ui::ToastKind::Error);
    QCOMPARE(card->toast().message, QStringLiteral("Não foi possível abrir o Kelvra AI."));
}

// While the tutor is closed to the student the header has no entry to it, as the rail has
// none; it comes back when the gate opens, without a new page.
void TestCustomAppBar::aiButtonFollowsTheTutorsGate()
{
    // The age bracket is shared by the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    const AgeBracket before = AgeNotifier::instance().value();
    auto window = test::shownWindow({400, 600});
    auto *bar = new CustomAppBar({.title = QStringLiteral("Hoje")}, window.get());
    bar->setGeometry(0, 0, 400, bar->preferredHeight());
    bar->show();
    QVERIFY(bar->aiButton());
    AgeNotifier::instance().update(AgeBracket::adult);
    QTRY_VERIFY(bar->aiButton()->isVisible());
    // The bar and its button stay the same objects throughout; only the button's visibility
    // follows the bracket.
    AgeNotifier::instance().update(AgeBracket::under14);
    QTRY_VERIFY(!bar->aiButton()->isVisible());
    AgeNotifier::instance().update(AgeBracket::adult);
    QTRY_VERIFY(bar->aiButton()->isVisible());
    AgeNotifier::instance().update(before);
}

void TestCustomAppBar::desktopActionStates_data()
{
    QTest::addColumn<bool>("callback");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("danger");
    // True only when there is a callback and the action is not busy. The cursor, the hover state
    // and the tap count all follow this one value.
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("foreground"); // when not hovered
    QTest::newRow("idle") << true << false << false << true << QColor(0xFFB0B0B0);
    QTest::newRow("busy") << true << true << false << false << QColor(0xFF808080);
    QTest::newRow("no callback") << false << false << false << false << QColor(0xFF808080);
    // Danger keeps its own colour with or without a callback, while a plain action changes from
    // 0xFFB0B0B0 to 0xFF808080 when it is inactive.
    QTest::newRow("danger without callback") << false << false << true << false << QColor(0xFFEF5350);
    QTest::newRow("danger") << true << false << true << true << QColor(0xFFEF5350);
}

void TestCustomAppBar::desktopActionStates()
{
    QFETCH(bool, callback);
    QFETCH(bool, busy);
    QFETCH(bool, danger);
    QFETCH(bool, active);
    QFETCH(QColor, foreground);
    auto window = test::shownWindow({1280, 400});
    int taps = 0;
    DesktopAppBarAction action{.icon = kTimer, .label = QStringLiteral("Exportar"), .danger = danger, .busy = busy};
    if (callback)
        action.callback = [&taps] { ++taps; };
    auto *bar = new CustomAppBar({.title = QStringLiteral("Modo Foco"), .featureIcon = kTimer, .desktopActions = {action}},
                                 window.get());
    bar->setGeometry(0, 0, 1280, bar->preferredHeight());
    bar->show();
    QVERIFY(bar->isFeatureBar());
    // value(0) yields null on an empty list, so a missing button fails the check below instead of
    // reading out of range.
    auto *button = qobject_cast<DesktopFeatureButton *>(bar->desktopActionButtons().value(0));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->foreground(), foreground);
    QCOMPARE(button->cursor().shape(), active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The enter event is made by hand and delivered directly, so hovering does not depend on where
    // the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(button, &enter);
    QCOMPARE(button->isHovered(), active);
    // Of the rows given, only "idle" is both active and not danger, so it alone checks the white
    // hover colour.
    if (active && !danger)
        QCOMPARE(button->foreground(), QColor(Qt::white));
    test::click(window.get(), button);
    QCOMPARE(taps, active ? 1 : 0);
    // A page ends the busy state through the bar; the same button follows it.
    if (busy) {
        action.busy = false;
        bar->setDesktopActions({action});
        // The existing button must be updated in place, not replaced. The click during the busy
        // state left the count at 0, so the 1 below comes from this second click.
        QCOMPARE(bar->desktopActionButtons().value(0), button);
        test::click(window.get(), button);
        QCOMPARE(taps, 1);
    }
}

// The test class and its Q_OBJECT are declared in a source file, so the generated moc code has to
// be included here, after the class.
KELVRA_TEST_CLASS(TestCustomAppBar)
#include "tst_custom_app_bar.moc"
