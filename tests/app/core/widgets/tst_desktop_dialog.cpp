/*
 * Checks the desktop dialog: the window width it starts at, its height cap, when it has a footer,
 * the result it closes with, the states of an option and the palette seen from its body. Tests
 * that show a dialog start DesktopDialog::show as a task and get the dialog itself through a local
 * pointer that the builder lambda fills. They wait until it is visible, check it, close it, and
 * then await the task for the result. Reduced motion is switched on before each test and dropped
 * after it.
 */
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_header.h"
#include "core/widgets/desktop_dialog_option.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "widgets_test_support.h"

#include <QEnterEvent>
#include <QScrollBar>
#include <QScrollArea>
#include <QSignalSpy>

using namespace kelvra;

namespace {
constexpr char32_t kDownload = 0xE0B2;

// A body of a fixed natural height.
QWidget *bodyOfHeight(int height)
{
    auto *body = new QWidget;
    // A minimum height holds inside a layout, where a plain resize would be overwritten. That is
    // how 3000 in an 800 px window forces the body to scroll.
    body->setMinimumHeight(height);
    return body;
}

// Sends the enter or leave event straight to the widget, so the outcome does not depend on where
// the real cursor is. sendEvent delivers before it returns, so callers can check the state on
// their next line.
void hover(QWidget *w, bool in)
{
    if (in) {
        // The event wants the same point three times: in widget, window and screen coordinates.
        QEnterEvent enter(QPointF(2, 2), w->mapTo(w->window(), QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
}
} // namespace

// QtTest finds the tests through the meta-object, and a Q_OBJECT class declared in a .cpp gets
// that from the .moc included at the end. A slot ending in _data fills the rows for the slot of
// the same name.
class TestDesktopDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    // QtTest calls init and cleanup around each data row too, so no row inherits the motion
    // setting of another.
    void init() { m_motion = std::make_unique<ui::ScopedReducedMotion>(true); }
    void cleanup() { m_motion.reset(); }

    void appliesFromSevenHundredPixels_data();
    void appliesFromSevenHundredPixels();
    void heightIsCappedByTheWindow_data();
    void heightIsCappedByTheWindow();
    void footerOnlyWithActionsOrLeading_data();
    void footerOnlyWithActionsOrLeading();
    void closesWithTheBodysResultOrEmpty();
    void optionStates_data();
    void optionStates();
    void paletteReachesTheBody();

private:
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

void TestDesktopDialog::appliesFromSevenHundredPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("applies");
    QTest::newRow("699") << 699 << false;
    QTest::newRow("700") << 700 << true;
    QTest::newRow("1280") << 1280 << true;
}

void TestDesktopDialog::appliesFromSevenHundredPixels()
{
    QFETCH(int, width);
    QFETCH(bool, applies);
    auto window = test::shownWindow({width, 600});
    auto *inner = new QWidget(window.get());
    inner->resize(120, 40); // the window's width counts, not the caller's own
    // If the caller's own 120 px were read, the rows for 700 and 1280 would fail.
    QCOMPARE(DesktopDialog::applies(inner), applies);
}

void TestDesktopDialog::heightIsCappedByTheWindow_data()
{
    QTest::addColumn<int>("maxHeight"); // 0: none
    QTest::addColumn<int>("expected");
    // Window 800 high: 88 % is 704.
    QTest::newRow("larger than 88 %") << 1000 << 704;
    // The lower of the two limits wins: 300 is under 704 and stays, while 1000 is cut to 704.
    QTest::newRow("smaller stays") << 300 << 300;
    QTest::newRow("none") << 0 << 704;
}

void TestDesktopDialog::heightIsCappedByTheWindow()
{
    QFETCH(int, maxHeight);
    QFETCH(int, expected);
    auto window = test::shownWindow({1100, 800});
    DesktopDialog *dialog = nullptr;
    // show returns a task and not the dialog, so the builder stores the pointer in the captured
    // local while handing the dialog over.
    auto task = DesktopDialog::show(window.get(), [&] {
        DesktopDialogOptions o{.title = QStringLiteral("Histórico"), .body = bodyOfHeight(3000)};
        // 0 leaves the field at its default, which is how a dialog without a limit of its own is
        // tested.
        if (maxHeight > 0)
            o.maxHeight = maxHeight;
        return dialog = new DesktopDialog(o);
    });
    // Checked without waiting: the builder has to run before show returns.
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->heightCap(), expected);
    // The box runs from the header's top to the body's bottom (no footer here).
    auto *scroll = dialog->findChild<QScrollArea *>();
    QVERIFY(scroll);
    // QRect::bottom() is top + height - 1, hence the + 1: a header top at 48 and a scroll bottom
    // at 751 give 704. geometry() is relative to the parent, so the difference counts on both
    // having the same origin.
    const int box = scroll->geometry().bottom() - dialog->header()->geometry().top() + 1;
    QCOMPARE(box, expected);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0); // the rest scrolls
    // The task ends with the dialog's result, so the dialog is closed before the task is awaited.
    DesktopDialog::close(dialog);
    KELVRA_AWAIT(result, std::move(task));
}

void TestDesktopDialog::footerOnlyWithActionsOrLeading_data()
{
    QTest::addColumn<bool>("leading");
    QTest::addColumn<int>("actions");
    QTest::addColumn<bool>("footer");
    QTest::newRow("neither") << false << 0 << false;
    QTest::newRow("only a leading view") << true << 0 << true;
    QTest::newRow("two actions") << false << 2 << true;
}

void TestDesktopDialog::footerOnlyWithActionsOrLeading()
{
    QFETCH(bool, leading);
    QFETCH(int, actions);
    QFETCH(bool, footer);
    auto window = test::shownWindow({1100, 800});
    DesktopDialog *dialog = nullptr;
    QWidget *lead = leading ? new QWidget : nullptr;
    QList<QWidget *> buttons;
    // The third argument is true for the last button alone: with two actions it is false, then
    // true.
    for (int i = 0; i < actions; ++i)
        buttons << new CustomDialogButton(QStringLiteral("Ação %1").arg(i), 0, i == actions - 1, false);
    auto task = DesktopDialog::show(window.get(), [&] {
        return dialog = new DesktopDialog({.title = QStringLiteral("Exportar"), .body = bodyOfHeight(120),
                                           .actions = buttons, .footerLeading = lead, .scrollable = false});
    });
    // The pointer is tested first because the condition is evaluated repeatedly and must not
    // dereference null.
    QTRY_VERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->hasFooter(), footer);
    // A second dialog with the same title and body but no footer gives the height to compare with.
    // It is measured at the shown dialog's width, since wrapping could change the height.
    const int without = DesktopDialog({.title = QStringLiteral("Exportar"), .body = bodyOfHeight(120), .scrollable = false})
                            .heightForWidth(dialog->width());
    if (!footer) {
        QCOMPARE(dialog->height(), without);
    } else {
        QVERIFY(dialog->height() > without);
        if (lead) {
            // The leading view takes the footer's free width.
            QVERIFY(lead->isVisible());
            QVERIFY(lead->width() > dialog->header()->width() / 2);
        }
        // QRect::right() is left + width - 1, hence the - 1: a right edge at 99 and the next left
        // at 110 leave a gap of 10. The loop starts at 1 because each button is compared with the
        // one before it, so an empty list checks nothing.
        for (int i = 1; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->geometry().left() - buttons[i - 1]->geometry().right() - 1, 10);
    }
    DesktopDialog::close(dialog);
    KELVRA_AWAIT(result, std::move(task));
}

void TestDesktopDialog::closesWithTheBodysResultOrEmpty()
{
    auto window = test::shownWindow({1100, 800});
    // The close button gives an empty result, even when the barrier is not dismissible.
    {
        DesktopDialog *dialog = nullptr;
        auto task = DesktopDialog::show(
            window.get(), [&] { return dialog = new DesktopDialog({.icon = kDownload, .title = QStringLiteral("Baixar")}); },
            false);
        QTRY_VERIFY(dialog && dialog->isVisible());
        // The point is in the window's corner, outside the dialog, so the click lands on the
        // barrier. With false passed to show, the route must not start closing.
        test::clickAt(window.get(), QPoint(4, 4));
        QVERIFY(!ui::ModalRoute::of(dialog)->isClosing());
        QCOMPARE(dialog->header()->closeButton()->toolTip(), QStringLiteral("Fechar (Esc)"));
        test::click(window.get(), dialog->header()->closeButton());
        KELVRA_AWAIT(result, std::move(task));
        // An empty result is an invalid QVariant, which differs from a valid one holding an empty
        // string.
        QVERIFY(!result.value().isValid());
    }
    // A footer button closes with its value.
    {
        DesktopDialog *dialog = nullptr;
        auto *save = new CustomDialogButton(QStringLiteral("Salvar"), 0, true, false);
        // close is given the button, not the dialog, so it has to find the dialog from a widget
        // inside it. The captured pointer stays valid because the callback belongs to that same
        // button.
        save->onPressed = [save] { DesktopDialog::close(save, QStringLiteral("png")); };
        auto task = DesktopDialog::show(window.get(), [&] {
            return dialog = new DesktopDialog({.title = QStringLiteral("Formato"), .actions = {save}});
        });
        QTRY_VERIFY(dialog && save->isVisible());
        test::click(window.get(), save);
        KELVRA_AWAIT(result, std::move(task));
        QCOMPARE(result.value(), QVariant(QStringLiteral("png")));
    }
}

void TestDesktopDialog::optionStates_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<bool>("borderChangesOnHover");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("taps");
    QTest::newRow("enabled") << true << false << false << true << false << 1;
    // A disabled option still gets the hover fill, but its border stays and a click does not count
    // as a tap.
    QTest::newRow("disabled") << false << false << false << false << false << 0;
    QTest::newRow("selected") << true << true << false << false << true << 1;
    // A trailing widget replaces the check mark of a selected option; the tap still counts.
    QTest::newRow("selected with trailing") << true << true << true << false << false << 1;
}

void TestDesktopDialog::optionStates()
{
    QFETCH(bool, enabled);
    QFETCH(bool, selected);
    QFETCH(bool, trailing);
    QFETCH(bool, borderChangesOnHover);
    QFETCH(bool, check);
    QFETCH(int, taps);
    auto window = test::shownWindow({800, 400});
    int tapped = 0;
    auto *option = new DesktopDialogOption({.icon = kDownload,
                                            .title = QStringLiteral("PDF"),
                                            .subtitle = QStringLiteral("Para imprimir"),
                                            .trailing = trailing ? new QWidget : nullptr,
                                            .selected = selected,
                                            .enabled = enabled,
                                            .onTap = [&tapped] { ++tapped; }},
                                           window.get());
    // No layout manages the option here, so it is placed by hand with the height it asks for at a
    // width of 400.
    option->setGeometry(20, 20, 400, option->heightForWidth(400));
    option->show();
    QCOMPARE(option->cursor().shape(), enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Both colours are taken at rest, so the checks below compare states and do not depend on the
    // palette's values.
    const QColor border = option->borderColor();
    const QColor background = option->backgroundColor();
    hover(option, true);
    QVERIFY(option->isHovered()); // also when disabled
    QCOMPARE(option->borderColor() != border, borderChangesOnHover);
    // A selected option keeps its accent fill; any other takes the hover fill.
    QCOMPARE(option->backgroundColor() != background, !selected);
    hover(option, false);
    QCOMPARE(option->borderColor(), border);
    QCOMPARE(option->showsCheck(), check);
    // The click goes through the widget instead of calling onTap, so that a disabled option gets
    // the chance to ignore it.
    test::click(window.get(), option);
    QCOMPARE(tapped, taps);
}

void TestDesktopDialog::paletteReachesTheBody()
{
    auto window = test::shownWindow({1100, 800});
    auto *body = new QWidget;
    auto *inside = new QWidget(body);
    // With no dialog around the widget, the lookup falls back to the default palette.
    QCOMPARE(DesktopDialogPalette::of(inside), DesktopDialogPalette{});
    DesktopDialogPalette light;
    light.surface = QColor(0xFFFFFFFF);
    light.titleText = QColor(0xFF111111);
    // The dialog is not shown: the palette must be reachable as soon as the constructor is done,
    // and from a widget nested inside the body.
    DesktopDialog dialog({.title = QStringLiteral("Claro"), .body = body, .palette = light});
    QCOMPARE(DesktopDialogPalette::of(inside), light);
}

KELVRA_TEST_CLASS(TestDesktopDialog)
#include "tst_desktop_dialog.moc"
