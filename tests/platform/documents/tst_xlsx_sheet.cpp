// The one-sheet xlsx writer, read back with minizip as a spreadsheet program reads it:
// each cell's kind and text, texts that look like formulas kept as strings, empty texts
// left blank apart from an integer 0, over-long texts cut, and a path that cannot be
// written reported.

#include "platform/documents/xlsx_sheet.h"
#include "support/multi_test.h"
#include "support/xlsx_read_back.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using documents::XlsxCell;
using test::XlsxReadCell;

// Allows the cell kind to be a typed column of the data table, so QCOMPARE works on the enum
// itself and not on a number.
Q_DECLARE_METATYPE(XlsxReadCell::Kind)

class TestXlsxSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row names one cell of the same sheet, which is written afresh for every row. References
    // follow the rows vector in the test: its first entry is row 1 from A to E, its second row 2
    // from A to C.
    void cellsReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<bool>("present");
        QTest::addColumn<XlsxReadCell::Kind>("kind");
        QTest::addColumn<QString>("text");
        using K = XlsxReadCell::Kind;
        QTest::newRow("plain text") << "A1" << true << K::sharedString << "Questão nº";
        QTest::newRow("integer zero is a number") << "B1" << true << K::number << "0";
        // The kind and text given here are placeholders, as neither is compared for a cell
        // expected to be absent.
        QTest::newRow("empty text is blank") << "C1" << false << K::other << "";
        QTest::newRow("negative integer") << "D1" << true << K::number << "-42";
        // Beyond the range of 32 bits, so it shows that the value is neither truncated nor written
        // in a shortened form.
        QTest::newRow("large integer") << "E1" << true << K::number << "9007199254740";
        QTest::newRow("formula-looking text stays a string")
            << "A2" << true << K::sharedString << "=HYPERLINK(\"https://x.test\",\"abrir\")";
        // The text already contains an entity, which must itself be escaped; otherwise it would
        // come back as a bare ampersand.
        QTest::newRow("plus sign and markup") << "B2" << true << K::sharedString << "+1 <b>&amp;</b>";
        QTest::newRow("accents") << "C2" << true << K::sharedString << "Dificuldade (1-10) — ação";
    }
    void cellsReadBackAsWritten()
    {
        QFETCH(QString, ref);
        QFETCH(bool, present);
        QFETCH(XlsxReadCell::Kind, kind);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        const std::vector<documents::XlsxRow> rows{
            {XlsxCell::ofText(QStringLiteral("Questão nº")), XlsxCell::ofInteger(0), XlsxCell::ofText({}), XlsxCell::ofInteger(-42),
             XlsxCell::ofInteger(9007199254740)},
            {XlsxCell::ofText(QStringLiteral("=HYPERLINK(\"https://x.test\",\"abrir\")")),
             XlsxCell::ofText(QStringLiteral("+1 <b>&amp;</b>")), XlsxCell::ofText(QStringLiteral("Dificuldade (1-10) — ação"))}};
        // An optional that holds a message on failure and is empty on success, hence the negated
        // check.
        const auto error = documents::writeXlsxSheet(path, QStringLiteral("Questoes"), rows);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        const test::XlsxReadBack book = test::readXlsx(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheetName, u"Questoes");
        const auto cell = book.cell(ref);
        QCOMPARE(cell.has_value(), present);
        // An absent cell has no value to look into, so its kind and text are compared only when
        // one is expected.
        if (present) {
            QCOMPARE(cell->kind, kind);
            QCOMPARE(cell->text, text);
        }
    }

    void bytesAreAWholeArchive()
    {
        const auto bytes = documents::xlsxSheetBytes(QStringLiteral("Questoes"),
                                                     {{XlsxCell::ofText(QString(40000, QLatin1Char('x')))}});
        QVERIFY(bytes);
        // Zip archives, and so xlsx files, begin with these two letters.
        QVERIFY(bytes->startsWith("PK"));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("copy.xlsx")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Saved by the test itself, so that the bytes alone must make a readable workbook.
        file.write(*bytes);
        file.close();
        const auto book = test::readXlsx(file.fileName());
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        // Cut at the format's limit instead of failing the whole sheet.
        QCOMPARE(book.cell(QStringLiteral("A1"))->text.size(), 32767);
    }

    void unwritablePathIsReported()
    {
        QTemporaryDir dir;
        // The parent folders do not exist and are not created, so the file cannot be opened for
        // writing.
        const QString path = dir.filePath(QStringLiteral("missing/folder/out.xlsx"));
        const auto error = documents::writeXlsxSheet(path, QStringLiteral("Questoes"), {{XlsxCell::ofInteger(1)}});
        QVERIFY(error.has_value());
        QVERIFY(!QFile::exists(path));
    }
};

KELVRA_TEST_CLASS(TestXlsxSheet)
#include "tst_xlsx_sheet.moc"
