/*
 * Collects sheets, cells and formats as plain values, then encodes them with libxlsxwriter, which
 * is loaded at run time. XlsxWorkbook::write drives the encoding: it gets the library's function
 * table, opens a workbook, has a WorkbookEncoder create the formats and then fill one sheet after
 * another, and closes the workbook. Formats come first because cells refer to them by index. The
 * first failure stops the encoding and is the one reported. The bytes variant goes through write
 * and reads the finished file back.
 */
#include "platform/documents/xlsx_workbook.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <cmath>
#include <type_traits>
#include <xlsxwriter.h>

namespace kelvra::documents {

namespace {
constexpr qsizetype kWorkbookMaxCellText = 32767; // the format's limit, in characters
constexpr double kMaxDigitPixels = 7;             // Calibri 11's digit, as the writer measures
constexpr int kColumnPadding = 5;
// Used for columns and rows without a size of their own; charts are sized from these pixels, so
// they must match what the writer assumes.
constexpr int kDefaultColumnPixels = 64;
constexpr int kDefaultRowPixels = LXW_DEF_ROW_HEIGHT_PIXELS;
constexpr double kChartWidthPixels = 480; // the writer's chart before scaling
constexpr double kChartHeightPixels = 288;
// A millionth of a pixel over the wanted size: the writer's conversion of the scaled size
// can then neither fall one pixel short of the corner it must reach (truncating) nor pass
// it by a measurable offset (rounding to EMUs).
constexpr double kChartSizeSlack = 1e-6;

// libxlsxwriter (and the zip and crypto libraries under it) is loaded with the first
// workbook, not with the program: nothing at start-up writes spreadsheets.
#define KELVRA_XLSX_FUNCTIONS(X)                                                                                         \
    X(workbook_new_opt)                                                                                                  \
    X(workbook_add_worksheet)                                                                                            \
    X(workbook_add_format)                                                                                               \
    X(workbook_add_chart)                                                                                                \
    X(workbook_close)                                                                                                    \
    X(worksheet_write_number)                                                                                            \
    X(worksheet_write_string)                                                                                            \
    X(worksheet_write_datetime)                                                                                          \
    X(worksheet_write_blank)                                                                                             \
    X(worksheet_merge_range)                                                                                             \
    X(worksheet_set_column)                                                                                              \
    X(worksheet_set_row)                                                                                                 \
    X(worksheet_insert_chart_opt)                                                                                        \
    X(worksheet_activate)                                                                                                \
    X(format_set_bold)                                                                                                   \
    X(format_set_italic)                                                                                                 \
    X(format_set_font_size)                                                                                              \
    X(format_set_font_color)                                                                                             \
    X(format_set_pattern)                                                                                                \
    X(format_set_bg_color)                                                                                               \
    X(format_set_align)                                                                                                  \
    X(format_set_text_wrap)                                                                                              \
    X(format_set_left)                                                                                                   \
    X(format_set_right)                                                                                                  \
    X(format_set_top)                                                                                                    \
    X(format_set_bottom)                                                                                                 \
    X(format_set_left_color)                                                                                             \
    X(format_set_right_color)                                                                                            \
    X(format_set_top_color)                                                                                              \
    X(format_set_bottom_color)                                                                                           \
    X(format_set_num_format)                                                                                             \
    X(chart_add_series)                                                                                                  \
    X(chart_series_set_name)                                                                                             \
    X(chart_title_set_name)                                                                                              \
    X(lxw_strerror)

// One function pointer per listed name, typed from the library's own header. decltype does not
// evaluate its operand, so naming the functions here creates no link-time dependency on the
// library.
struct XlsxWorkbookLibrary {
#define KELVRA_XLSX_SLOT(name) decltype(&::name) name = nullptr;
    KELVRA_XLSX_FUNCTIONS(KELVRA_XLSX_SLOT)
#undef KELVRA_XLSX_SLOT
    QString error;
};

const XlsxWorkbookLibrary &workbookLibrary()
{
    // A static local is initialised once, even when several threads ask for it together, so the
    // outcome of loading, failure included, lasts for the life of the program.
    static const XlsxWorkbookLibrary lib = [] {
        XlsxWorkbookLibrary l;
        // Destroying a QLibrary does not unload the module, so the resolved pointers stay valid
        // after this local object is gone.
        QLibrary module(QStringLiteral("xlsxwriter"), QStringLiteral(LXW_SOVERSION));
        const auto resolve = [&module](auto &slot, const char *symbol) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(module.resolve(symbol));
            return slot != nullptr;
        };
        bool ok = true;
// The call stands before "&& ok" so that each symbol is looked up even after one has failed.
#define KELVRA_XLSX_RESOLVE(name) ok = resolve(l.name, #name) && ok;
        KELVRA_XLSX_FUNCTIONS(KELVRA_XLSX_RESOLVE)
#undef KELVRA_XLSX_RESOLVE
        if (!ok) {
            // A null workbook_new_opt marks the whole table as unusable, even if only some other
            // symbol was missing. Callers need to test just that one pointer before using the
            // rest.
            l.error = QStringLiteral("the spreadsheet library is missing: %1").arg(module.errorString());
            l.workbook_new_opt = nullptr;
        }
        return l;
    }();
    return lib;
}
#undef KELVRA_XLSX_FUNCTIONS

// Only what XML 1.0 can carry: control characters other than tab, line feed and carriage
// return (and unpaired surrogates) would make the sheet unreadable.
QByteArray workbookText(const QString &text)
{
    QString clean;
    clean.reserve(qMin(text.size(), kWorkbookMaxCellText));
    // The limit is counted on the kept UTF-16 units, not on the input or the UTF-8 bytes, so
    // dropped characters use up none of it.
    for (qsizetype i = 0; i < text.size() && clean.size() < kWorkbookMaxCellText; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A surrogate pair is kept whole or not at all. With 32,766 units already held, a pair
            // would make 32,768, so the text ends there instead of with half a character.
            if (clean.size() + 2 > kWorkbookMaxCellText)
                break;
            clean += c;
            clean += text.at(++i);
            continue;
        }
        // A surrogate reaching this point has no partner. U+FFFE and U+FFFF are likewise not XML
        // characters.
        if (c.isSurrogate() || c == QChar(0xFFFE) || c == QChar(0xFFFF))
            continue;
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        clean += c;
    }
    return clean.toUtf8();
}

// Milliseconds travel as a fraction of the seconds: 5 s and 250 ms become 5.25. An invalid date or
// time gives meaningless fields, so the caller must check validity before using the result.
lxw_datetime workbookDateTime(const QDate &date, const QTime &time)
{
    lxw_datetime out{};
    out.year = date.year();
    out.month = date.month();
    out.day = date.day();
    out.hour = time.hour();
    out.min = time.minute();
    out.sec = time.second() + time.msec() / 1000.0;
    return out;
}

uint8_t workbookHAlign(XlsxHAlign align)
{
    switch (align) {
    case XlsxHAlign::left: return LXW_ALIGN_LEFT;
    case XlsxHAlign::centre: return LXW_ALIGN_CENTER;
    case XlsxHAlign::right: return LXW_ALIGN_RIGHT;
    }
    // Reached only by a value outside the enumerators, as are the fallbacks of the two functions
    // below.
    return LXW_ALIGN_LEFT;
}

uint8_t workbookVAlign(XlsxVAlign align)
{
    switch (align) {
    case XlsxVAlign::top: return LXW_ALIGN_VERTICAL_TOP;
    case XlsxVAlign::centre: return LXW_ALIGN_VERTICAL_CENTER;
    case XlsxVAlign::bottom: return LXW_ALIGN_VERTICAL_BOTTOM;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

uint8_t workbookChartType(XlsxChartKind kind)
{
    switch (kind) {
    case XlsxChartKind::line: return LXW_CHART_LINE;
    case XlsxChartKind::column: return LXW_CHART_COLUMN;
    case XlsxChartKind::bar: return LXW_CHART_BAR;
    }
    return LXW_CHART_COLUMN;
}

// One encoding run: the library's objects of one workbook, which all die with it.
class WorkbookEncoder {
public:
    // Both arguments are borrowed. The caller closes the book, which frees the formats held here,
    // so the encoder must not be used after that.
    WorkbookEncoder(const XlsxWorkbookLibrary &lib, lxw_workbook *book) : m_lib(lib), m_book(book) {}

    // Must run once, before the first sheet is written: the position in m_formats is the
    // XlsxFormatId. A format that could not be created is still added, as null, so the ids after
    // it do not shift.
    void addFormats(const std::vector<XlsxFormat> &formats)
    {
        for (const XlsxFormat &f : formats)
            m_formats.push_back(makeFormat(f));
    }

    lxw_format *formatOf(XlsxFormatId id) const
    {
        // kXlsxNoFormat and ids out of range give null, which the library takes as its default
        // format.
        return id >= 0 && size_t(id) < m_formats.size() ? m_formats[size_t(id)] : nullptr;
    }

    // The first failure, or nothing.
    std::optional<QString> writeSheet(const XlsxWorksheet &source, lxw_worksheet *sheet, bool active)
    {
        // The order matters from here on: merges come before cells so that the cell values win,
        // and each step stops the sheet at its first failure.
        for (auto it = source.columnWidths().cbegin(); it != source.columnWidths().cend(); ++it)
            if (!check(m_lib.worksheet_set_column(sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(), nullptr)))
                return m_failure;
        for (auto it = source.rowHeights().cbegin(); it != source.rowHeights().cend(); ++it)
            if (!check(m_lib.worksheet_set_row(sheet, lxw_row_t(it.key()), it.value(), nullptr)))
                return m_failure;
        // Merging writes the range's format into every cell of it; the first cell's own
        // value is written over it below.
        for (const XlsxMerge &m : source.merges()) {
            // The whole range takes the format of its top-left cell. If nothing was stored there,
            // the range is merged without a format.
            const auto first = source.cells().constFind({m.firstRow, m.firstColumn});
            lxw_format *format = first == source.cells().cend() ? nullptr : formatOf(first->format);
            if (!check(m_lib.worksheet_merge_range(sheet, lxw_row_t(m.firstRow), lxw_col_t(m.firstColumn), lxw_row_t(m.lastRow),
                                                   lxw_col_t(m.lastColumn), "", format)))
                return m_failure;
        }
        // The map is sorted by row and then by column, so cells are written in reading order
        // whatever order they were described in.
        for (auto it = source.cells().cbegin(); it != source.cells().cend(); ++it)
            if (!writeCell(sheet, it.key(), it.value()))
                return m_failure;
        for (const XlsxChart &chart : source.charts())
            if (!insertChart(source, sheet, chart))
                return m_failure;
        if (active)
            m_lib.worksheet_activate(sheet);
        return std::nullopt;
    }

private:
    // Only properties that were set are passed on; the others keep the library's defaults. Null
    // means that the library could not create the format.
    lxw_format *makeFormat(const XlsxFormat &f)
    {
        lxw_format *format = m_lib.workbook_add_format(m_book);
        if (!format)
            return nullptr;
        if (f.bold)
            m_lib.format_set_bold(format);
        if (f.italic)
            m_lib.format_set_italic(format);
        if (f.fontSize)
            m_lib.format_set_font_size(format, *f.fontSize);
        if (f.fontColor)
            m_lib.format_set_font_color(format, lxw_color_t(*f.fontColor));
        if (f.fill) {
            m_lib.format_set_pattern(format, LXW_PATTERN_SOLID);
            m_lib.format_set_bg_color(format, lxw_color_t(*f.fill));
        }
        // One call serves both axes, and the library tells them apart by the constant, so setting
        // the vertical alignment leaves the horizontal one in place.
        if (f.hAlign)
            m_lib.format_set_align(format, workbookHAlign(*f.hAlign));
        if (f.vAlign)
            m_lib.format_set_align(format, workbookVAlign(*f.vAlign));
        if (f.wrap)
            m_lib.format_set_text_wrap(format);
        // Takes the two setters of one side. A border colour has an effect only on sides that are
        // switched on.
        const auto side = [&](bool on, auto setStyle, auto setColor) {
            if (!on)
                return;
            setStyle(format, LXW_BORDER_THIN);
            if (f.borderColor)
                setColor(format, lxw_color_t(*f.borderColor));
        };
        side(f.borders.left, m_lib.format_set_left, m_lib.format_set_left_color);
        side(f.borders.right, m_lib.format_set_right, m_lib.format_set_right_color);
        side(f.borders.top, m_lib.format_set_top, m_lib.format_set_top_color);
        side(f.borders.bottom, m_lib.format_set_bottom, m_lib.format_set_bottom_color);
        if (!f.numberFormat.isEmpty()) {
            const QByteArray code = f.numberFormat.toUtf8();
            m_lib.format_set_num_format(format, code.constData());
        }
        return format;
    }

    bool writeCell(lxw_worksheet *sheet, const XlsxCellRef &at, const XlsxWorksheet::Cell &cell)
    {
        const auto row = lxw_row_t(at.row);
        const auto col = lxw_col_t(at.column);
        lxw_format *format = formatOf(cell.format);
        // A blank cell has only its format to store. Without one nothing is written, and that
        // counts as success.
        const auto blank = [&] { return format ? m_lib.worksheet_write_blank(sheet, row, col, format) : LXW_NO_ERROR; };
        lxw_error status = LXW_NO_ERROR;
        if (const auto *text = std::get_if<QString>(&cell.value)) {
            // Emptiness is tested after filtering, so a text made up only of dropped control
            // characters also becomes a blank cell.
            const QByteArray utf8 = workbookText(*text);
            status = utf8.isEmpty() ? blank() : m_lib.worksheet_write_string(sheet, row, col, utf8.constData(), format);
        } else if (const auto *integer = std::get_if<XlsxInteger>(&cell.value)) {
            // Spreadsheet numbers are doubles, which hold integers exactly up to 2^53 in
            // magnitude; larger ones may be rounded.
            status = m_lib.worksheet_write_number(sheet, row, col, double(integer->value), format);
        } else if (const auto *number = std::get_if<double>(&cell.value)) {
            // A numeric cell cannot hold NaN or infinity, so these leave the cell blank.
            status = std::isfinite(*number) ? m_lib.worksheet_write_number(sheet, row, col, *number, format) : blank();
        } else if (const auto *date = std::get_if<QDate>(&cell.value)) {
            // Dates are stored as serial day numbers. Without a date number format in the cell's
            // format, 1 January 2024 shows as 45292.
            lxw_datetime value = workbookDateTime(*date, QTime(0, 0));
            status = date->isValid() ? m_lib.worksheet_write_datetime(sheet, row, col, &value, format) : blank();
        } else if (const auto *dateTime = std::get_if<QDateTime>(&cell.value)) {
            lxw_datetime value = workbookDateTime(dateTime->date(), dateTime->time());
            status = dateTime->isValid() ? m_lib.worksheet_write_datetime(sheet, row, col, &value, format) : blank();
        } else {
            status = blank();
        }
        return check(status);
    }

    bool insertChart(const XlsxWorksheet &source, lxw_worksheet *sheet, const XlsxChart &spec)
    {
        lxw_chart *chart = m_lib.workbook_add_chart(m_book, workbookChartType(spec.kind));
        if (!chart)
            return fail(QStringLiteral("cannot add the chart \"%1\"").arg(spec.title));
        // The spec holds bare ranges such as Sheet1!$A$3:$A$9, and the library expects formulas,
        // so the equals sign is added here. A range that already had one would get two.
        const QByteArray categories = QByteArrayLiteral("=") + spec.categories.toUtf8();
        const QByteArray values = QByteArrayLiteral("=") + spec.values.toUtf8();
        lxw_chart_series *series = m_lib.chart_add_series(chart, categories.constData(), values.constData());
        if (!series)
            return fail(QStringLiteral("cannot add the series of \"%1\"").arg(spec.title));
        const QByteArray seriesName = workbookText(spec.seriesName);
        m_lib.chart_series_set_name(series, seriesName.constData());
        const QByteArray title = workbookText(spec.title);
        m_lib.chart_title_set_name(chart, title.constData());
        // The end column is not counted, as the chart stops at its left edge: from column 1 to
        // column 4 adds up columns 1, 2 and 3. Rows work the same way.
        int width = 0;
        for (int c = spec.from.column; c < spec.to.column; ++c)
            width += source.columnPixels(c);
        int height = 0;
        for (int r = spec.from.row; r < spec.to.row; ++r)
            height += source.rowPixels(r);
        lxw_chart_options options{};
        // The library takes a scale rather than a size. Three default columns are 192 pixels, and
        // 192 / 480 gives a scale of 0.4, plus the slack.
        options.x_scale = (width + kChartSizeSlack) / kChartWidthPixels;
        options.y_scale = (height + kChartSizeSlack) / kChartHeightPixels;
        return check(m_lib.worksheet_insert_chart_opt(sheet, lxw_row_t(spec.from.row), lxw_col_t(spec.from.column), chart,
                                                      &options));
    }

    // Turns a library status into true or false and records the library's message on failure, so
    // callers can stop at once.
    bool check(lxw_error status)
    {
        if (status == LXW_NO_ERROR)
            return true;
        return fail(QString::fromUtf8(m_lib.lxw_strerror(status)));
    }
    // Keeps the first reason and ignores later ones. It returns false in every case, so a caller
    // can record a failure and leave in one statement.
    bool fail(const QString &reason)
    {
        if (!m_failure)
            m_failure = reason;
        return false;
    }

    const XlsxWorkbookLibrary &m_lib;
    lxw_workbook *m_book;
    // Indexed by XlsxFormatId; the library's workbook owns the formats.
    std::vector<lxw_format *> m_formats;
    // Not cleared between sheets, so an encoder that has failed should not be given another sheet.
    std::optional<QString> m_failure;
};
} // namespace

void XlsxWorksheet::write(int row, int column, XlsxValue value, XlsxFormatId format)
{
    // The subscript creates a blank cell when there is none yet. Because kXlsxNoFormat leaves the
    // format alone, removing a format takes a call to setFormat.
    Cell &cell = m_cells[{row, column}];
    cell.value = std::move(value);
    if (format != kXlsxNoFormat)
        cell.format = format;
}

void XlsxWorksheet::setFormat(int row, int column, XlsxFormatId format)
{
    // On a cell not yet written this creates a blank one that carries only the format, which is
    // how empty cells get fills and borders.
    m_cells[{row, column}].format = format;
}

void XlsxWorksheet::merge(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    // Only recorded here. The range's format is looked up when the file is encoded, so the
    // top-left cell may be written or formatted after this call.
    m_merges.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

void XlsxWorksheet::setColumnWidth(int column, double width)
{
    // Setting a width again replaces the earlier one. NaN fails the comparison too and is ignored
    // like a negative width.
    if (width >= 0)
        m_widths.insert(column, width);
}

void XlsxWorksheet::setRowHeight(int row, double points)
{
    if (points >= 0)
        m_heights.insert(row, points);
}

void XlsxWorksheet::addChart(XlsxChart chart)
{
    // The size in pixels is worked out when the file is encoded, so column widths and row heights
    // set after this call still count.
    m_charts.push_back(std::move(chart));
}

int XlsxWorksheet::columnPixels(int column) const
{
    const auto it = m_widths.constFind(column);
    if (it == m_widths.cend())
        return kDefaultColumnPixels;
    const double width = *it;
    if (width <= 0)
        return 0;
    // Below one character the padding shrinks in proportion: 0.5 gives 6 pixels. From one
    // character up it is added whole: 10 gives 70 + 5 = 75. Both formulas give 12 at a width of 1,
    // so there is no jump.
    if (width < 1)
        return int(width * (kMaxDigitPixels + kColumnPadding) + 0.5);
    return int(width * kMaxDigitPixels + 0.5) + kColumnPadding;
}

int XlsxWorksheet::rowPixels(int row) const
{
    const auto it = m_heights.constFind(row);
    // Points become pixels at 4 to 3 and the fraction is cut off: 16 points are 21.33 pixels and
    // count as 21.
    return it == m_heights.cend() ? kDefaultRowPixels : int(4.0 / 3.0 * *it);
}

XlsxWorksheet &XlsxWorkbook::sheet(const QString &name)
{
    for (XlsxWorksheet &s : m_sheets)
        if (s.name() == name)
            return s;
    // Adding at the end of a deque leaves references to its elements valid, so callers can keep
    // one sheet while making others. A vector could move them.
    return m_sheets.emplace_back(name);
}

XlsxFormatId XlsxWorkbook::format(const XlsxFormat &format)
{
    // Ids are positions in m_formats, and no method removes a format, so an id stays good for this
    // workbook. Asking for formats A, B and A again answers 0, 1 and 0.
    for (size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i] == format)
            return XlsxFormatId(i);
    m_formats.push_back(format);
    return XlsxFormatId(m_formats.size() - 1);
}

std::optional<QString> XlsxWorkbook::write(const QString &path) const
{
    const XlsxWorkbookLibrary &lib = workbookLibrary();
    if (!lib.workbook_new_opt)
        return lib.error;
    // The library's own scratch files go beside ours, not into a shared system folder.
    QTemporaryDir scratch;
    // The folder is removed when this function returns, which is after the workbook has been
    // closed and no longer needs it.
    if (!scratch.isValid())
        return QStringLiteral("no temporary folder: %1").arg(scratch.errorString());
    // Not const, because the library's option is a plain char pointer.
    QByteArray scratchPath = QFile::encodeName(QDir::toNativeSeparators(scratch.path()));
    lxw_workbook_options options{};
    // Merges are written before cells, so earlier rows are visited again. Constant-memory mode
    // flushes a row once a later one is started and would lose those writes.
    options.constant_memory = LXW_FALSE;
    options.tmpdir = scratchPath.data();
    options.use_zip64 = LXW_FALSE;
    const QByteArray target = QFile::encodeName(path);
    lxw_workbook *book = lib.workbook_new_opt(target.constData(), &options);
    if (!book)
        return QStringLiteral("cannot create the workbook");
    WorkbookEncoder encoder(lib, book);
    encoder.addFormats(m_formats);
    // Without a chosen name the first sheet is active. A chosen name that matches no sheet
    // activates none here.
    const QString active = m_active.isEmpty() && !m_sheets.empty() ? m_sheets.front().name() : m_active;
    std::optional<QString> failure;
    for (const XlsxWorksheet &source : m_sheets) {
        const QByteArray name = source.name().toUtf8();
        lxw_worksheet *sheet = lib.workbook_add_worksheet(book, name.constData());
        if (!sheet) {
            failure = QStringLiteral("cannot add the sheet \"%1\"").arg(source.name());
            break;
        }
        // The assignment is intended: it stores the reason and tests whether there is one. Leaving
        // the loop rather than the function makes sure that the workbook is still closed.
        if ((failure = encoder.writeSheet(source, sheet, source.name() == active)))
            break;
    }
    // Closing frees the workbook either way; a failed one leaves no file behind.
    const lxw_error closed = lib.workbook_close(book);
    // An error on closing is reported only when the sheets went well, so it does not hide the
    // earlier cause.
    if (!failure && closed != LXW_NO_ERROR)
        failure = QString::fromUtf8(lib.lxw_strerror(closed));
    // Closing writes out even a workbook whose sheets failed halfway, so the partial file is
    // removed. A file that stood at this path before is then gone as well.
    if (failure)
        QFile::remove(path);
    return failure;
}

std::optional<QByteArray> XlsxWorkbook::bytes(QString *error) const
{
    // Lets each failing step below return in one statement, whether or not the caller asked for
    // the reason.
    const auto fail = [error](const QString &reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("book.xlsx"));
    if (auto reason = write(path))
        return fail(*reason);
    // Declared after the folder and so destroyed before it: the file is closed by the time the
    // folder is deleted, which matters on systems that refuse to delete open files.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    return file.readAll();
}

} // namespace kelvra::documents
