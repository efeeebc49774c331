// A widget subtree drawn scaled: where it is placed in a box, that clicks through the
// window system reach the widget drawn under them (and pass on when nothing takes
// them), that it is drawn as vectors at twice the density, and that it follows its
// content's repaints and size.

#include "platform/ui/scaled_widget_group.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra::ui;

namespace {

// Records what reaches it; takes presses only when told to.
class Recorder : public QWidget {
public:
    explicit Recorder(bool takes, QWidget *parent = nullptr) : QWidget(parent), m_takes(takes) {}
    QList<QPointF> presses;
    int releases = 0;
    int paints = 0;
    QColor colour = Qt::black;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        presses << e->position();
        e->setAccepted(m_takes);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        ++releases;
        e->setAccepted(m_takes);
    }
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter p(this);
        p.fillRect(rect(), colour);
    }

private:
    bool m_takes;
};

// 200 × 100 of white with one 20 × 20 black tile at (10, 10), and an input tile at
// (100, 50) of 50 × 25.
class Content : public QWidget {
public:
    Content()
    {
        tile = new Recorder(true, this);
        tile->setGeometry(100, 50, 50, 25);
        setFixedSize(200, 100);
    }
    Recorder *tile;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(10, 10, 20, 20), Qt::black);
    }
};

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestScaledGroup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fitShrinksOnlyAndCentres_data();
    void fitShrinksOnlyAndCentres();
    void clicksReachTheWidgetDrawnUnderThem_data();
    void clicksReachTheWidgetDrawnUnderThem();
    void drawnAsVectorsAtTwiceTheDensity_data();
    void drawnAsVectorsAtTwiceTheDensity();
    void followsContentRepaintsAndSize();
};

void TestScaledGroup::fitShrinksOnlyAndCentres_data()
{
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPointF>("offset");

    // The design is 372 × 400.
    QTest::newRow("half as wide") << QSizeF(186, 1000) << 0.5 << QPointF(0, 400);
    QTest::newRow("equal") << QSizeF(372, 400) << 1.0 << QPointF(0, 0);
    QTest::newRow("wider: natural size, centred") << QSizeF(600, 400) << 1.0 << QPointF(114, 0);
    QTest::newRow("wider and taller") << QSizeF(600, 800) << 1.0 << QPointF(114, 200);
    QTest::newRow("short: the height decides") << QSizeF(372, 200) << 0.5 << QPointF(93, 0);
    QTest::newRow("empty box") << QSizeF(0, 0) << 0.0 << QPointF(0, 0);
}

void TestScaledGroup::fitShrinksOnlyAndCentres()
{
    QFETCH(QSizeF, box);
    QFETCH(qreal, scale);
    QFETCH(QPointF, offset);
    const ScaledFit fit = ScaledFit::of(box, QSizeF(372, 400));
    QCOMPARE(fit.scale, scale);
    QCOMPARE(fit.offset, offset);
}

void TestScaledGroup::clicksReachTheWidgetDrawnUnderThem_data()
{
    QTest::addColumn<QSize>("box");
    QTest::newRow("half size") << QSize(100, 50);
    QTest::newRow("natural size, centred in a wide box") << QSize(400, 100);
    QTest::newRow("a third, centred down") << QSize(66, 300);
}

void TestScaledGroup::clicksReachTheWidgetDrawnUnderThem()
{
    QFETCH(QSize, box);
    auto window = test::shownWindow(box);
    auto *parent = new Recorder(false, window.get());
    parent->setGeometry(QRect(QPoint(), box));
    auto *content = new Content;
    auto *group = new ScaledWidgetGroup(content, 200, {}, parent);
    group->setGeometry(QRect(QPoint(), box));
    parent->show();
    QTRY_VERIFY(group->isVisible());

    // The tile's centre as drawn in the box.
    const QPoint tileCentre = group->mapFromContent(QPointF(125, 62.5)).toPoint();
    test::click(window.get(), group->mapTo(window.get(), tileCentre));
    QCOMPARE(content->tile->presses.size(), 1);
    QVERIFY(qAbs(content->tile->presses[0].x() - 25) <= 1.0 / group->fit().scale);
    QVERIFY(qAbs(content->tile->presses[0].y() - 12.5) <= 1.0 / group->fit().scale);
    QCOMPARE(content->tile->releases, 1);
    QVERIFY(parent->presses.isEmpty());

    // Where nothing takes the press, it goes on to the group's parent (a page view's drag).
    const QPoint blank = group->mapFromContent(QPointF(40, 80)).toPoint();
    test::click(window.get(), group->mapTo(window.get(), blank));
    QCOMPARE(content->tile->presses.size(), 1);
    QCOMPARE(parent->presses.size(), 1);

    // A screen reader finds the tile under the group, though it lives in another window.
    content->tile->setAccessibleName(QStringLiteral("tile"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(group);
    QVERIFY(iface);
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface *inner = iface->child(0);
    QVERIFY(inner);
    QCOMPARE(inner->object(), content);
    QCOMPARE(inner->childCount(), 1);
    QCOMPARE(inner->child(0)->text(QAccessible::Name), QStringLiteral("tile"));
}

void TestScaledGroup::drawnAsVectorsAtTwiceTheDensity_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRect>("black"); // the black square in device pixels at 2x
    QTest::newRow("natural size") << QSize(200, 100) << QRect(20, 20, 40, 40);
    QTest::newRow("half size") << QSize(100, 50) << QRect(10, 10, 20, 20);
}

void TestScaledGroup::drawnAsVectorsAtTwiceTheDensity()
{
    QFETCH(QSize, box);
    QFETCH(QRect, black);
    ScaledWidgetGroup group(new Content, 200);
    group.resize(box);
    QImage image(box * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    group.render(&image);
    // Edges land on whole device pixels with nothing blended: drawn at 2x, not enlarged.
    QCOMPARE(QColor(image.pixel(black.topLeft())), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(black.bottomRight())), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(black.topLeft() - QPoint(1, 1))), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(black.bottomRight() + QPoint(1, 1))), QColor(Qt::white));
}

void TestScaledGroup::followsContentRepaintsAndSize()
{
    auto window = test::shownWindow({200, 400});
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *block = new Recorder(true);
    block->setFixedHeight(50);
    column->addWidget(block);
    auto *group = new ScaledWidgetGroup(content, 200, {}, window.get());
    group->setGeometry(0, 0, 200, 400);
    group->show();
    QTRY_VERIFY(block->paints > 0);
    QCOMPARE(group->designSize(), QSize(200, 50));

    // A repaint asked inside makes the group paint itself on screen again.
    PaintCounter counter(group);
    block->colour = Qt::red;
    block->update();
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(window->grab().toImage().pixelColor(100, 175), QColor(Qt::red));

    // A taller content lays the group out again.
    block->setFixedHeight(120);
    QTRY_COMPARE(group->designSize(), QSize(200, 120));
    QCOMPARE(group->heightForWidth(100), 60);
}

KELVRA_TEST_CLASS(TestScaledGroup)
#include "tst_scaled_group.moc"
