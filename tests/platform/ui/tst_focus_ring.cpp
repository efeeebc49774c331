// Keyboard focus shows a ring around its control, drawn in the theme's accent; a click or a
// focus the program moves itself shows none.

#include "platform/ui/focus_ring.h"
#include "platform/ui/kit_style.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"

#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// Checks which control FocusRing::target() names after Tab, Backtab, a mouse click, setFocus with
// different reasons, and the deletion of the focused control. Each test builds its own Form, a
// line edit above a button, and waits for its window to become active, because a control only
// gains keyboard focus in an active window. The ring is reached through one instance(), installed
// once before the tests run, and the tab test also reads pixels from a grab of the window.
struct Form {
    QWidget window;
    QLineEdit *name = new QLineEdit;
    QPushButton *save = new QPushButton(QStringLiteral("Salvar"));

    Form()
    {
        window.setStyleSheet(QStringLiteral("QPushButton{background:#242424;color:white;border:none;}"));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(20, 20, 20, 20);
        // The gap holds the rows sampled above the button, so they show bare window or ring, not
        // the line edit, while kFocusRingMargin is 20 or less.
        column->setSpacing(20);
        column->addWidget(name);
        column->addWidget(save);
        window.resize(300, 160);
        window.show();
    }
};

} // namespace

class TestFocusRing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(new ui::KitStyle); // the ring's room outside its control
        ui::FocusRing::install();
    }
    // The application owns the KitStyle and deletes it when Fusion replaces it.
    void cleanupTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void tabShowsTheRingAroundTheNextControl()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // Starts from focus without a ring, so the target seen after Tab can only come from the
        // key press.
        form.name->setFocus(Qt::OtherFocusReason);
        QCOMPARE(ui::FocusRing::instance()->target(), nullptr);

        QTest::keyClick(form.name, Qt::Key_Tab);
        QVERIFY(form.save->hasFocus());
        QCOMPARE(ui::FocusRing::instance()->target(), form.save);

        // Drawn just outside the control's edge, over the widgets' own style sheet.
        const QImage shot = form.window.grab().toImage();
        const QColor accent = ui::color::AccentLight.color();
        bool ringed = false;
        QStringList seen;
        for (int above = 1; above <= ui::KitStyle::kFocusRingMargin; ++above) {
            // Walks up from the middle of the button's top edge: above = 1 is the row touching it.
            const QColor drawn = shot.pixelColor(form.save->geometry().topLeft() + QPoint(form.save->width() / 2, -above));
            seen << drawn.name();
            // One matching row is enough. Each channel must differ by less than 60, so an accent
            // red of 100 accepts 41 to 159.
            ringed |= qAbs(drawn.red() - accent.red()) < 60 && qAbs(drawn.green() - accent.green()) < 60
                      && qAbs(drawn.blue() - accent.blue()) < 60;
        }
        QVERIFY2(ringed, qPrintable(seen.join(u' ')));
        if (const QByteArray folder = qgetenv("KELVRA_SNAPSHOT_DIR"); !folder.isEmpty())
            (void)shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/focus-ring.png"));

        QTest::keyClick(form.save, Qt::Key_Backtab);
        QCOMPARE(ui::FocusRing::instance()->target(), form.name);
    }

    void aClickTakesItAway()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.save->setFocus(Qt::OtherFocusReason);
        // The ring has to be on a control first, or the null target after the click would prove
        // nothing.
        QTest::keyClick(form.save, Qt::Key_Backtab);
        QCOMPARE(ui::FocusRing::instance()->target(), form.name);
        QTest::mouseClick(form.save, Qt::LeftButton);
        QCOMPARE(ui::FocusRing::instance()->target(), nullptr);
    }

    void aControlThatGoesTakesTheRingWithIt()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // The reason passed to setFocus is what counts here; no key is pressed.
        form.save->setFocus(Qt::TabFocusReason);
        QCOMPARE(ui::FocusRing::instance()->target(), form.save);
        // A deleted child leaves its parent and layout, so the window does not delete it again.
        delete form.save;
        form.save = nullptr;
        QCOMPARE(ui::FocusRing::instance()->target(), nullptr);
    }
};

KELVRA_TEST_CLASS(TestFocusRing)
#include "tst_focus_ring.moc"
