// The mouse wheel over the app's forms, control by control: every combo box, spin box,
// date or time field, slider and dial of a form (the settings' birth date and support
// sheet, the timer's settings, daily goal and session target, the profile's medal
// editor, the study cycle's and the calendar's time picker, typed and on dials) keeps
// its value when a wheel turn passes over it without focus, and the page under it scrolls
// instead, as the application's wheel guard is installed at start.

#include "core/widgets/planning/planning_pickers.h"
#include "features/screens/timer/widgets/goal_edit_sheet.h"
#include "features/screens/timer/widgets/timer_settings_sheet.h"
#include "features/screens/timer/widgets/timer_target_sheet.h"
#include "features/user/config/screens/birth_date_section.h"
#include "features/user/config/screens/support_bottom_sheet.h"
#include "features/user/profile/widgets/editors/medal_editor.h"
#include "platform/ui/desktop_input.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/wheel_guard.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/wheel_turn.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace kelvra;
using kelvra::test::LocalSession;

using FormMaker = std::function<QWidget *()>;
// Brings the form's controls on screen once it is shown (a section's "Alterar").
using FormOpener = std::function<bool(QWidget *form)>;
Q_DECLARE_METATYPE(FormMaker)
Q_DECLARE_METATYPE(FormOpener)

namespace {

// What a control shows as its value.
QString shownValue(const QWidget *w)
{
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return QString::number(c->currentIndex()) + u':' + c->currentText();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    if (const auto *s = qobject_cast<const QAbstractSlider *>(w))
        return QString::number(s->value());
    return {};
}

// The visible controls under root whose value a wheel turn would change.
QList<QWidget *> guardedControls(QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->isVisible() && ui::WheelGuard::guards(w))
            out << w;
    return out;
}

// Turns the wheel down and up over each control without focus; the faults found, by
// control: a value moved, the focus taken, or (on a page) the page left where it was.
QStringList valuesTheWheelMoved(QWidget *root, QScrollArea *page)
{
    QStringList moved;
    for (QWidget *control : guardedControls(root)) {
        const QString before = shownValue(control);
        const QString name = QString::fromLatin1(control->metaObject()->className()) + u' ' + control->accessibleName();
        if (page)
            page->verticalScrollBar()->setValue(0);
        test::spontaneousWheelTurn(control, -120);
        if (page && page->verticalScrollBar()->value() == 0)
            moved << name + QStringLiteral(": the page did not scroll");
        test::spontaneousWheelTurn(control, 120 * 2);
        if (shownValue(control) != before)
            moved << name + QStringLiteral(": ") + before + QStringLiteral(" → ") + shownValue(control);
        if (control->hasFocus())
            moved << name + QStringLiteral(": took the focus");
    }
    return moved;
}

// A form near the top of a page taller than its window, a text field holding the focus.
struct FormPage {
    QScrollArea area;
    QWidget *form = nullptr;

    explicit FormPage(QWidget *made)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *first = new QLineEdit(content);
        column->addWidget(first);
        form = made;
        column->addWidget(form);
        column->addSpacing(2000);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(480, 600);
        area.show();
        first->setFocus();
    }
};

} // namespace

class TestFormWheel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::installDesktopInput(); }
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanup() { m_session.stop(); }
    void formsKeepTheirValues_data();
    void formsKeepTheirValues();
    void timePickersKeepTheirValues_data();
    void timePickersKeepTheirValues();

private:
    LocalSession m_session;
};

void TestFormWheel::formsKeepTheirValues_data()
{
    QTest::addColumn<FormMaker>("make");
    QTest::addColumn<FormOpener>("open");
    QTest::addColumn<int>("controls"); // how many the form holds once open
    const FormOpener asBuilt = [](QWidget *) { return true; };
    QTest::newRow("settings: birth date") << FormMaker([] { return new BirthDateSection; }) << FormOpener([](QWidget *form) {
        QPushButton *change = nullptr;
        const bool shown = test::waitUntil([&] {
            for (QPushButton *b : form->findChildren<QPushButton *>())
                if (b->isVisible() && b->text() == QLatin1String("Alterar"))
                    change = b;
            return change != nullptr;
        });
        if (shown)
            change->click();
        return shown;
    }) << 2;
    QTest::newRow("settings: support") << FormMaker([] { return new SupportBottomSheet(false, {}); }) << asBuilt << 1;
    QTest::newRow("timer: settings") << FormMaker([] { return new TimerSettingsSheet(TimerSettingsChoice{}); }) << asBuilt << 4;
    QTest::newRow("timer: daily goal") << FormMaker([] { return new GoalEditSheet(90, {}); }) << asBuilt << 2;
    QTest::newRow("timer: session target") << FormMaker([] { return new TimerTargetSheet(45); }) << asBuilt << 1;
    QTest::newRow("profile: medal") << FormMaker([] { return new MedalEditor(std::nullopt); }) << asBuilt << 1;
}

void TestFormWheel::formsKeepTheirValues()
{
    QFETCH(FormMaker, make);
    QFETCH(FormOpener, open);
    QFETCH(int, controls);
    QVERIFY(!m_session.signUp(LocalSession::email("wheel")).isEmpty());
    QVERIFY(LocalSession::waitForTheGuard());
    FormPage page(make());
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    QVERIFY(open(page.form));
    QTRY_COMPARE(int(guardedControls(page.form).size()), controls);
    const QStringList moved = valuesTheWheelMoved(page.form, &page.area);
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u'\n')));
}

void TestFormWheel::timePickersKeepTheirValues_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("controls");
    QTest::newRow("typed, on a wide window") << 900 << 1;
    QTest::newRow("on dials, on a narrow window") << 420 << 2;
}

// The time picker of the study cycle's windows and sessions, over its window.
void TestFormWheel::timePickersKeepTheirValues()
{
    QFETCH(int, windowWidth);
    QFETCH(int, controls);
    QWidget window;
    window.resize(windowWidth, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto picked = test::startTask(PickerService::desktop().pickTime(&window, PlanningTimeRequest{.initialMinute = 19 * 60 + 30}));
    QTRY_COMPARE(int(guardedControls(&window).size()), controls);
    const QStringList moved = valuesTheWheelMoved(&window, nullptr);
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u'\n')));
    for (ui::ModalRoute *route : window.findChildren<ui::ModalRoute *>())
        route->close({}, ui::Animated::No);
    QTRY_VERIFY(picked.finished());
    QVERIFY(!picked.value().has_value());
}

KELVRA_TEST_CLASS(TestFormWheel)
#include "tst_form_wheel.moc"
