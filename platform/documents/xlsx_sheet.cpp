#include "platform/documents/xlsx_sheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace kelvra::documents {

namespace {
constexpr qsizetype kXlsxMaxCellText = 32767; // the format's limit, in characters
} // namespace

std::optional<QString> writeXlsxSheet(const QString &path, const QString &sheetName, const std::vector<XlsxRow> &rows)
{
    // The library's own scratch files go beside ours, not into a shared system folder.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("no temporary folder: %1").arg(scratch.errorString());
    QByteArray scratchPath = QFile::encodeName(QDir::toNativeSeparators(scratch.path()));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = scratchPath.data();
    options.use_zip64 = LXW_FALSE;
    const QByteArray target = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(target.constData(), &options);
    if (!book)
        return QStringLiteral("cannot create the workbook");
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet) {
        workbook_close(book);
        return QStringLiteral("cannot add the sheet \"%1\"").arg(sheetName);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const XlsxRow &row = rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const XlsxCell &cell = row[c];
            lxw_error status = LXW_NO_ERROR;
            if (cell.kind == XlsxCell::Kind::integer) {
                status = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), double(cell.number), nullptr);
            } else if (!cell.text.isEmpty()) {
                const QByteArray utf8 = cell.text.left(kXlsxMaxCellText).toUtf8();
                status = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), utf8.constData(), nullptr);
            }
            if (status != LXW_NO_ERROR) {
                workbook_close(book);
                QFile::remove(path);
                return QString::fromUtf8(lxw_strerror(status));
            }
        }
    }
    if (const lxw_error status = workbook_close(book); status != LXW_NO_ERROR) {
        QFile::remove(path);
        return QString::fromUtf8(lxw_strerror(status));
    }
    return std::nullopt;
}

std::optional<QByteArray> xlsxSheetBytes(const QString &sheetName, const std::vector<XlsxRow> &rows, QString *error)
{
    const auto fail = [error](const QString &reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("sheet.xlsx"));
    if (auto reason = writeXlsxSheet(path, sheetName, rows))
        return fail(*reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    return file.readAll();
}

} // namespace kelvra::documents
