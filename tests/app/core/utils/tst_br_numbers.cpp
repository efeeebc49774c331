// The Brazilian number forms every screen shares: decimal comma, halves away from zero
// (also below zero, with no "-0"), thousands grouped with "." and the short forms with
// "mil" and "mi", including the rounding that carries over to the next unit.

#include "core/utils/br_numbers.h"
#include "core/utils/counted_word.h"
#include "support/multi_test.h"

#include <QTest>
#include <cmath>

using namespace kelvra;

class TestBrNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two thirds") << 200.0 / 3 << 1 << "66,7";
        QTest::newRow("a whole number keeps its decimal") << 78.0 << 1 << "78,0";
        QTest::newRow("a half rounds up") << 0.25 << 1 << "0,3";
        QTest::newRow("a negative half rounds down") << -0.25 << 1 << "-0,3";
        QTest::newRow("nearly zero below zero") << -0.04 << 1 << "0,0";
        QTest::newRow("no decimals") << 2.5 << 0 << "3";
        QTest::newRow("two decimals") << 0.125 << 2 << "0,13";
        QTest::newRow("no thousands separator") << 12345.6 << 1 << "12345,6";
        QTest::newRow("not a number") << std::nan("") << 1 << "—";
    }
    void decimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        QCOMPARE(brDecimal(value, decimals), shown);
        if (std::isfinite(value))
            QCOMPARE(brPercent(value, decimals), shown + QLatin1Char('%'));
    }

    void grouped_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1.000";
        QTest::newRow("1234567") << qint64(1234567) << "1.234.567";
        QTest::newRow("negative") << qint64(-12345) << "-12.345";
    }
    void grouped()
    {
        QFETCH(qint64, value);
        QFETCH(QString, shown);
        QCOMPARE(brGrouped(value), shown);
    }

    void compact_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,0 mil";
        QTest::newRow("1250 exactly half") << qint64(1250) << "1,3 mil";
        QTest::newRow("24800") << qint64(24800) << "24,8 mil";
        QTest::newRow("999949") << qint64(999949) << "999,9 mil";
        QTest::newRow("999950 carries to millions") << qint64(999950) << "1,0 mi";
        QTest::newRow("2345678") << qint64(2345678) << "2,3 mi";
    }
    void compact()
    {
        QFETCH(qint64, value);
        QFETCH(QString, shown);
        QCOMPARE(brCompact(value), shown);
    }

    // A count and its word as Portuguese writes them: the singular for one only (zero
    // takes the plural), never "dia(s)".
    void countedWords_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("many");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero is plural") << qint64(0) << "dia" << "dias" << "0 dias";
        QTest::newRow("one") << qint64(1) << "dia" << "dias" << "1 dia";
        QTest::newRow("two") << qint64(2) << "dia" << "dias" << "2 dias";
        QTest::newRow("minus one") << qint64(-1) << "dia" << "dias" << "-1 dia";
        QTest::newRow("an irregular plural") << qint64(1) << "vez" << "vezes" << "1 vez";
        QTest::newRow("an irregular plural, many") << qint64(3) << "vez" << "vezes" << "3 vezes";
        QTest::newRow("an accented word") << qint64(1) << "matéria" << "matérias" << "1 matéria";
        QTest::newRow("thousands grouped") << qint64(1200) << "conteúdo" << "conteúdos" << "1.200 conteúdos";
        QTest::newRow("a word of two") << qint64(1) << "dia ativo" << "dias ativos" << "1 dia ativo";
    }
    void countedWords()
    {
        QFETCH(qint64, count);
        QFETCH(QString, one);
        QFETCH(QString, many);
        QFETCH(QString, shown);
        QCOMPARE(counted(count, one, many), shown);
        QVERIFY(!shown.contains(u'('));
    }
};

KELVRA_TEST_CLASS(TestBrNumbers)
#include "tst_br_numbers.moc"
