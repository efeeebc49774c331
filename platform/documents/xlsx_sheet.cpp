/*
 * Converts plain rows into a workbook of one sheet and leaves the encoding to XlsxWorkbook. The
 * path and the bytes variants share the same conversion, so both hold the same cells.
 */
#include "platform/documents/xlsx_sheet.h"

#include "platform/documents/xlsx_workbook.h"

namespace kelvra::documents {

namespace {
XlsxWorkbook oneSheetBook(const QString &sheetName, const std::vector<XlsxRow> &rows)
{
    XlsxWorkbook book;
    XlsxWorksheet &sheet = book.sheet(sheetName);
    for (size_t r = 0; r < rows.size(); ++r) {
        const XlsxRow &row = rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const XlsxCell &cell = row[c];
            // A skipped empty text still takes up its column: a row of "a", "" and 5 fills A and C
            // and leaves B blank.
            if (cell.kind == XlsxCell::Kind::integer)
                sheet.write(int(r), int(c), XlsxInteger{cell.number});
            else if (!cell.text.isEmpty())
                sheet.write(int(r), int(c), cell.text);
        }
    }
    return book;
}
} // namespace

std::optional<QString> writeXlsxSheet(const QString &path, const QString &sheetName, const std::vector<XlsxRow> &rows)
{
    return oneSheetBook(sheetName, rows).write(path);
}

std::optional<QByteArray> xlsxSheetBytes(const QString &sheetName, const std::vector<XlsxRow> &rows, QString *error)
{
    return oneSheetBook(sheetName, rows).bytes(error);
}

} // namespace kelvra::documents
