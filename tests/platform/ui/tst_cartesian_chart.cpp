// The small cartesian chart's geometry (value axis, label step and thinning with the edge
// labels kept inside, bars with rounded tops only), the on-demand tooltip shown at once
// above a rectangle of its target, and the scaled group's zoom about its centre.

#include "platform/ui/cartesian_chart.h"
#include "platform/ui/cartesian_geometry.h"
#include "platform/ui/scaled_widget_group.h"
#include "platform/ui/tooltip.h"
#include "support/multi_test.h"

#include <QTest>
#include <QVBoxLayout>

using namespace kelvra::ui;

class TestCartesianChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void axisAndBars()
    {
        const chart::ValueAxis empty = chart::valueAxisFor(0);
        QCOMPARE(empty.max, 4.0);
        const chart::ValueAxis axis = chart::valueAxisFor(200);
        QCOMPARE(axis.max, 220.0);
        QCOMPARE(axis.ticks().size(), 5);
        const QRectF plot(0, 0, 300, 110);
        const QRectF bar = chart::dayBarRect(0, 10, plot, axis, 110, 0.62);
        QCOMPARE(bar.width(), 30 * 0.62);
        QCOMPARE(bar.center().x(), 15.0);
        QCOMPARE(bar.bottom(), 110.0);
        QCOMPARE(bar.top(), 55.0);
        const QPainterPath path = chart::topRoundedBar(bar, 3);
        QVERIFY(path.contains(bar.bottomLeft() + QPointF(0.01, -0.01)));  // square bottom
        QVERIFY(!path.contains(bar.topLeft() + QPointF(0.3, 0.3)));       // rounded top
        QVERIFY(chart::topRoundedBar(QRectF(0, 10, 5, 0), 3).isEmpty());   // no height, no shape
        QCOMPARE(chart::dateLabelInterval(30, 4), 8);
        QCOMPARE(chart::dateLabelInterval(15, 4), 4);
    }

    // The first label moves inside the plot instead of leaving it; a label that would
    // touch the one before is hidden.
    void labelThinning()
    {
        const QRectF plot(0, 0, 100, 50);
        QCOMPARE(chart::dateLabelLeft(0, 10, 30, plot), 0.0);
        QCOMPARE(chart::dateLabelLeft(9, 10, 30, plot), 70.0);
        const QList<double> widths(10, 30);
        QCOMPARE(chart::visibleDateLabels(10, 2, widths, plot, 4),
                 (QList<bool>{true, false, false, false, false, false, true, false, false, false}));
    }

    void trackballOnTapOnly()
    {
        CartesianChart c;
        CartesianChartSpec spec;
        for (int i = 0; i < 5; ++i)
            spec.days << QDate(2026, 3, 7 + i);
        CartesianBars bars;
        bars.values = {1, 2, 3, 4, 5};
        bars.colors = QList<QColor>(5, Qt::red);
        spec.bars = bars;
        c.resize(250, 120);
        c.setSpec(spec, false);
        c.show();
        QTest::mouseMove(&c, QPoint(125, 50));
        QCOMPARE(c.activeIndex(), -1);
        QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(125, 50));
        QCOMPARE(c.activeIndex(), 2);
        QCOMPARE(c.trackballText(2), QStringLiteral("9/03 · 3 XP"));
    }

    // Shown at once above the rectangle it is given, gone after its show duration's timer;
    // entering and pressing the target do nothing by themselves.
    void onDemandTooltip()
    {
        QWidget window;
        window.resize(400, 300);
        auto *target = new QWidget(&window);
        target->setGeometry(50, 150, 300, 100);
        window.show();
        kelvra::ui::Tooltip *tip = kelvra::ui::Tooltip::attach(target, QStringLiteral("qua, 11 de mar de 2026"), TooltipPlacement::Above, std::chrono::milliseconds(0));
        tip->setOnDemand(true);
        tip->setShowDuration(std::chrono::milliseconds(2200));
        QEnterEvent enter(QPointF(5, 5), QPointF(55, 155), QPointF(55, 155));
        QCoreApplication::sendEvent(target, &enter);
        QCoreApplication::processEvents();
        QVERIFY(!tip->isShown());
        const QRect anchor(100, 40, 14, 14);
        tip->showAt(anchor, Animated::No);
        QVERIFY(tip->isShown());
        QVERIFY(tip->hidesLater());
        const QRect bubble = tip->bubble()->geometry();
        QVERIFY(bubble.bottom() < 150 + anchor.top());
        QVERIFY(std::abs(bubble.center().x() - (50 + anchor.center().x())) <= 1);
        QTest::mousePress(target, Qt::LeftButton);
        QVERIFY(tip->isShown());
        QTest::mouseRelease(target, Qt::LeftButton);
        tip->hide(Animated::No);
        QVERIFY(!tip->isShown());
        QVERIFY(!tip->hidesLater());
    }

    // A group whose design follows its box draws the content as wide as the box; the zoom
    // shrinks it about the centre and input still lands where it is drawn.
    void zoomAboutTheCentre()
    {
        auto *content = new QWidget;
        auto *v = new QVBoxLayout(content);
        auto *inner = new QWidget;
        inner->setFixedHeight(100);
        v->addWidget(inner);
        ScaledWidgetGroup group(content, 1);
        group.setDesignWidthFollowsBox(true);
        group.resize(400, group.heightForWidth(400));
        group.show();
        QCOMPARE(group.fit().scale, 1.0);
        QCOMPARE(content->width(), 400);
        group.setZoom(0.985);
        QCOMPARE(group.fit().scale, 0.985);
        const QPointF centre(200, group.height() / 2.0);
        QCOMPARE(group.mapToContent(centre), centre);
        QCOMPARE(group.mapFromContent(QPointF(0, 0)), QPointF(200 * 0.015, group.height() / 2.0 * 0.015));
    }
};

KELVRA_TEST_CLASS(TestCartesianChart)
#include "tst_cartesian_chart.moc"
