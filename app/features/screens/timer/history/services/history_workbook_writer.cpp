/*
 * Puts values, formats, merges and sizes into the sheets of one workbook. The row helpers go
 * through the style overload of cell(), which turns a named style into a format id with style()
 * and passes it to the overload that writes.
 */
#include "features/screens/timer/history/services/history_workbook_writer.h"

namespace kelvra::history_workbook {

using documents::XlsxFormatId;
using documents::XlsxValue;
using documents::XlsxWorksheet;

XlsxFormatId WorkbookWriter::style(Style style)
{
    const auto it = m_styleIds.constFind(int(style));
    // Each style is registered with the book on first use; later cells reuse the stored id.
    if (it != m_styleIds.cend())
        return *it;
    const XlsxFormatId id = m_book.format(styleFormat(style));
    m_styleIds.insert(int(style), id);
    return id;
}

void WorkbookWriter::cell(XlsxWorksheet &sheet, int row, int column, XlsxValue value, Style style)
{
    // The parameter hides the method of the same name, so this-> is needed.
    cell(sheet, row, column, std::move(value), this->style(style));
}

void WorkbookWriter::cell(XlsxWorksheet &sheet, int row, int column, XlsxValue value, XlsxFormatId format)
{
    sheet.write(row, column, std::move(value));
    sheet.setFormat(row, column, format);
}

void WorkbookWriter::merge(XlsxWorksheet &sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    sheet.merge(firstRow, firstColumn, lastRow, lastColumn);
}

void WorkbookWriter::setWidths(XlsxWorksheet &sheet, const QMap<int, double> &widths)
{
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        sheet.setColumnWidth(it.key(), it.value());
}

void WorkbookWriter::headerRow(XlsxWorksheet &sheet, int row, int firstColumn, const QStringList &labels)
{
    for (qsizetype i = 0; i < labels.size(); ++i)
        cell(sheet, row, firstColumn + int(i), labels.at(i), Style::tableHeader);
    sheet.setRowHeight(row, kHeaderRowHeight);
}

void WorkbookWriter::tableTitle(XlsxWorksheet &sheet, int row, int firstColumn, const QString &text, int width)
{
    // The end column is inclusive: column 1 with width 4 merges 1 to 4.
    merge(sheet, row, firstColumn, row, firstColumn + width - 1);
    cell(sheet, row, firstColumn, text, Style::section);
}

void WorkbookWriter::emptyRow(XlsxWorksheet &sheet, int row, int firstColumn, int width, const QString &text)
{
    merge(sheet, row, firstColumn, row, firstColumn + width - 1);
    cell(sheet, row, firstColumn, text, Style::empty);
}

QString columnName(int column)
{
    QString name;
    // Column 27: n = 28 gives "B", then n = 1 puts "A" in front, so "AB". A negative column gives
    // an empty name.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

} // namespace kelvra::history_workbook
