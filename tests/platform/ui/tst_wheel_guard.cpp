// A wheel turn over a form control without focus scrolls the page and leaves the value;
// with focus it changes the value, as it always did.

#include "platform/ui/wheel_guard.h"
#include "support/multi_test.h"
#include "support/wheel_turn.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDial>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace kelvra;

using Make = std::function<QWidget *(QWidget *parent)>;
using Read = std::function<QString(QWidget *)>;

// A control to place on the page, and what it shows as its value.
struct WheelControl {
    Make make;
    Read read;
};
Q_DECLARE_METATYPE(WheelControl)

namespace {

QComboBox *months(QWidget *parent, bool editable)
{
    auto *c = new QComboBox(parent);
    c->addItems({QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho")});
    c->setCurrentIndex(1);
    c->setEditable(editable);
    return c;
}

// A page taller than its window, the control near its top.
struct WheelPage {
    QScrollArea area;
    QWidget *control = nullptr;

    explicit WheelPage(const Make &make)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        // The field the window's first focus lands on, as in a form.
        column->addWidget(new QLineEdit(content));
        control = make(content);
        column->addWidget(control);
        column->addStretch();
        content->setFixedSize(300, 1200);
        area.setWidget(content);
        area.resize(320, 300);
        area.show();
    }
};

} // namespace

class TestWheelGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::WheelGuard::install(); }

    void controls_data()
    {
        QTest::addColumn<WheelControl>("control");
        const auto text = [](QWidget *w) { return static_cast<QComboBox *>(w)->currentText(); };
        const auto spin = [](QWidget *w) { return static_cast<QAbstractSpinBox *>(w)->text(); };
        const auto sliderValue = [](QWidget *w) { return QString::number(static_cast<QAbstractSlider *>(w)->value()); };
        QTest::newRow("combo box") << WheelControl{[](QWidget *p) { return months(p, false); }, text};
        QTest::newRow("editable combo box") << WheelControl{[](QWidget *p) { return months(p, true); }, text};
        QTest::newRow("spin box") << WheelControl{[](QWidget *p) {
            auto *s = new QSpinBox(p);
            s->setValue(10);
            return s;
        }, spin};
        QTest::newRow("decimal spin box") << WheelControl{[](QWidget *p) {
            auto *s = new QDoubleSpinBox(p);
            s->setValue(1.5);
            return s;
        }, spin};
        QTest::newRow("date field") << WheelControl{[](QWidget *p) { return new QDateEdit(QDate(2010, 5, 12), p); }, spin};
        QTest::newRow("slider") << WheelControl{[](QWidget *p) {
            auto *s = new QSlider(Qt::Horizontal, p);
            s->setRange(0, 100);
            s->setValue(50);
            return s;
        }, sliderValue};
        QTest::newRow("dial") << WheelControl{[](QWidget *p) {
            auto *d = new QDial(p);
            d->setRange(0, 100);
            d->setValue(50);
            return d;
        }, sliderValue};
    }

    void controls()
    {
        QFETCH(WheelControl, control);
        WheelPage page(control.make);
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        QVERIFY(ui::WheelGuard::guards(page.control));
        const QString before = control.read(page.control);

        // Without focus: the page scrolls, the value stays, and the turn gives no focus.
        kelvra::test::spontaneousWheelTurn(page.control, -120);
        QCOMPARE(control.read(page.control), before);
        QVERIFY(page.area.verticalScrollBar()->value() > 0);
        QVERIFY(!page.control->hasFocus());

        // With focus the control takes the turn, and the page stays where it is.
        page.area.verticalScrollBar()->setValue(0);
        page.control->setFocus(Qt::TabFocusReason);
        QVERIFY(page.control->hasFocus());
        kelvra::test::spontaneousWheelTurn(page.control, -120);
        QVERIFY(control.read(page.control) != before);
        QCOMPARE(page.area.verticalScrollBar()->value(), 0);
    }

    void scrollBarsStillScroll()
    {
        WheelPage page([](QWidget *p) { return new QWidget(p); });
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        QScrollBar *bar = page.area.verticalScrollBar();
        QVERIFY(!ui::WheelGuard::guards(bar));
        kelvra::test::spontaneousWheelTurn(bar, -120);
        QVERIFY(bar->value() > 0);
    }
};

KELVRA_TEST_CLASS(TestWheelGuard)
#include "tst_wheel_guard.moc"
