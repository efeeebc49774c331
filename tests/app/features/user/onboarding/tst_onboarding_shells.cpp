// The two onboarding shells on their own, each shown with a record whose actions write
// down what they were asked: the keyboard, system back, the primary button, the headers
// and bars by record, and the focus a tap on a free area drops.

#include "core/app/app_paths.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/athlete_card/athlete_card.h"
#include "core/widgets/athlete_card/athlete_card_row.h"
#include "features/user/onboarding/card/athlete_card_strip.h"
#include "features/user/onboarding/onboarding_desktop_screen.h"
#include "features/user/onboarding/onboarding_mobile_screen.h"
#include "features/user/onboarding/widgets/journey_bar.h"
#include "features/user/onboarding/widgets/journey_track.h"
#include "features/user/onboarding/widgets/onboarding_back_scope.h"
#include "features/user/onboarding/widgets/onboarding_card_panel.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "platform/ui/animation.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "platform/ui/tinted_svg_view.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace kelvra;

namespace {

// A page that writes down the keys that reach it and lets them go on.
class KeyPage : public QWidget {
public:
    KeyPage()
    {
        // Lets the page itself take the focus, which the key tests need for their "page" rows.
        setFocusPolicy(Qt::StrongFocus);
        auto *column = new QVBoxLayout(this);
        field = new QLineEdit;
        column->addWidget(field);
        column->addStretch(1);
    }
    QLineEdit *field;
    QList<int> reached;

protected:
    // Ignoring the event sends it on to the parent widget, so the shell around the page may still
    // act on it. A key the shell takes beforehand does not show up in the list, and that is how
    // the tests tell "taken" from "passed on".
    void keyPressEvent(QKeyEvent *event) override
    {
        reached << event->key();
        event->ignore();
    }
};

// A window that lays its one child over itself, as a navigator places its pages: the
// child's minimum size does not stretch the window.
class Frame : public QWidget {
protected:
    // Direct children only: what lies deeper is placed by the shell's own layout, and must not be
    // stretched over the window.
    void resizeEvent(QResizeEvent *) override
    {
        for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

// A shell of either kind on screen, with a record of three pages.
struct ShellFixture {
    // Builds the shell inside its window, gives it the full record before showing it, and ends
    // with animations finished, so a test starts from a settled screen. An omitted size is invalid
    // as a QSize and is replaced by 1200 by 800 for the desktop or 390 by 844 for the phone.
    explicit ShellFixture(bool desktop, QSize size = {})
    {
        window = std::make_unique<Frame>();
        shell = desktop ? static_cast<OnboardingShell *>(new OnboardingDesktopScreen(window.get()))
                        : new OnboardingMobileScreen(window.get());
        window->resize(size.isValid() ? size : desktop ? QSize(1200, 800) : QSize(390, 844));
        for (int i = 0; i < 3; ++i)
            pages << new KeyPage;
        props.pageSwitcher = &switcher;
        props.steps = {{QStringLiteral("Você"), 0xE19F}, {QStringLiteral("Estado"), 0xE111}, {QStringLiteral("Meta"), 0xE1BF}};
        props.pages = {pages[0], pages[1], pages[2]};
        props.finishLabel = QStringLiteral("Concluir");
        // Every action just adds a word to done. Comparing the whole list then shows both that the
        // right action was asked and that no other was.
        props.onBack = [this] { done << QStringLiteral("back"); };
        props.onNext = [this] { done << QStringLiteral("next"); };
        props.onBlockedNext = [this] { done << QStringLiteral("blocked"); };
        props.onStepTap = [this](int i) { done << QStringLiteral("tap %1").arg(i); };
        shell->setProps(props);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the shell's window was not exposed");
        ui::AnimationDriver::instance().finishAll();
    }
    // Changes the fixture's own record and hands it over whole, so changes from several calls add
    // up. It does not turn the page: a test that depends on the page shown must move the switcher
    // too.
    void set(const std::function<void(OnboardingShellProps &)> &change)
    {
        change(props);
        shell->setProps(props);
        ui::AnimationDriver::instance().finishAll();
    }
    // The page the record points at, so it follows props.index and not the switcher.
    KeyPage *page() const { return pages[props.index]; }

    // Declared before the window and therefore destroyed after it, since the shell in that window
    // was given its address.
    ui::PageSwitcher switcher{0};
    std::unique_ptr<QWidget> window;
    // A child of the window, which deletes it.
    OnboardingShell *shell = nullptr;
    QList<KeyPage *> pages;
    OnboardingShellProps props;
    QStringList done;
};

} // namespace

// Each test builds a fixture of its own, so there is nothing to set up or clear between them apart
// from the data folder, set once before the first shell.
class TestOnboardingShells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppPaths::setDataFolder(kelvra::test::buildDataPath()); }
    void keys_data();
    void keys();
    void systemBack_data();
    void systemBack();
    void primaryButtonExplainsWhenGreyed_data();
    void primaryButtonExplainsWhenGreyed();
    void mobileHeader_data();
    void mobileHeader();
    void desktopBars_data();
    void desktopBars();
    void cardPanelFromAWindowOf1080_data();
    void cardPanelFromAWindowOf1080();
    void aTapOnAFreeAreaDropsTheFocus_data();
    void aTapOnAFreeAreaDropsTheFocus();
};

void TestOnboardingShells::keys_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("canAdvance");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("focus"); // "page", "field" or "none"
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect"); // what the record was asked, "" for nothing
    QTest::addColumn<bool>("passedOn");  // the focused widget got the key
    // Eleven rows for each kind of shell, 22 in all, with the same expectations: the two shells
    // must treat the keyboard alike.
    for (const bool desktop : {false, true}) {
        const char *kind = desktop ? "desktop: " : "phone: ";
        // Prefixes the row name with the kind of shell. QTest copies the name, so the temporary
        // string may go at the end of the statement.
        const auto row = [kind](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QString::fromLatin1(kind) + QLatin1String(name))); };
        row("enter on a ready page goes on") << desktop << 1 << true << false << "page" << int(Qt::Key_Return) << 0 << "next" << false;
        row("keypad enter too") << desktop << 1 << true << false << "page" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "next"
                                << false;
        row("enter on a blocked page explains") << desktop << 1 << false << false << "page" << int(Qt::Key_Return) << 0 << "blocked"
                                                << false;
        // Busy counts as blocked even though canAdvance is true, so Enter asks for the explanation
        // and does not go on.
        row("enter while busy does not go on") << desktop << 2 << true << true << "page" << int(Qt::Key_Return) << 0 << "blocked"
                                               << false;
        // The shell must leave Enter to the field. Here an empty effect together with passedOn
        // true says exactly that.
        row("enter in a field stays with the field") << desktop << 1 << true << false << "field" << int(Qt::Key_Return) << 0 << ""
                                                     << true;
        row("enter with the focus nowhere goes on") << desktop << 1 << true << false << "none" << int(Qt::Key_Return) << 0 << "next"
                                                    << false;
        row("alt+left goes back") << desktop << 2 << true << false << "page" << int(Qt::Key_Left) << int(Qt::AltModifier) << "back"
                                  << false;
        row("alt+left in a field goes back too") << desktop << 2 << true << false << "field" << int(Qt::Key_Left)
                                                 << int(Qt::AltModifier) << "back" << false;
        // Nothing to go back to, but the key is still consumed: neither "back" is recorded nor
        // does the page see it.
        row("alt+left on the first page is taken all the same") << desktop << 0 << true << false << "page" << int(Qt::Key_Left)
                                                                << int(Qt::AltModifier) << "" << false;
        row("alt+left while busy is taken, nothing more") << desktop << 2 << true << true << "page" << int(Qt::Key_Left)
                                                          << int(Qt::AltModifier) << "" << false;
        // Without Alt the key belongs to whatever has the focus, such as a text cursor.
        row("left alone is not ours") << desktop << 2 << true << false << "page" << int(Qt::Key_Left) << 0 << "" << true;
    }
}

void TestOnboardingShells::keys()
{
    QFETCH(bool, desktop);
    QFETCH(int, index);
    QFETCH(bool, canAdvance);
    QFETCH(bool, busy);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    QFETCH(bool, passedOn);
    ShellFixture f(desktop);
    f.set([&](OnboardingShellProps &p) {
        p.index = index;
        p.canGoBack = index > 0;
        p.canAdvance = canAdvance;
        p.busy = busy;
    });
    // The record's index does not by itself move the page in this test, and the page must be the
    // one shown for its widgets to take the focus.
    f.switcher.jumpToPage(index);
    QWidget *target = focus == QLatin1String("field") ? static_cast<QWidget *>(f.page()->field) : f.page();
    // With no focus widget there is nobody to send the key to, so it goes to the window. Waiting
    // for the focus to be really gone keeps the row from testing a focused page by mistake.
    if (focus == QLatin1String("none")) {
        if (QWidget *w = QApplication::focusWidget())
            w->clearFocus();
        QTRY_VERIFY(!QApplication::focusWidget());
        target = f.window.get();
    } else {
        // A widget gets the application's focus only in an active window, and activation may
        // arrive later, so the focus is awaited before the key is sent.
        f.window->activateWindow();
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
    }
    // Enter shows in a field as returnPressed, so the signal is watched besides the page's list of
    // keys.
    bool fieldGotEnter = false;
    QObject::connect(f.page()->field, &QLineEdit::returnPressed, [&] { fieldGotEnter = true; });
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.done, effect.isEmpty() ? QStringList() : QStringList{effect});
    // Left out for "none", where no focused widget exists that could have received the key.
    if (focus != QLatin1String("none"))
        QCOMPARE(fieldGotEnter || f.page()->reached.contains(key), passedOn);
}

// The closable rows stand for an update that has an onClose action. Leaving by system back is
// allowed in just one of the five cases: the first page of such an update.
void TestOnboardingShells::systemBack_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("closable");
    QTest::addColumn<bool>("mayPop");
    QTest::addColumn<QString>("effect"); // after a refused back
    QTest::newRow("first page of the first run: stays") << 0 << false << false << false << "";
    QTest::newRow("a later page goes one back") << 2 << false << false << false << "back";
    QTest::newRow("busy: nothing") << 2 << true << false << false << "";
    QTest::newRow("first page of a closable update: pops") << 0 << false << true << true << "";
    QTest::newRow("a later page of it still goes back") << 1 << false << true << false << "back";
}

void TestOnboardingShells::systemBack()
{
    QFETCH(int, index);
    QFETCH(bool, busy);
    QFETCH(bool, closable);
    QFETCH(bool, mayPop);
    QFETCH(QString, effect);
    ShellFixture f(false);
    f.set([&](OnboardingShellProps &p) {
        p.index = index;
        p.canGoBack = index > 0;
        p.busy = busy;
        // The presence of onClose is what makes a shell closable; there is no separate flag in the
        // record.
        if (closable)
            p.onClose = [&f] { f.done << QStringLiteral("close"); };
    });
    auto *scope = f.shell->findChild<OnboardingBackScope *>();
    QVERIFY(scope);
    QCOMPARE(scope->canPop(), mayPop);
    // A back that may pop is the router's affair, so there is no effect to check. A refused one
    // has to turn into "back" on a later page and into nothing on the first page or while busy.
    if (!mayPop) {
        // What the router tells the page's scopes after it refused a back request.
        Q_EMIT scope->popInvoked(false);
        QCOMPARE(f.done, effect.isEmpty() ? QStringList() : QStringList{effect});
    }
}

// The two questions are independent: isLast picks the label, "Continuar" or the record's
// finishLabel, and canAdvance picks the action.
void TestOnboardingShells::primaryButtonExplainsWhenGreyed_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("canAdvance");
    QTest::addColumn<bool>("isLast");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("effect");
    QTest::newRow("phone, ready") << false << true << false << "Continuar" << "next";
    QTest::newRow("phone, greyed") << false << false << false << "Continuar" << "blocked";
    QTest::newRow("desktop, last page") << true << true << true << "Concluir" << "next";
    QTest::newRow("desktop, greyed last page") << true << false << true << "Concluir" << "blocked";
}

void TestOnboardingShells::primaryButtonExplainsWhenGreyed()
{
    QFETCH(bool, desktop);
    QFETCH(bool, canAdvance);
    QFETCH(bool, isLast);
    QFETCH(QString, label);
    QFETCH(QString, effect);
    ShellFixture f(desktop);
    f.set([&](OnboardingShellProps &p) {
        p.canAdvance = canAdvance;
        p.isLast = isLast;
        // Keeps the index in line with isLast: 2 is the last of the fixture's three pages.
        p.index = isLast ? 2 : 0;
    });
    OnboardingPrimaryButton *button = f.shell->primaryButton();
    QCOMPARE(button->label(), label);
    QCOMPARE(button->accessibleName(), label);
    // A disabled Qt widget would swallow the click, so the greyed button has to stay enabled and
    // only look greyed for "blocked" to be recorded.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.done, QStringList{effect});
    QCOMPARE(button->height(), desktop ? OnboardingDesktopScreen::kButtonHeight : OnboardingMobileScreen::kButtonHeight);
}

// The leading place holds one thing at a time: back on a later page, even if the shell can be
// closed; on the first page close if there is an onClose, or else the app icon. The caption counts
// from one, so index 1 of 3 reads "Estado · 2 de 3".
void TestOnboardingShells::mobileHeader_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("closable");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("leading"); // "back", "close" or "icon"
    QTest::addColumn<QString>("caption");
    QTest::newRow("first page: the app icon") << 0 << false << 3 << "icon" << "Você · 1 de 3";
    QTest::newRow("later page: back") << 1 << false << 3 << "back" << "Estado · 2 de 3";
    QTest::newRow("closable, first page: close") << 0 << true << 3 << "close" << "Você · 1 de 3";
    QTest::newRow("closable, later page: back") << 2 << true << 3 << "back" << "Meta · 3 de 3";
    QTest::newRow("one step: the title, no caption") << 0 << true << 1 << "close" << "";
}

void TestOnboardingShells::mobileHeader()
{
    QFETCH(int, index);
    QFETCH(bool, closable);
    QFETCH(int, steps);
    QFETCH(QString, leading);
    QFETCH(QString, caption);
    ShellFixture f(false);
    f.set([&](OnboardingShellProps &p) {
        p.index = index;
        p.canGoBack = index > 0;
        // Shortens the list of steps only; the three pages stay in the record.
        p.steps = p.steps.mid(0, steps);
        p.title = QStringLiteral("Atualizar perfil");
        if (closable)
            p.onClose = [&f] { f.done << QStringLiteral("close"); };
    });
    auto *shell = qobject_cast<OnboardingMobileScreen *>(f.shell);
    QCOMPARE(shell->backButton()->isVisible(), leading == QLatin1String("back"));
    QCOMPARE(shell->closeButton()->isVisible(), leading == QLatin1String("close"));
    QCOMPARE(shell->appIcon()->isVisible(), leading == QLatin1String("icon"));
    QCOMPARE(shell->caption(), caption);
    // The journey bar may not exist at all with a single step, hence the null test before asking
    // whether it is visible.
    QCOMPARE(shell->bar() && shell->bar()->isVisible(), steps >= 2);
    AppBarIconButton *button = leading == QLatin1String("back") ? shell->backButton() : shell->closeButton();
    // The recorded word equals the name in the leading column, so the same value checks both which
    // button is shown and what it does. The icon has no action to try.
    if (leading != QLatin1String("icon")) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.done, QStringList{leading});
    }
}

// The key hint shows when the page can advance and is not busy, and going back needs a later page
// and no work under way. A closable shell has its close button and an empty count.
void TestOnboardingShells::desktopBars_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("canAdvance");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("closable");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("keyHint");
    QTest::addColumn<bool>("backActive");
    QTest::addColumn<QString>("tapFirst"); // a tap on the first node
    QTest::newRow("first page") << 0 << true << false << false << "Passo 1 de 3" << true << false << "";
    QTest::newRow("blocked later page") << 2 << false << false << false << "Passo 3 de 3" << false << true << "tap 0";
    QTest::newRow("busy: no hint, no back, inert track") << 2 << true << true << false << "Passo 3 de 3" << false << false << "";
    QTest::newRow("closable: close instead of the count") << 1 << true << false << true << "" << true << true << "tap 0";
}

void TestOnboardingShells::desktopBars()
{
    QFETCH(int, index);
    QFETCH(bool, canAdvance);
    QFETCH(bool, busy);
    QFETCH(bool, closable);
    QFETCH(QString, count);
    QFETCH(bool, keyHint);
    QFETCH(bool, backActive);
    QFETCH(QString, tapFirst);
    ShellFixture f(true);
    f.set([&](OnboardingShellProps &p) {
        p.index = index;
        p.canGoBack = index > 0;
        p.canAdvance = canAdvance;
        p.busy = busy;
        if (closable)
            p.onClose = [&f] { f.done << QStringLiteral("close"); };
    });
    auto *shell = qobject_cast<OnboardingDesktopScreen *>(f.shell);
    QCOMPARE(shell->stepCountText(), count);
    QCOMPARE(shell->closeButton()->isVisible(), closable);
    QCOMPARE(shell->showsKeyHint(), keyHint);
    QCOMPARE(shell->backButton()->isEnabled(), backActive);
    // Both clicks are made in every row, also where nothing should happen: a disabled back button
    // or an inert track must leave done as it was. The expected list below is put together in the
    // same order as the clicks.
    QTest::mouseClick(shell->backButton(), Qt::LeftButton);
    // nodeRect() gives the node's place within the track, so its centre serves directly as the
    // click position. On the first page this node is the current one, and a tap on it asks for
    // nothing.
    QTest::mouseClick(shell->track(), Qt::LeftButton, {}, shell->track()->nodeRect(0).center().toPoint());
    QStringList expected;
    if (backActive)
        expected << QStringLiteral("back");
    if (!tapFirst.isEmpty())
        expected << tapFirst;
    QCOMPARE(f.done, expected);
}

// The two widths on either side of the limit: 1079 is one pixel short, and 1080 already has the
// panel.
void TestOnboardingShells::cardPanelFromAWindowOf1080_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("panel");
    QTest::newRow("1079") << 1079 << false;
    QTest::newRow("1080") << 1080 << true;
}

void TestOnboardingShells::cardPanelFromAWindowOf1080()
{
    QFETCH(int, width);
    QFETCH(bool, panel);
    ShellFixture f(true, QSize(width, 800));
    f.set([](OnboardingShellProps &p) {
        p.index = 1;
        // Ties the card to the page: with cardStep 1 it is row 1 that has to be lit at the end.
        p.cardStep = 1;
        OnboardingData a;
        a.name = QStringLiteral("Nina Souza");
        p.card = AthleteCardData::from(a, {});
    });
    auto *shell = qobject_cast<OnboardingDesktopScreen *>(f.shell);
    QCOMPARE(shell->cardPanel()->isVisible(), panel);
    // The page view keeps to its measure and the panel to its width.
    QVERIFY(shell->pageView()->width() <= OnboardingDesktopScreen::kPagesMaxWidth);
    // The narrow row is widened to 1300 here, so the checks after this block run in both cases.
    // They show that a panel hidden when the record arrived still has the right name and lit row
    // once it appears.
    if (!panel) {
        // Wider, the panel comes with the card as the record has it.
        f.window->resize(1300, 800);
        QTRY_VERIFY(shell->cardPanel()->isVisible());
    }
    QCOMPARE(shell->cardPanel()->width(), OnboardingCardPanel::kWidth);
    QCOMPARE(shell->card()->nameText(), QStringLiteral("Nina Souza"));
    QVERIFY(shell->card()->row(1)->isLit());
}

void TestOnboardingShells::aTapOnAFreeAreaDropsTheFocus_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::newRow("phone") << false;
    QTest::newRow("desktop") << true;
}

void TestOnboardingShells::aTapOnAFreeAreaDropsTheFocus()
{
    QFETCH(bool, desktop);
    ShellFixture f(desktop);
    QLineEdit *field = f.page()->field;
    f.window->activateWindow();
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // A free part of the bars: above the phone's button, beside the desktop's "Voltar".
    QWidget *button = f.shell->primaryButton();
    // The button's corner in the shell's coordinates, which is what childAt() below expects.
    const QPoint atButton = button->mapTo(f.shell, QPoint(0, 0));
    // On the desktop the point lies 200 pixels in, level with the middle of the button; on the
    // phone, 4 pixels above the middle of its top edge.
    const QPoint free = desktop ? QPoint(200, atButton.y() + button->height() / 2) : atButton + QPoint(button->width() / 2, -4);
    // Finds the innermost widget at that point. If a change of layout puts the button or nothing
    // there, the next check stops the test before it proves something else.
    QWidget *under = f.shell->childAt(free);
    QVERIFY(under && under != button);
    // QTest sends the click to the widget it is given, not to whatever lies under the pointer, so
    // the point is turned into that widget's own coordinates.
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(f.shell, free));
    QTRY_VERIFY(!field->hasFocus());
    // The focus may go nowhere or outside the shell, but must not jump to another widget within
    // it.
    QVERIFY(!QApplication::focusWidget() || !f.shell->isAncestorOf(QApplication::focusWidget()));
    // The tap is for the focus alone and must not count as an action.
    QVERIFY(f.done.isEmpty());
}

KELVRA_TEST_CLASS(TestOnboardingShells)
#include "tst_onboarding_shells.moc"
