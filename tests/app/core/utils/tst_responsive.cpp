/*
 * Checks how a window width becomes a width class, scaled sizes, paddings and maximum widths. One
 * table test runs plain numbers through Responsive::forWidth; two others build real widgets, ask
 * r(widget) and then resize the window, to see that the answers and the centred child keep up with
 * it.
 */
#include "core/utils/responsive.h"

#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

class TestResponsive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widthClassesAndFactors_data();
    void widthClassesAndFactors();
    void followsTheWindowAcrossResizes();
    void centerCapsTheChildWidth();
};

void TestResponsive::widthClassesAndFactors_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<double>("text14");
    QTest::addColumn<double>("icon20");
    QTest::addColumn<double>("space10");
    QTest::addColumn<double>("padding");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<double>("maxFormWidth");
    // Just under the 375 limit text, icons and spaces shrink by 5 %: 14 becomes 13.3, 20 becomes
    // 19 and 10 becomes 9.5.
    QTest::newRow("374.9 small phone") << 374.9 << "small" << 13.3 << 19.0 << 9.5 << 12.0 << 374.9 << 374.9;
    QTest::newRow("375 phone") << 375.0 << "phone" << 14.0 << 20.0 << 10.0 << 16.0 << 375.0 << 375.0;
    QTest::newRow("599 phone") << 599.0 << "phone" << 14.0 << 20.0 << 10.0 << 16.0 << 599.0 << 599.0;
    // From here on the factors differ by kind: 14 × 1.05 = 14.7 for text, but 1.1 for icons and
    // spaces.
    QTest::newRow("600 tablet") << 600.0 << "tablet" << 14.7 << 22.0 << 11.0 << 24.0 << 800.0 << 600.0;
    QTest::newRow("1023 tablet") << 1023.0 << "tablet" << 14.7 << 22.0 << 11.0 << 24.0 << 800.0 << 600.0;
    // Forms narrow when the window passes 1024.
    QTest::newRow("1024 desktop") << 1024.0 << "desktop" << 15.4 << 23.0 << 12.0 << 32.0 << 1200.0 << 500.0;
}

void TestResponsive::widthClassesAndFactors()
{
    QFETCH(double, width);
    QFETCH(QString, cls);
    QFETCH(double, text14);
    QFETCH(double, icon20);
    QFETCH(double, space10);
    QFETCH(double, padding);
    QFETCH(double, maxWidth);
    QFETCH(double, maxFormWidth);
    const Responsive rs = Responsive::forWidth(width);
    QCOMPARE(rs.isSmallPhone(), cls == "small");
    // A small phone counts as a phone too.
    QCOMPARE(rs.isPhone(), cls == "small" || cls == "phone");
    QCOMPARE(rs.isTablet(), cls == "tablet");
    QCOMPARE(rs.isDesktop(), cls == "desktop");
    QVERIFY(qFuzzyCompare(rs.text(14), text14));
    QVERIFY(qFuzzyCompare(rs.icon(20), icon20));
    QVERIFY(qFuzzyCompare(rs.space(10), space10));
    QCOMPARE(rs.padding().left(), padding);
    QCOMPARE(rs.paddingH().top(), 0.0);
    QCOMPARE(rs.paddingH().right(), padding);
    // A base of 24 scaled like the spaces: 24 on a phone, 28.8 on a desktop.
    QVERIFY(qFuzzyCompare(rs.paddingAll().top(), 2.4 * space10));
    QCOMPARE(rs.maxWidth(), maxWidth);
    QCOMPARE(rs.maxFormWidth(), maxFormWidth);
}

void TestResponsive::followsTheWindowAcrossResizes()
{
    QWidget window;
    auto *child = new QWidget(&window);
    window.resize(390, 844);
    // Made once at 390 and kept: the checks after the second resize pass only if it reads the
    // window's width anew.
    const Responsive rs = r(child);
    QVERIFY(rs.isPhone());
    window.resize(1440, 900);
    QVERIFY(rs.isDesktop());
    QCOMPARE(rs.width(), 1440.0);
}

void TestResponsive::centerCapsTheChildWidth()
{
    QWidget window;
    auto *content = new QWidget;
    QWidget *box = r(&window).center(content);
    box->setParent(&window);
    window.resize(1440, 900);
    box->setGeometry(0, 0, 1440, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 1440 - 1200 leaves 240, so 120 on either side.
    QCOMPARE(content->geometry(), QRect(120, 0, 1200, 100));
    // Under 600 the cap is the window itself: no visible effect.
    window.resize(500, 900);
    // The window has no layout to resize the box, so its geometry is set by hand again.
    box->setGeometry(0, 0, 500, 100);
    QTRY_COMPARE(content->geometry(), QRect(0, 0, 500, 100));
}

KELVRA_TEST_CLASS(TestResponsive)
#include "tst_responsive.moc"
