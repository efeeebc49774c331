#pragma once
// Spreadsheet files of one sheet, written row by row from plain cells (an XlsxWorkbook of
// one sheet underneath). Texts are always string cells, never formulas, so a text
// beginning with "=" stays text. The format has no empty string cell that spreadsheet
// programs keep apart from a blank one: an empty text leaves its cell blank, which still
// differs from an integer 0.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace kelvra::documents {

struct XlsxCell {
    enum class Kind { text, integer };
    Kind kind = Kind::text;
    QString text;
    qint64 number = 0;

    [[nodiscard]] static XlsxCell ofText(QString value) { return {Kind::text, std::move(value), 0}; }
    [[nodiscard]] static XlsxCell ofInteger(qint64 value) { return {Kind::integer, {}, value}; }
};

using XlsxRow = std::vector<XlsxCell>;

// Writes the workbook to path (rows from the first, cells from column A). Nothing on
// success, else the reason. Texts longer than a cell holds (32,767 characters) are cut.
[[nodiscard]] std::optional<QString> writeXlsxSheet(const QString &path, const QString &sheetName,
                                                    const std::vector<XlsxRow> &rows);

// The same workbook as bytes, written through a temporary folder of its own; nothing on
// failure, with the reason in *error when given.
[[nodiscard]] std::optional<QByteArray> xlsxSheetBytes(const QString &sheetName, const std::vector<XlsxRow> &rows,
                                                       QString *error = nullptr);

} // namespace kelvra::documents
