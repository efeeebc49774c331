#pragma once
// The cell operations that the focus workbook's four sheets share, over one workbook:
// a value and its named style into a cell, merges, column widths, the header row, the
// table title and the empty row. Rows and columns are zero-based. Texts are string cells
// whatever they hold (a note "=1+1" stays text).

#include "features/screens/timer/history/services/history_workbook_styles.h"
#include "platform/documents/xlsx_workbook.h"

#include <QHash>
#include <QMap>
#include <QStringList>

namespace kelvra::history_workbook {

class WorkbookWriter {
public:
    explicit WorkbookWriter(documents::XlsxWorkbook &book) : m_book(book) {}

    [[nodiscard]] documents::XlsxWorkbook &book() { return m_book; }
    [[nodiscard]] documents::XlsxFormatId style(Style style);
    [[nodiscard]] documents::XlsxFormatId format(const documents::XlsxFormat &format) { return m_book.format(format); }

    // Writes the value, then sets the style (whose number format the cell shows).
    void cell(documents::XlsxWorksheet &sheet, int row, int column, documents::XlsxValue value, Style style);
    void cell(documents::XlsxWorksheet &sheet, int row, int column, documents::XlsxValue value, documents::XlsxFormatId format);
    void merge(documents::XlsxWorksheet &sheet, int firstRow, int firstColumn, int lastRow, int lastColumn);
    void setWidths(documents::XlsxWorksheet &sheet, const QMap<int, double> &widths);
    // The labels as texts in the header style from the first column on; the row 22 high.
    void headerRow(documents::XlsxWorksheet &sheet, int row, int firstColumn, const QStringList &labels);
    // The text in the section style over `width` merged columns.
    void tableTitle(documents::XlsxWorksheet &sheet, int row, int firstColumn, const QString &text, int width);
    // The text in the empty style over `width` merged columns.
    void emptyRow(documents::XlsxWorksheet &sheet, int row, int firstColumn, int width, const QString &text);

private:
    documents::XlsxWorkbook &m_book;
    QHash<int, documents::XlsxFormatId> m_styleIds;
};

inline constexpr double kHeaderRowHeight = 22;

// 0 → "A", 25 → "Z", 26 → "AA" (bijective base 26).
[[nodiscard]] QString columnName(int column);

} // namespace kelvra::history_workbook
