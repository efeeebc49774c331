#pragma once
// Reads a written xlsx file back the way a spreadsheet program would: unzips it with
// minizip and parses the workbook, every sheet's XML with its cells (kind, text, style),
// merged ranges, column widths and row heights, the shared strings, the cell styles with
// their number formats, fonts, fills, borders and alignment, and each sheet's drawing with
// its charts (kind, grouping, title, series name and ranges, two-cell anchor). The test
// target links minizip.

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <minizip/unzip.h>
#include <optional>
#include <vector>

namespace kelvra::test {

struct XlsxReadCell {
    enum class Kind { sharedString, inlineString, number, formula, other, blank };
    Kind kind = Kind::other;
    QString text; // the string, or the number as written
    int style = 0; // index into XlsxReadBack::styles
};

struct XlsxReadStyle {
    int numberFormatId = 0;
    QString numberFormat; // the custom code, or "General" for id 0
    bool bold = false;
    bool italic = false;
    double fontSize = 0;
    QString fontColor; // "FF1F4E79", empty when not set
    QString fill;      // the solid fill's colour, empty without one
    QString hAlign;    // "left", "center", "right", empty when not set
    QString vAlign;    // "top", "center", empty (bottom) when not set
    bool wrap = false;
    QString left, right, top, bottom; // border styles ("thin"), empty when none
    QString borderColor;               // of the first side that has one
};

struct XlsxReadAnchor {
    int fromColumn = -1, fromColumnOffset = 0, fromRow = -1, fromRowOffset = 0;
    int toColumn = -1, toColumnOffset = 0, toRow = -1, toRowOffset = 0;
};

struct XlsxReadChart {
    QString kind;     // "line", "column" or "bar"
    QString grouping; // "standard", "clustered", …
    QString title;
    QString seriesName;
    QString categories; // formula, e.g. "Analises!$A$3:$A$9"
    QString values;
    int seriesCount = 0;
    XlsxReadAnchor anchor;
};

struct XlsxReadSheet {
    QString name;
    QHash<QString, XlsxReadCell> cells;
    QStringList merges;          // "A1:H1"
    QMap<int, double> widths;    // zero-based column → width as written
    QMap<int, double> heights;   // zero-based row → points
    QList<XlsxReadChart> charts; // in the drawing's order
    bool selected = false;

    [[nodiscard]] std::optional<XlsxReadCell> cell(const QString &ref) const
    {
        const auto it = cells.constFind(ref);
        return it == cells.constEnd() ? std::nullopt : std::optional<XlsxReadCell>(*it);
    }
    // The width in characters the writer was given (it stores pixels over the digit width).
    [[nodiscard]] std::optional<double> widthChars(int column) const
    {
        const auto it = widths.constFind(column);
        if (it == widths.cend())
            return std::nullopt;
        const double pixels = std::round(*it * 7);
        return pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
    }
};

struct XlsxReadBack {
    QHash<QString, XlsxReadCell> cells; // the first sheet's
    QStringList entries;                // the archive's file names
    QString sheetName;                  // the first sheet's
    std::vector<XlsxReadSheet> sheets;  // in the workbook's order
    QList<XlsxReadStyle> styles;        // cellXfs, by index
    int activeTab = 0;
    QString error;

    [[nodiscard]] std::optional<XlsxReadCell> cell(const QString &ref) const
    {
        const auto it = cells.constFind(ref);
        return it == cells.constEnd() ? std::nullopt : std::optional<XlsxReadCell>(*it);
    }
    [[nodiscard]] const XlsxReadSheet *sheet(const QString &name) const
    {
        for (const XlsxReadSheet &s : sheets)
            if (s.name == name)
                return &s;
        return nullptr;
    }
    [[nodiscard]] QStringList sheetNames() const
    {
        QStringList names;
        for (const XlsxReadSheet &s : sheets)
            names << s.name;
        return names;
    }
    [[nodiscard]] XlsxReadStyle styleOf(const XlsxReadCell &cell) const { return styles.value(cell.style); }
};

inline std::optional<QByteArray> xlsxEntry(unzFile zip, const char *name)
{
    if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    QByteArray out;
    char buffer[16384];
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    const bool ok = n == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
    return ok ? std::optional<QByteArray>(out) : std::nullopt;
}

namespace xlsx_read {

inline QString attr(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

inline bool starts(const QXmlStreamReader &xml, const char *name)
{
    return xml.tokenType() == QXmlStreamReader::StartElement && xml.name() == QLatin1String(name);
}

inline bool ends(const QXmlStreamReader &xml, const char *name)
{
    return xml.tokenType() == QXmlStreamReader::EndElement && xml.name() == QLatin1String(name);
}

// "xl/worksheets/sheet1.xml" from "worksheets/sheet1.xml" relative to "xl/", or
// "../charts/chart1.xml" relative to "xl/drawings/".
inline QString resolve(const QString &baseFolder, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = baseFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &p : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

// Id → target of a relationships part.
inline QHash<QString, QString> relationships(const std::optional<QByteArray> &part)
{
    QHash<QString, QString> out;
    if (!part)
        return out;
    for (QXmlStreamReader xml(*part); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship"))
            out.insert(attr(xml, "Id"), attr(xml, "Target"));
    return out;
}

inline QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

inline QString relsOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash) + QStringLiteral("/_rels/") + path.mid(slash + 1) + QStringLiteral(".rels");
}

inline int columnIndex(const QString &ref)
{
    int col = 0;
    for (const QChar c : ref) {
        if (!c.isLetter())
            break;
        col = col * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return col - 1;
}

inline QList<XlsxReadStyle> readStyles(const QByteArray &xml_)
{
    QHash<int, QString> formats{{0, QStringLiteral("General")}};
    struct Font {
        bool bold = false, italic = false;
        double size = 0;
        QString color;
    };
    struct Border {
        QString left, right, top, bottom, color;
    };
    QList<Font> fonts;
    QList<QString> fills;
    QList<Border> borders;
    QList<XlsxReadStyle> xfs;
    QString section;
    QString side;
    QXmlStreamReader xml(xml_);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (name == QLatin1String("fonts") || name == QLatin1String("fills") || name == QLatin1String("borders")
                || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs") || name == QLatin1String("dxfs"))
                section = name.toString();
            else if (name == QLatin1String("numFmt"))
                formats.insert(attr(xml, "numFmtId").toInt(), attr(xml, "formatCode"));
            else if (section == QLatin1String("fonts")) {
                if (name == QLatin1String("font"))
                    fonts.append(Font{});
                else if (name == QLatin1String("b") && !fonts.isEmpty())
                    fonts.last().bold = true;
                else if (name == QLatin1String("i") && !fonts.isEmpty())
                    fonts.last().italic = true;
                else if (name == QLatin1String("sz") && !fonts.isEmpty())
                    fonts.last().size = attr(xml, "val").toDouble();
                else if (name == QLatin1String("color") && !fonts.isEmpty())
                    fonts.last().color = attr(xml, "rgb");
            } else if (section == QLatin1String("fills")) {
                if (name == QLatin1String("fill"))
                    fills.append(QString());
                else if (name == QLatin1String("fgColor") && !fills.isEmpty())
                    fills.last() = attr(xml, "rgb");
            } else if (section == QLatin1String("borders")) {
                if (name == QLatin1String("border"))
                    borders.append(Border{});
                else if (!borders.isEmpty()
                         && (name == QLatin1String("left") || name == QLatin1String("right") || name == QLatin1String("top")
                             || name == QLatin1String("bottom"))) {
                    side = name.toString();
                    const QString style = attr(xml, "style");
                    Border &b = borders.last();
                    (side == QLatin1String("left") ? b.left : side == QLatin1String("right") ? b.right
                                                          : side == QLatin1String("top")     ? b.top
                                                                                             : b.bottom) = style;
                } else if (name == QLatin1String("color") && !borders.isEmpty() && !side.isEmpty()
                           && borders.last().color.isEmpty()) {
                    borders.last().color = attr(xml, "rgb");
                }
            } else if (section == QLatin1String("cellXfs")) {
                if (name == QLatin1String("xf")) {
                    XlsxReadStyle s;
                    s.numberFormatId = attr(xml, "numFmtId").toInt();
                    s.numberFormat = formats.value(s.numberFormatId);
                    const Font font = fonts.value(attr(xml, "fontId").toInt());
                    s.bold = font.bold;
                    s.italic = font.italic;
                    s.fontSize = font.size;
                    s.fontColor = font.color;
                    s.fill = fills.value(attr(xml, "fillId").toInt());
                    const Border border = borders.value(attr(xml, "borderId").toInt());
                    s.left = border.left;
                    s.right = border.right;
                    s.top = border.top;
                    s.bottom = border.bottom;
                    s.borderColor = border.color;
                    xfs.append(s);
                } else if (name == QLatin1String("alignment") && !xfs.isEmpty()) {
                    xfs.last().hAlign = attr(xml, "horizontal");
                    xfs.last().vAlign = attr(xml, "vertical");
                    xfs.last().wrap = attr(xml, "wrapText") == QLatin1String("1");
                }
            }
        } else if (xml.tokenType() == QXmlStreamReader::EndElement) {
            if (xml.name() == section)
                section.clear();
            else if (xml.name() == side)
                side.clear();
        }
    }
    return xfs;
}

inline void readSheetXml(const QByteArray &data, const QStringList &strings, XlsxReadSheet &sheet, QString &error)
{
    QXmlStreamReader xml(data);
    QString ref;
    XlsxReadCell cell;
    bool hasContent = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (starts(xml, "c")) {
            ref = attr(xml, "r");
            const QString type = attr(xml, "t");
            cell = {};
            hasContent = false;
            cell.style = attr(xml, "s").toInt();
            cell.kind = type == QLatin1String("s")                          ? XlsxReadCell::Kind::sharedString
                        : type == QLatin1String("inlineStr")                ? XlsxReadCell::Kind::inlineString
                        : type.isEmpty() || type == QLatin1String("n")     ? XlsxReadCell::Kind::number
                                                                            : XlsxReadCell::Kind::other;
        } else if (starts(xml, "f")) {
            cell.kind = XlsxReadCell::Kind::formula;
            cell.text = xml.readElementText();
            hasContent = true;
        } else if (starts(xml, "v") && cell.kind != XlsxReadCell::Kind::formula) {
            const QString value = xml.readElementText();
            cell.text = cell.kind == XlsxReadCell::Kind::sharedString ? strings.value(value.toInt()) : value;
            hasContent = true;
        } else if (starts(xml, "t")) {
            cell.text += xml.readElementText();
            hasContent = true;
        } else if (ends(xml, "c")) {
            if (!hasContent)
                cell.kind = XlsxReadCell::Kind::blank;
            sheet.cells.insert(ref, cell);
        } else if (starts(xml, "mergeCell")) {
            sheet.merges << attr(xml, "ref");
        } else if (starts(xml, "col")) {
            const int first = attr(xml, "min").toInt();
            const int last = attr(xml, "max").toInt();
            for (int c = first; c <= last; ++c)
                sheet.widths.insert(c - 1, attr(xml, "width").toDouble());
        } else if (starts(xml, "row") && attr(xml, "customHeight") == QLatin1String("1")) {
            sheet.heights.insert(attr(xml, "r").toInt() - 1, attr(xml, "ht").toDouble());
        } else if (starts(xml, "sheetView")) {
            sheet.selected = attr(xml, "tabSelected") == QLatin1String("1");
        }
    }
    if (xml.hasError())
        error = xml.errorString();
}

inline XlsxReadChart readChartXml(const QByteArray &data)
{
    XlsxReadChart chart;
    QXmlStreamReader xml(data);
    bool inTitle = false, inSeries = false, inSeriesName = false;
    QString refTarget; // "cat" or "val" while inside one
    int depthOfTitle = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (name == QLatin1String("lineChart"))
                chart.kind = QStringLiteral("line");
            else if (name == QLatin1String("barChart"))
                chart.kind = QStringLiteral("bar");
            else if (name == QLatin1String("barDir"))
                chart.kind = attr(xml, "val") == QLatin1String("col") ? QStringLiteral("column") : QStringLiteral("bar");
            else if (name == QLatin1String("grouping"))
                chart.grouping = attr(xml, "val");
            else if (name == QLatin1String("title") && !inSeries) {
                inTitle = true;
                ++depthOfTitle;
            } else if (name == QLatin1String("ser")) {
                inSeries = true;
                ++chart.seriesCount;
            } else if (inSeries && name == QLatin1String("tx"))
                inSeriesName = true;
            else if (inSeries && (name == QLatin1String("cat") || name == QLatin1String("val")))
                refTarget = name.toString();
            else if (name == QLatin1String("t") && inTitle)
                chart.title += xml.readElementText();
            else if (name == QLatin1String("v") && inSeriesName && chart.seriesName.isEmpty())
                chart.seriesName = xml.readElementText();
            else if (name == QLatin1String("f")) {
                const QString formula = xml.readElementText();
                if (inSeriesName && chart.seriesName.isEmpty())
                    chart.seriesName = formula;
                else if (refTarget == QLatin1String("cat"))
                    chart.categories = formula;
                else if (refTarget == QLatin1String("val"))
                    chart.values = formula;
            }
        } else if (xml.tokenType() == QXmlStreamReader::EndElement) {
            const auto name = xml.name();
            if (name == QLatin1String("title") && inTitle && --depthOfTitle == 0)
                inTitle = false;
            else if (name == QLatin1String("ser"))
                inSeries = false;
            else if (name == QLatin1String("tx"))
                inSeriesName = false;
            else if (name == QLatin1String("cat") || name == QLatin1String("val"))
                refTarget.clear();
        }
    }
    return chart;
}

} // namespace xlsx_read

inline XlsxReadBack readXlsx(const QString &path)
{
    using namespace xlsx_read;
    XlsxReadBack result;
    unzFile zip = unzOpen(path.toLocal8Bit().constData());
    if (!zip) {
        result.error = QStringLiteral("not a zip archive");
        return result;
    }
    if (unzGoToFirstFile(zip) == UNZ_OK) {
        do {
            char name[512] = {};
            unz_file_info info{};
            if (unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK)
                result.entries << QString::fromUtf8(name);
        } while (unzGoToNextFile(zip) == UNZ_OK);
    }
    const auto entry = [zip](const QString &name) { return xlsxEntry(zip, name.toUtf8().constData()); };
    const auto workbook = entry(QStringLiteral("xl/workbook.xml"));
    const auto shared = entry(QStringLiteral("xl/sharedStrings.xml"));
    const auto styles = entry(QStringLiteral("xl/styles.xml"));
    const QHash<QString, QString> bookRels = relationships(entry(QStringLiteral("xl/_rels/workbook.xml.rels")));
    if (!workbook) {
        unzClose(zip);
        result.error = QStringLiteral("workbook missing");
        return result;
    }
    QStringList strings;
    if (shared) {
        QXmlStreamReader xml(*shared);
        QString current;
        while (!xml.atEnd()) {
            xml.readNext();
            if (starts(xml, "si"))
                current.clear();
            else if (starts(xml, "t"))
                current += xml.readElementText();
            else if (ends(xml, "si"))
                strings << current;
        }
    }
    if (styles)
        result.styles = readStyles(*styles);

    QList<QPair<QString, QString>> sheetParts; // name, part path
    for (QXmlStreamReader xml(*workbook); !xml.atEnd();) {
        xml.readNext();
        if (starts(xml, "sheet")) {
            const QString id = xml.attributes().value(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                                      QStringLiteral("id")).toString();
            sheetParts.append({attr(xml, "name"), resolve(QStringLiteral("xl"), bookRels.value(id))});
        } else if (starts(xml, "workbookView")) {
            result.activeTab = attr(xml, "activeTab").toInt();
        }
    }
    for (const auto &[name, part] : sheetParts) {
        XlsxReadSheet sheet;
        sheet.name = name;
        const auto data = entry(part);
        if (!data) {
            result.error = QStringLiteral("sheet %1 missing").arg(name);
            break;
        }
        readSheetXml(*data, strings, sheet, result.error);
        // The sheet's drawing and its charts, in the order of their anchors.
        const QHash<QString, QString> sheetRels = relationships(entry(relsOf(part)));
        for (const QString &target : sheetRels) {
            if (!target.contains(QLatin1String("drawings/")))
                continue;
            const QString drawing = resolve(folderOf(part), target);
            const QHash<QString, QString> drawingRels = relationships(entry(relsOf(drawing)));
            const auto drawingXml = entry(drawing);
            if (!drawingXml)
                continue;
            QXmlStreamReader xml(*drawingXml);
            XlsxReadAnchor anchor;
            bool inFrom = false, inTo = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (starts(xml, "twoCellAnchor"))
                    anchor = {};
                else if (starts(xml, "from"))
                    inFrom = true;
                else if (starts(xml, "to"))
                    inTo = true;
                else if (ends(xml, "from"))
                    inFrom = false;
                else if (ends(xml, "to"))
                    inTo = false;
                else if ((inFrom || inTo) && xml.tokenType() == QXmlStreamReader::StartElement) {
                    const QString field = xml.name().toString();
                    const int value = xml.readElementText().toInt();
                    if (field == QLatin1String("col"))
                        (inFrom ? anchor.fromColumn : anchor.toColumn) = value;
                    else if (field == QLatin1String("colOff"))
                        (inFrom ? anchor.fromColumnOffset : anchor.toColumnOffset) = value;
                    else if (field == QLatin1String("row"))
                        (inFrom ? anchor.fromRow : anchor.toRow) = value;
                    else if (field == QLatin1String("rowOff"))
                        (inFrom ? anchor.fromRowOffset : anchor.toRowOffset) = value;
                } else if (starts(xml, "chart")) {
                    const QString id = xml.attributes().value(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                                              QStringLiteral("id")).toString();
                    const auto chartXml = entry(resolve(folderOf(drawing), drawingRels.value(id)));
                    XlsxReadChart chart = chartXml ? readChartXml(*chartXml) : XlsxReadChart{};
                    chart.anchor = anchor;
                    sheet.charts.append(chart);
                }
            }
        }
        result.sheets.push_back(std::move(sheet));
    }
    unzClose(zip);
    if (!result.sheets.empty()) {
        result.sheetName = result.sheets.front().name;
        result.cells = result.sheets.front().cells;
    } else if (result.error.isEmpty()) {
        result.error = QStringLiteral("workbook or sheet missing");
    }
    return result;
}

} // namespace kelvra::test
