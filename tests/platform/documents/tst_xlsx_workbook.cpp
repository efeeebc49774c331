// The workbook writer, read back as a spreadsheet program reads it: sheets in order with
// the active one, every cell kind (text, integer, float, date, date-time to the
// millisecond, a blank that keeps its format), formats with their fonts, fills, borders,
// alignment and custom number formats, merges, widths and heights, and native charts
// whose two-cell anchors land exactly on the cells asked for, whatever the widths.

#include "platform/documents/xlsx_workbook.h"
#include "support/multi_test.h"
#include "support/xlsx_read_back.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::documents;
using test::XlsxReadCell;

namespace {
// Days since 1899-12-30, the spreadsheet's day 0.
double workbookSerial(const QDateTime &local)
{
    // The whole part of the serial counts days and the fraction is the share of the day gone by.
    // 14 March 2025 at 21:05:30.250 gives 45730 + 75,930,250 / 86,400,000, about 45730.8788.
    const double days = double(QDate(1899, 12, 30).daysTo(local.date()));
    return days + local.time().msecsSinceStartOfDay() / 86'400'000.0;
}
} // namespace

// Cells are written with row and column counted from 0 but read back by reference, so write(1, 3)
// is looked up as D2.
class TestXlsxWorkbook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsFormatsAndLayout()
    {
        XlsxWorkbook book;
        XlsxWorksheet &first = book.sheet(QStringLiteral("Resumo"));
        XlsxWorksheet &second = book.sheet(QStringLiteral("Dados"));
        // Asked for after a second sheet was added, so it also shows that references already
        // handed out stay good as the workbook grows.
        QCOMPARE(&book.sheet(QStringLiteral("Resumo")), &first); // obtained, not made again
        // Colours are given as 0xRRGGBB and read back with an opaque alpha in front: 0x1F4E79
        // becomes FF1F4E79.
        const XlsxFormatId title = book.format(XlsxFormat()
                                                   .withBold()
                                                   .withFontSize(20)
                                                   .withFontColor(0xFFFFFF)
                                                   .withFill(0x1F4E79)
                                                   .withAlign(XlsxHAlign::centre, XlsxVAlign::centre));
        // Of the four border flags the first and third are set, and the read back finds left and
        // top drawn and right empty.
        const XlsxFormatId percent = book.format(XlsxFormat()
                                                     .withItalic()
                                                     .withAlign(XlsxHAlign::right, XlsxVAlign::bottom)
                                                     .withWrap()
                                                     .withBorders({true, false, true, false}, 0xD9E2EC)
                                                     .withNumberFormat(QStringLiteral("0%")));
        const XlsxFormatId stamp = book.format(XlsxFormat().withNumberFormat(QStringLiteral("dd/mm/yyyy hh:mm")));
        const XlsxFormatId day = book.format(XlsxFormat().withNumberFormat(QStringLiteral("dd/mm/yyyy")));
        QCOMPARE(book.format(XlsxFormat().withNumberFormat(QStringLiteral("dd/mm/yyyy"))), day); // equal formats are one
        // First row, first column, last row, last column: this is A1:D1. The title written to A1
        // next must also format the other cells of the range, which is checked on D1.
        first.merge(0, 0, 0, 3);
        first.write(0, 0, QStringLiteral("Focus Kelvra"), title);
        first.write(1, 0, QStringLiteral("=1+1"));
        first.write(1, 1, XlsxInteger{42});
        first.write(1, 2, 0.25, percent);
        const QDateTime at(QDate(2025, 3, 14), QTime(21, 5, 30, 250));
        first.write(1, 3, at, stamp);
        first.write(1, 4, QDate(2025, 3, 14), day);
        first.write(1, 5, QString(), percent); // blank, formatted
        first.write(1, 6, QStringLiteral("a\u0001b\u0007c\td"));
        // B2 was written without a format. After this it must share its style with F2, which is
        // compared further down.
        first.setFormat(1, 1, percent); // the value stays, the format changes
        first.setColumnWidth(0, 16);
        // A negative width must leave no entry for the column, which the read back checks through
        // widths.contains(1).
        first.setColumnWidth(1, -3); // ignored
        first.setRowHeight(0, 32);
        second.write(0, 0, QStringLiteral("x"));
        // Set explicitly here, while chartsLandOnTheirCells leaves it unset and expects the first
        // sheet.
        book.setActiveSheet(QStringLiteral("Resumo"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        const auto error = book.write(path);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        const test::XlsxReadBack read = test::readXlsx(path);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.sheetNames(), (QStringList{QStringLiteral("Resumo"), QStringLiteral("Dados")}));
        QCOMPARE(read.activeTab, 0);
        const test::XlsxReadSheet *sheet = read.sheet(QStringLiteral("Resumo"));
        QVERIFY(sheet);
        QVERIFY(sheet->selected);
        QCOMPARE(sheet->merges, QStringList{QStringLiteral("A1:D1")});
        QCOMPARE(sheet->widthChars(0), std::optional<double>(16));
        QVERIFY(!sheet->widths.contains(1));
        QCOMPARE(sheet->heights.value(0), 32.0);

        const auto a1 = *sheet->cell(QStringLiteral("A1"));
        QCOMPARE(a1.kind, XlsxReadCell::Kind::sharedString);
        QCOMPARE(a1.text, u"Focus Kelvra");
        const test::XlsxReadStyle titleStyle = read.styleOf(a1);
        QVERIFY(titleStyle.bold);
        QCOMPARE(titleStyle.fontSize, 20.0);
        QCOMPARE(titleStyle.fontColor, u"FFFFFFFF");
        QCOMPARE(titleStyle.fill, u"FF1F4E79");
        QCOMPARE(titleStyle.hAlign, u"center");
        QCOMPARE(titleStyle.vAlign, u"center");
        // The merged neighbours carry the same format.
        QCOMPARE(sheet->cell(QStringLiteral("D1"))->style, a1.style);
        QCOMPARE(sheet->cell(QStringLiteral("D1"))->kind, XlsxReadCell::Kind::blank);

        QCOMPARE(sheet->cell(QStringLiteral("A2"))->kind, XlsxReadCell::Kind::sharedString);
        QCOMPARE(sheet->cell(QStringLiteral("A2"))->text, u"=1+1");
        const auto b2 = *sheet->cell(QStringLiteral("B2"));
        QCOMPARE(b2.kind, XlsxReadCell::Kind::number);
        QCOMPARE(b2.text, u"42");
        const test::XlsxReadStyle percentStyle = read.styleOf(b2);
        QCOMPARE(percentStyle.numberFormat, u"0%");
        // Ids below 164 are reserved for built-in number formats, so a format declared by the
        // workbook itself has to start there.
        QVERIFY2(percentStyle.numberFormatId >= 164, "a custom number format");
        QVERIFY(percentStyle.italic);
        QVERIFY(percentStyle.wrap);
        QCOMPARE(percentStyle.hAlign, u"right");
        QCOMPARE(percentStyle.left, u"thin");
        QCOMPARE(percentStyle.top, u"thin");
        QVERIFY(percentStyle.right.isEmpty());
        QCOMPARE(percentStyle.borderColor, u"FFD9E2EC");
        QCOMPARE(sheet->cell(QStringLiteral("C2"))->text.toDouble(), 0.25);
        const auto d2 = *sheet->cell(QStringLiteral("D2"));
        QCOMPARE(d2.kind, XlsxReadCell::Kind::number);
        // Both serials are turned back into whole milliseconds before comparing, so the last
        // digits of a fraction written as text do not matter.
        QCOMPARE(qRound64(d2.text.toDouble() * 86'400'000.0), qRound64(workbookSerial(at) * 86'400'000.0));
        QCOMPARE(read.styleOf(d2).numberFormat, u"dd/mm/yyyy hh:mm");
        const auto e2 = *sheet->cell(QStringLiteral("E2"));
        // A date without a time is the serial of its midnight, a whole number.
        QCOMPARE(e2.text.toDouble(), workbookSerial(QDateTime(QDate(2025, 3, 14), QTime(0, 0))));
        QCOMPARE(read.styleOf(e2).numberFormat, u"dd/mm/yyyy");
        const auto f2 = *sheet->cell(QStringLiteral("F2"));
        QCOMPARE(f2.kind, XlsxReadCell::Kind::blank);
        QCOMPARE(f2.style, b2.style);
        // Control characters XML cannot carry are dropped; a tab stays.
        QCOMPARE(sheet->cell(QStringLiteral("G2"))->text, u"abc\td");
    }

    void chartsLandOnTheirCells_data()
    {
        QTest::addColumn<int>("kind");
        // The anchors must come out the same for every width, so the rows differ in width but
        // share one set of expected cells.
        QTest::addColumn<double>("width"); // of every column of the chart sheet
        QTest::addColumn<QString>("expectedKind");
        QTest::addColumn<QString>("grouping");
        // The chart kind travels through the table as an int and is cast back to the enum when the
        // chart is added.
        QTest::newRow("line over 11-character columns") << int(XlsxChartKind::line) << 11.0 << "line" << "standard";
        QTest::newRow("column") << int(XlsxChartKind::column) << 11.0 << "column" << "clustered";
        QTest::newRow("bar over wide columns") << int(XlsxChartKind::bar) << 23.5 << "bar" << "clustered";
    }
    void chartsLandOnTheirCells()
    {
        QFETCH(int, kind);
        QFETCH(double, width);
        QFETCH(QString, expectedKind);
        QFETCH(QString, grouping);
        XlsxWorkbook book;
        XlsxWorksheet &charts = book.sheet(QStringLiteral("Graficos"));
        XlsxWorksheet &data = book.sheet(QStringLiteral("Analises"));
        // Row indexes 2 to 6 are rows 3 to 7 in a reference, matching the ranges $A$3:$A$7 and
        // $B$3:$B$7 that the charts name.
        for (int r = 0; r < 5; ++r) {
            data.write(2 + r, 0, QStringLiteral("d%1").arg(r));
            data.write(2 + r, 1, XlsxInteger{r * 10});
        }
        // Columns 0 to 21 reach the last column that the second chart is anchored to.
        for (int c = 0; c < 22; ++c)
            charts.setColumnWidth(c, width);
        charts.setRowHeight(25, 30); // a taller row inside the second chart
        // The last two pairs are row and column, from 0, of the start and end cells. The second
        // chart starts lower and further right, so sizes before it on the sheet would shift it if
        // they were counted wrongly.
        charts.addChart({XlsxChartKind(kind), QStringLiteral("Evolucao diaria"), QStringLiteral("Minutos"),
                         QStringLiteral("Analises!$A$3:$A$7"), QStringLiteral("Analises!$B$3:$B$7"), {3, 0}, {19, 10}});
        charts.addChart({XlsxChartKind(kind), QStringLiteral("Top tags"), QStringLiteral("Minutos"),
                         QStringLiteral("Analises!$A$3:$A$7"), QStringLiteral("Analises!$B$3:$B$7"), {22, 11}, {38, 21}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("charts.xlsx"));
        const auto error = book.write(path);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        const test::XlsxReadBack read = test::readXlsx(path);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const test::XlsxReadSheet *sheet = read.sheet(QStringLiteral("Graficos"));
        QVERIFY(sheet);
        QCOMPARE(sheet->charts.size(), 2);
        // Start and end cells repeated as plain numbers, in the order the charts were added, which
        // the read back must keep.
        const struct {
            int fromRow, fromCol, toRow, toCol;
            const char *title;
        } expected[] = {{3, 0, 19, 10, "Evolucao diaria"}, {22, 11, 38, 21, "Top tags"}};
        for (int i = 0; i < 2; ++i) {
            const test::XlsxReadChart &chart = sheet->charts[i];
            QCOMPARE(chart.kind, expectedKind);
            QCOMPARE(chart.grouping, grouping);
            QCOMPARE(chart.title, QString::fromLatin1(expected[i].title));
            QCOMPARE(chart.seriesCount, 1);
            QCOMPARE(chart.seriesName, u"Minutos");
            QCOMPARE(chart.categories, u"Analises!$A$3:$A$7");
            QCOMPARE(chart.values, u"Analises!$B$3:$B$7");
            const test::XlsxReadAnchor &a = chart.anchor;
            QCOMPARE(a.fromRow, expected[i].fromRow);
            QCOMPARE(a.fromColumn, expected[i].fromCol);
            // Zero offsets mean that both corners sit exactly on cell borders; a chart sized from
            // wrongly assumed widths or heights would end partway into a cell.
            QCOMPARE(a.fromRowOffset, 0);
            QCOMPARE(a.fromColumnOffset, 0);
            QCOMPARE(a.toRow, expected[i].toRow);
            QCOMPARE(a.toColumn, expected[i].toCol);
            QCOMPARE(a.toRowOffset, 0);
            QCOMPARE(a.toColumnOffset, 0);
        }
        QCOMPARE(read.activeTab, 0); // the first sheet when none is set
    }

    void aPathThatCannotBeWrittenIsReported()
    {
        QTemporaryDir dir;
        XlsxWorkbook book;
        book.sheet(QStringLiteral("A")).write(0, 0, XlsxInteger{1});
        // The folders in this path do not exist, so the write must return a message and leave no
        // file behind.
        const QString path = dir.filePath(QStringLiteral("missing/folder/out.xlsx"));
        QVERIFY(book.write(path).has_value());
        QVERIFY(!QFile::exists(path));
    }
};

KELVRA_TEST_CLASS(TestXlsxWorkbook)
#include "tst_xlsx_workbook.moc"
