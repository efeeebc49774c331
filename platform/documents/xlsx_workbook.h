#pragma once
// A spreadsheet workbook described as plain values, then encoded to an xlsx file in one
// go: named sheets in order, cell formats (font weight, italics, size and colour, fill,
// alignment, wrapping, thin borders, custom number formats), text, integer, floating-point,
// date and date-time cells, merged ranges, column widths, row heights, native line, column
// and bar charts over cell ranges placed between two cells, and the active sheet.
//
// Describing does no I/O and needs no event loop, so a workbook can be built on the
// interface thread and encoded on a worker. Texts are always string cells, never
// formulas: a text beginning with "=" stays text. An empty text leaves its cell blank
// (the format has no empty string cell that spreadsheet programs keep), with its format
// kept. Characters that XML cannot carry (control characters other than tab and line
// breaks) are dropped, and texts longer than a cell holds (32,767 characters) are cut.
// Rows and columns are zero-based throughout.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

namespace kelvra::documents {

enum class XlsxHAlign { left, centre, right };
enum class XlsxVAlign { top, centre, bottom };

// Which sides carry a thin border.
struct XlsxBorders {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;

    [[nodiscard]] static constexpr XlsxBorders all() { return {true, true, true, true}; }
    [[nodiscard]] constexpr bool any() const { return left || right || top || bottom; }
    friend bool operator==(const XlsxBorders &, const XlsxBorders &) = default;
};

// A cell format. Colours are 0xRRGGBB; an absent value keeps the writer's default
// (Calibri 11, black, no fill, bottom alignment, "General").
struct XlsxFormat {
    bool bold = false;
    bool italic = false;
    std::optional<double> fontSize; // points
    std::optional<quint32> fontColor;
    std::optional<quint32> fill; // a solid fill
    std::optional<XlsxHAlign> hAlign;
    std::optional<XlsxVAlign> vAlign;
    bool wrap = false;
    XlsxBorders borders;
    std::optional<quint32> borderColor;
    QString numberFormat; // empty: "General"

    // Copies with one property changed, for building formats in one expression.
    [[nodiscard]] XlsxFormat withBold() const { return with([](XlsxFormat &f) { f.bold = true; }); }
    [[nodiscard]] XlsxFormat withItalic() const { return with([](XlsxFormat &f) { f.italic = true; }); }
    [[nodiscard]] XlsxFormat withFontSize(double points) const { return with([=](XlsxFormat &f) { f.fontSize = points; }); }
    [[nodiscard]] XlsxFormat withFontColor(quint32 rgb) const { return with([=](XlsxFormat &f) { f.fontColor = rgb; }); }
    [[nodiscard]] XlsxFormat withFill(quint32 rgb) const { return with([=](XlsxFormat &f) { f.fill = rgb; }); }
    [[nodiscard]] XlsxFormat withAlign(XlsxHAlign h, XlsxVAlign v) const
    {
        return with([=](XlsxFormat &f) {
            f.hAlign = h;
            f.vAlign = v;
        });
    }
    [[nodiscard]] XlsxFormat withWrap() const { return with([](XlsxFormat &f) { f.wrap = true; }); }
    [[nodiscard]] XlsxFormat withBorders(XlsxBorders sides, quint32 rgb) const
    {
        return with([=](XlsxFormat &f) {
            f.borders = sides;
            f.borderColor = rgb;
        });
    }
    [[nodiscard]] XlsxFormat withNumberFormat(const QString &code) const
    {
        return with([&](XlsxFormat &f) { f.numberFormat = code; });
    }

    friend bool operator==(const XlsxFormat &, const XlsxFormat &) = default;

private:
    template <typename Change>
    [[nodiscard]] XlsxFormat with(Change change) const
    {
        XlsxFormat copy = *this;
        change(copy);
        return copy;
    }
};

// A format of one workbook, as XlsxWorkbook::format answers it; -1 is none.
using XlsxFormatId = int;
inline constexpr XlsxFormatId kXlsxNoFormat = -1;

struct XlsxBlank {
    friend bool operator==(const XlsxBlank &, const XlsxBlank &) = default;
};
struct XlsxInteger {
    qint64 value = 0;
    friend bool operator==(const XlsxInteger &, const XlsxInteger &) = default;
};
// A date cell holds the calendar day; a date-time cell the wall-clock date and time of its
// fields, to the millisecond, whatever the time zone it carries.
using XlsxValue = std::variant<XlsxBlank, QString, XlsxInteger, double, QDate, QDateTime>;

struct XlsxCellRef {
    int row = 0;
    int column = 0;
    friend bool operator==(const XlsxCellRef &, const XlsxCellRef &) = default;
    friend bool operator<(const XlsxCellRef &a, const XlsxCellRef &b)
    {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    }
};

struct XlsxMerge {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    friend bool operator==(const XlsxMerge &, const XlsxMerge &) = default;
};

enum class XlsxChartKind {
    line,   // standard grouping
    column, // vertical bars, clustered
    bar,    // horizontal bars, clustered
};

// A chart of one series whose categories and values are formulas such as
// "Analises!$A$3:$A$9". It covers the rectangle from the top-left corner of `from` to the
// top-left corner of `to` exactly: its size is that of the columns and rows between them.
struct XlsxChart {
    XlsxChartKind kind = XlsxChartKind::column;
    QString title;
    QString seriesName;
    QString categories;
    QString values;
    XlsxCellRef from;
    XlsxCellRef to;
};

class XlsxWorksheet {
public:
    explicit XlsxWorksheet(QString name) : m_name(std::move(name)) {}

    [[nodiscard]] const QString &name() const { return m_name; }

    // Writes a value, replacing the cell's value; the format stays unless one is given.
    void write(int row, int column, XlsxValue value, XlsxFormatId format = kXlsxNoFormat);
    void setFormat(int row, int column, XlsxFormatId format);
    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Characters of the default font's digit width; negative widths are ignored.
    void setColumnWidth(int column, double width);
    void setRowHeight(int row, double points);
    void addChart(XlsxChart chart);

    struct Cell {
        XlsxValue value;
        XlsxFormatId format = kXlsxNoFormat;
    };
    [[nodiscard]] const QMap<XlsxCellRef, Cell> &cells() const { return m_cells; }
    [[nodiscard]] const std::vector<XlsxMerge> &merges() const { return m_merges; }
    [[nodiscard]] const QMap<int, double> &columnWidths() const { return m_widths; }
    [[nodiscard]] const QMap<int, double> &rowHeights() const { return m_heights; }
    [[nodiscard]] const std::vector<XlsxChart> &charts() const { return m_charts; }

    // What the writer draws a column and a row with, in pixels (a default column is 64,
    // a default row 20).
    [[nodiscard]] int columnPixels(int column) const;
    [[nodiscard]] int rowPixels(int row) const;

private:
    QString m_name;
    QMap<XlsxCellRef, Cell> m_cells;
    std::vector<XlsxMerge> m_merges;
    QMap<int, double> m_widths;
    QMap<int, double> m_heights;
    std::vector<XlsxChart> m_charts;
};

class XlsxWorkbook {
public:
    // The sheet of that name, made (after the others) when there is none yet.
    XlsxWorksheet &sheet(const QString &name);
    // In order; references stay valid as sheets are added.
    [[nodiscard]] const std::deque<XlsxWorksheet> &sheets() const { return m_sheets; }

    // The id of an equal format already held, else of this one added.
    XlsxFormatId format(const XlsxFormat &format);
    [[nodiscard]] const std::vector<XlsxFormat> &formats() const { return m_formats; }

    // The sheet shown when the file opens; the first one unless set.
    void setActiveSheet(const QString &name) { m_active = name; }
    [[nodiscard]] const QString &activeSheet() const { return m_active; }

    // Writes the file at path. Nothing on success, else the reason (no file is left).
    [[nodiscard]] std::optional<QString> write(const QString &path) const;
    // The same file as bytes, written through a temporary folder of its own; nothing on
    // failure, with the reason in *error when given.
    [[nodiscard]] std::optional<QByteArray> bytes(QString *error = nullptr) const;

private:
    std::deque<XlsxWorksheet> m_sheets;
    std::vector<XlsxFormat> m_formats;
    QString m_active;
};

} // namespace kelvra::documents
