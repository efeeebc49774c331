// The still charts of the export cards as tables: each chart's ceiling and grid step for
// its tallest value, the hours and weekday labels, today's gold bar, the trend line's
// labelled points, the last twelve months and their labels across one or two years, and
// the split by activity (breaks left out, four at most, titles from 8 %, the empty state).

#include "core/app/app_paths.h"
#include "core/export/export_card_blocks.h"
#include "core/export/export_charts.h"
#include "support/test_paths.h"
#include "support/multi_test.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kelvra;

namespace {
QStringList barLabels(const QList<ExportBar> &bars)
{
    QStringList out;
    for (const ExportBar &b : bars)
        out << b.label;
    return out;
}

// Consecutive days of 5 minutes each, except the one at index count / 2, which gets `tallest`.
// With 7 days that is index 3, with a single day index 0. `tallest` sets the maximum only while it
// is at least 5, as in the tables below.
QMap<QDate, int> days(const QDate &first, int count, int tallest)
{
    QMap<QDate, int> out;
    for (int i = 0; i < count; ++i)
        out.insert(first.addDays(i), i == count / 2 ? tallest : 5);
    return out;
}
} // namespace

// Most slots check the values the charts compute (ceilings, labels, shares) rather than pixels;
// only the brand mark is judged from a painted image. Qt Test pairs a slot with its `_data` twin
// and runs it once for each row.
class TestExportCharts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The header's brand mark is the app icon's K in grey, not the whole icon (its square
    // tinted grey): less than half of the strip that holds it is painted (the square filled most).
    void brandMarkIsTheLetter()
    {
        AppPaths::setDataFolder(test::buildDataPath());
        QImage card(240, 80, QImage::Format_ARGB32_Premultiplied);
        card.fill(Qt::transparent);
        {
            // The painter lives in its own scope so that painting has ended before the pixels are
            // read.
            QPainter p(&card);
            ExportHeader(QStringLiteral("Meu foco"), QString(), 0xE0A5, QStringLiteral("Esta semana")).paint(p, 0, 0, 240);
        }
        // The strip is 13 × 20, so `all` ends at 260 and between 1 and 129 painted pixels pass.
        // The lower bound keeps a mark that was not drawn at all from passing as "less than half".
        int painted = 0, all = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 13; ++x, ++all)
                painted += qAlpha(card.pixel(x, y)) > 0;
        QVERIFY2(painted > 0 && painted * 2 < all, qPrintable(QStringLiteral("%1 of %2").arg(painted).arg(all)));
    }

    // The rows sit on both sides of each step, because the charts treat the same value
    // differently: 45 minutes keep a ceiling of 45 on the hourly chart but raise the daily one to
    // 60. The grid step is a third of the ceiling for the bars (45 gives 15) and a quarter for the
    // line (90 gives 22.5).
    void ceilings_data()
    {
        QTest::addColumn<int>("chart"); // 0 hourly, 1 daily, 2 line, 3 monthly
        QTest::addColumn<int>("tallest");
        QTest::addColumn<double>("maxY");
        QTest::addColumn<double>("grid");
        QTest::newRow("hourly below 30") << 0 << 29 << 30.0 << 10.0;
        QTest::newRow("hourly 30") << 0 << 30 << 30.0 << 10.0;
        QTest::newRow("hourly 45 stays") << 0 << 45 << 45.0 << 15.0;
        QTest::newRow("hourly 46") << 0 << 46 << 60.0 << 20.0;
        QTest::newRow("daily below 30") << 1 << 29 << 30.0 << 10.0;
        QTest::newRow("daily 30 leaves room") << 1 << 30 << 45.0 << 15.0;
        QTest::newRow("daily 45") << 1 << 45 << 60.0 << 20.0;
        QTest::newRow("line below 30") << 2 << 29 << 60.0 << 15.0;
        QTest::newRow("line 30") << 2 << 30 << 60.0 << 15.0;
        QTest::newRow("line 31") << 2 << 31 << 90.0 << 22.5;
        QTest::newRow("line 60") << 2 << 60 << 90.0 << 22.5;
        QTest::newRow("monthly below 30") << 3 << 20 << 60.0 << 0.0;
        QTest::newRow("monthly 30") << 3 << 30 << 60.0 << 0.0;
        QTest::newRow("monthly 90") << 3 << 90 << 120.0 << 0.0;
        QTest::newRow("monthly 91") << 3 << 91 << 180.0 << 0.0;
    }
    void ceilings()
    {
        QFETCH(int, chart);
        QFETCH(int, tallest);
        QFETCH(double, maxY);
        QFETCH(double, grid);
        const QDate today(2026, 12, 18);
        switch (chart) {
        case 0: {
            // The 3 minutes at 14h stay below every `tallest` in the table, so the bar at 8h alone
            // decides the ceiling.
            const ExportHourlyBarChart c(QMap<int, int>{{8, tallest}, {14, 3}});
            QCOMPARE(c.maxY(), maxY);
            QCOMPARE(c.gridInterval(), grid);
            break;
        }
        case 1: {
            const ExportDailyBarChart c(days(QDate(2026, 12, 14), 7, tallest), today);
            QCOMPARE(c.maxY(), maxY);
            QCOMPARE(c.gridInterval(), grid);
            break;
        }
        case 2: {
            const ExportLineTrendChart c(days(QDate(2026, 12, 1), 10, tallest), today);
            QCOMPARE(c.maxY(), maxY);
            QCOMPARE(c.gridInterval(), grid);
            break;
        }
        // Only the ceiling is compared for the monthly chart; the 0.0 in the grid column of its
        // rows is a filler that is not read.
        default: {
            const ExportMonthlyBarChart c(QMap<QDate, int>{{QDate(2026, 11, 1), tallest}, {QDate(2026, 12, 1), 1}}, today);
            QCOMPARE(c.maxY(), maxY);
        }
        }
    }

    // The axis has one bar for each hour from 6 to 23, so 18 in total, even when no hour on it has
    // minutes. Every third bar is labelled and the others carry an empty string, which keeps the
    // labels in step with the bars. Minutes at hour 5 are dropped, not moved to the first bar.
    void hourlyAxis()
    {
        // Focus only at 5:30 leaves the 6–23 axis empty.
        const ExportHourlyBarChart c(QMap<int, int>{{5, 30}});
        QCOMPARE(c.bars().size(), 18);
        QCOMPARE(c.maxY(), 30.0);
        for (const ExportBar &b : c.bars())
            QCOMPARE(b.minutes, 0);
        QCOMPARE(barLabels(c.bars()),
                 (QStringList{"6h", "", "", "9h", "", "", "12h", "", "", "15h", "", "", "18h", "", "", "21h", "", ""}));
        QCOMPARE(exportAxisMinutes(0), QString());
        QCOMPARE(exportAxisMinutes(22.5), QStringLiteral("22m"));
    }

    // 18 December 2026, the today passed to the chart, is a Friday. The week from the 14th
    // therefore has its gold bar at index 4, while the week from the 7th ends on the 13th and has
    // none.
    void dailyWeekdaysAndToday_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("gold");
        QTest::newRow("week with today") << QDate(2026, 12, 14) << 1;
        QTest::newRow("week before") << QDate(2026, 12, 7) << 0;
    }
    void dailyWeekdaysAndToday()
    {
        QFETCH(QDate, first);
        QFETCH(int, gold);
        const ExportDailyBarChart c(days(first, 7, 20), QDate(2026, 12, 18));
        QCOMPARE(barLabels(c.bars()), (QStringList{"seg", "ter", "qua", "qui", "sex", "sáb", "dom"}));
        int current = 0;
        for (const ExportBar &b : c.bars())
            current += b.current ? 1 : 0;
        QCOMPARE(current, gold);
        if (gold)
            QVERIFY(c.bars().at(4).current);
    }

    // The numbers are indexes of labelled points. The first and last points are labelled in every
    // row, with even steps between them: 6 for 30 days, 7 for 31, 2 for 8. For 31 days the next
    // step would be index 28, too close to the last one at 30, so it is left out. A single point
    // is first and last at once and appears once.
    void lineLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("labelled");
        QTest::newRow("30 days") << 30 << QList<int>{0, 6, 12, 18, 24, 29};
        QTest::newRow("31 days: the 29th gives way to the last") << 31 << QList<int>{0, 7, 14, 21, 30};
        QTest::newRow("8 days") << 8 << QList<int>{0, 2, 4, 6, 7};
        QTest::newRow("one day") << 1 << QList<int>{0};
    }
    void lineLabels()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, labelled);
        const ExportLineTrendChart c(days(QDate(2026, 11, 1), count, 10), QDate(2026, 12, 18));
        QList<int> shown;
        // Points without a label are still in the list with an empty text, so the position is
        // collected here, not the text.
        for (qsizetype i = 0; i < c.points().size(); ++i)
            if (!c.points().at(i).label.isEmpty())
                shown << int(i);
        QCOMPARE(shown, labelled);
        QCOMPARE(c.points().first().label, QStringLiteral("01/11"));
    }

    // 14 months from October 2025 end in November 2026, and the last 12 begin in December 2025:
    // two years, so the labels carry the year. Starting one month later, the last 12 are January
    // to December 2026, and single letters are enough. That row also ends in the current month,
    // hence its gold bar. Three bars are drawn 16 wide, twelve only 10.
    void monthLabels_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("months");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("gold");
        QTest::newRow("14 months: the last 12 over two years")
            << QDate(2025, 10, 1) << 14
            << QStringList{"dez./25", "jan./26", "fev./26", "mar./26", "abr./26", "mai./26", "jun./26", "jul./26", "ago./26", "set./26",
                           "out./26", "nov./26"}
            << qreal(10) << 0;
        QTest::newRow("14 months ending now: one year, letters")
            << QDate(2025, 11, 1) << 14 << QStringList{"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"} << qreal(10) << 1;
        QTest::newRow("two years, few months") << QDate(2025, 11, 1) << 3 << QStringList{"nov./25", "dez./25", "jan./26"} << qreal(16)
                                               << 0;
    }
    void monthLabels()
    {
        QFETCH(QDate, first);
        QFETCH(int, months);
        QFETCH(QStringList, labels);
        QFETCH(qreal, width);
        QFETCH(int, gold);
        QMap<QDate, int> map;
        // The first month gets 0 minutes. In the three-month row it still has to appear as a bar,
        // labelled "nov./25".
        for (int i = 0; i < months; ++i)
            map.insert(first.addMonths(i), 10 * i);
        const ExportMonthlyBarChart c(map, QDate(2026, 12, 18));
        QCOMPARE(barLabels(c.bars()), labels);
        QCOMPARE(c.barWidth(), width);
        int current = 0;
        for (const ExportBar &b : c.bars())
            current += b.current ? 1 : 0;
        QCOMPARE(current, gold);
        if (gold)
            QVERIFY(c.bars().last().current);
    }

    // The breaks, "pausa" and "descanso", are the largest values and must still be missing. Of the
    // five activities left, "musica" loses the fourth place to "idiomas" by one minute. Shares are
    // taken over the four that are shown: 400 + 300 + 200 + 61 = 961, so "estudo" has 41.6 %,
    // titled 42%. Counting "musica" in the total would give 39%.
    void pieSections()
    {
        const ExportPieChart five({{"estudo", 400}, {"pausa", 900}, {"treino", 300}, {"leitura", 200}, {"idiomas", 61}, {"musica", 60},
                                   {"descanso", 500}});
        QCOMPARE(five.sections().size(), 4);
        QStringList keys;
        double sum = 0;
        for (const ExportPieChart::Section &s : five.sections()) {
            keys << s.key;
            sum += s.share;
        }
        QCOMPARE(keys, (QStringList{"estudo", "treino", "leitura", "idiomas"}));
        QVERIFY(qAbs(sum - 1.0) < 1e-9);
        QCOMPARE(five.sections().at(0).title, QStringLiteral("42%"));
        // 61 of 961 is 6.3 %: no title.
        QCOMPARE(five.sections().at(3).title, QString());

        // The 8 % limit applies to the exact share: 79 of 1000 would round to 8 but gets no title,
        // while 8 of 100 does.
        const ExportPieChart border({{"estudo", 921}, {"treino", 79}});
        QCOMPARE(border.sections().at(1).title, QString()); // 7.9 %
        const ExportPieChart eight({{"estudo", 92}, {"treino", 8}});
        QCOMPARE(eight.sections().at(1).title, QStringLiteral("8%"));

        // Both ways to the empty state: only breaks, and an activity with zero minutes, where a
        // share would divide by zero.
        QVERIFY(ExportPieChart({{"pausa", 30}, {"descanso", 10}}).sections().isEmpty());
        QVERIFY(ExportPieChart({{"estudo", 0}}).sections().isEmpty());
    }

    // One row for each form: below an hour the unit is "min", full hours drop the minutes, and a
    // mix uses the short "m", so 90 gives "1h 30m".
    void chipTexts_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("45") << 45 << "45min";
        QTest::newRow("120") << 120 << "2h";
        QTest::newRow("90") << 90 << "1h 30m";
    }
    void chipTexts()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(ExportPieChart::chipText(minutes), text);
    }

    void gridLineAndBox()
    {
        const QPen pen = chartGridLine();
        QCOMPARE(pen.color(), QColor(0xFF2A2A42));
        // QPen measures dashes in pen widths, so this is a dash of four widths and a gap of four.
        QCOMPARE(pen.dashPattern(), (QList<qreal>{4, 4}));
        // Without a colour the decoration has no accent at all, so `accent` may be dereferenced
        // only when one was passed, as on the next line.
        QVERIFY(!chartBoxDecoration().accent);
        QCOMPARE(*chartBoxDecoration(QColor(0xFF9B59D0)).accent, QColor(0xFF9B59D0));
    }
};

KELVRA_TEST_CLASS(TestExportCharts)
#include "tst_export_charts.moc"
