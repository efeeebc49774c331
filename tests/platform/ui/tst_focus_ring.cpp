// Keyboard focus shows a ring around its control, drawn in the theme's accent; a click or a
// focus the program moves itself shows none.

#include "platform/ui/focus_ring.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"

#include <QFocusFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

struct Form {
    QWidget window;
    QLineEdit *name = new QLineEdit;
    QPushButton *save = new QPushButton(QStringLiteral("Salvar"));

    Form()
    {
        window.setStyleSheet(QStringLiteral("QPushButton{background:#242424;color:white;border:none;}"));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(20, 20, 20, 20);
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
    void initTestCase() { ui::FocusRing::install(); }

    void tabShowsTheRingAroundTheNextControl()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.name->setFocus(Qt::OtherFocusReason);
        QCOMPARE(ui::FocusRing::instance()->target(), nullptr);

        QTest::keyClick(form.name, Qt::Key_Tab);
        QVERIFY(form.save->hasFocus());
        QCOMPARE(ui::FocusRing::instance()->target(), form.save);

        // Drawn just outside the control's edge, over the widgets' own style sheet.
        const QImage shot = form.window.grab().toImage();
        const QPoint edge = form.save->geometry().topLeft() + QPoint(form.save->width() / 2, -1);
        const QColor drawn = shot.pixelColor(edge);
        const QColor accent = ui::color::AccentLight.color();
        QVERIFY2(qAbs(drawn.red() - accent.red()) < 60 && qAbs(drawn.blue() - accent.blue()) < 60,
                 qPrintable(drawn.name()));

        QTest::keyClick(form.save, Qt::Key_Backtab);
        QCOMPARE(ui::FocusRing::instance()->target(), form.name);
    }

    void aClickTakesItAway()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.save->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form.save, Qt::Key_Backtab);
        QCOMPARE(ui::FocusRing::instance()->target(), form.name);
        QTest::mouseClick(form.save, Qt::LeftButton);
        QCOMPARE(ui::FocusRing::instance()->target(), nullptr);
    }

    void aControlThatGoesTakesTheRingWithIt()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.save->setFocus(Qt::TabFocusReason);
        QCOMPARE(ui::FocusRing::instance()->target(), form.save);
        delete form.save;
        form.save = nullptr;
        QCOMPARE(ui::FocusRing::instance()->target(), nullptr);
    }
};

KELVRA_TEST_CLASS(TestFocusRing)
#include "tst_focus_ring.moc"
