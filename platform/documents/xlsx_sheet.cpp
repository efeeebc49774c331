#include "platform/documents/xlsx_sheet.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <type_traits>
#include <xlsxwriter.h>

namespace kelvra::documents {

namespace {
constexpr qsizetype kXlsxMaxCellText = 32767; // the format's limit, in characters

// libxlsxwriter (and the zip and crypto libraries under it) is loaded with the first
// workbook, not with the program: nothing at start-up writes spreadsheets.
struct XlsxLibrary {
    decltype(&workbook_new_opt) newWorkbook = nullptr;
    decltype(&workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&workbook_close) closeWorkbook = nullptr;
    decltype(&worksheet_write_number) writeNumber = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&lxw_strerror) describe = nullptr;
    QString error;
};

const XlsxLibrary &xlsxLibrary()
{
    static const XlsxLibrary lib = [] {
        XlsxLibrary l;
        QLibrary module(QStringLiteral("xlsxwriter"), QStringLiteral(LXW_SOVERSION));
        const auto resolve = [&module](auto &slot, const char *symbol) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(module.resolve(symbol));
            return slot != nullptr;
        };
        if (!resolve(l.newWorkbook, "workbook_new_opt") || !resolve(l.addWorksheet, "workbook_add_worksheet")
            || !resolve(l.closeWorkbook, "workbook_close") || !resolve(l.writeNumber, "worksheet_write_number")
            || !resolve(l.writeString, "worksheet_write_string") || !resolve(l.describe, "lxw_strerror")) {
            l.error = QStringLiteral("the spreadsheet library is missing: %1").arg(module.errorString());
            l.newWorkbook = nullptr;
        }
        return l;
    }();
    return lib;
}
} // namespace

std::optional<QString> writeXlsxSheet(const QString &path, const QString &sheetName, const std::vector<XlsxRow> &rows)
{
    const XlsxLibrary &lib = xlsxLibrary();
    if (!lib.newWorkbook)
        return lib.error;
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
    lxw_workbook *book = lib.newWorkbook(target.constData(), &options);
    if (!book)
        return QStringLiteral("cannot create the workbook");
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet *sheet = lib.addWorksheet(book, name.constData());
    if (!sheet) {
        lib.closeWorkbook(book);
        return QStringLiteral("cannot add the sheet \"%1\"").arg(sheetName);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const XlsxRow &row = rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const XlsxCell &cell = row[c];
            lxw_error status = LXW_NO_ERROR;
            if (cell.kind == XlsxCell::Kind::integer) {
                status = lib.writeNumber(sheet, lxw_row_t(r), lxw_col_t(c), double(cell.number), nullptr);
            } else if (!cell.text.isEmpty()) {
                const QByteArray utf8 = cell.text.left(kXlsxMaxCellText).toUtf8();
                status = lib.writeString(sheet, lxw_row_t(r), lxw_col_t(c), utf8.constData(), nullptr);
            }
            if (status != LXW_NO_ERROR) {
                lib.closeWorkbook(book);
                QFile::remove(path);
                return QString::fromUtf8(lib.describe(status));
            }
        }
    }
    if (const lxw_error status = lib.closeWorkbook(book); status != LXW_NO_ERROR) {
        QFile::remove(path);
        return QString::fromUtf8(lib.describe(status));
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
