#pragma once
// Reads a written xlsx file back the way a spreadsheet program would: unzips it with
// minizip and parses the first sheet's XML and its shared strings, giving every cell by
// its reference ("B2") with its kind and text. The test target links minizip.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <minizip/unzip.h>
#include <optional>

namespace kelvra::test {

struct XlsxReadCell {
    enum class Kind { sharedString, inlineString, number, formula, other };
    Kind kind = Kind::other;
    QString text; // the string, or the number as written
};

struct XlsxReadBack {
    QHash<QString, XlsxReadCell> cells;
    QStringList entries;   // the archive's file names
    QString sheetName;     // from the workbook
    QString error;

    [[nodiscard]] std::optional<XlsxReadCell> cell(const QString &ref) const
    {
        const auto it = cells.constFind(ref);
        return it == cells.constEnd() ? std::nullopt : std::optional<XlsxReadCell>(*it);
    }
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

inline XlsxReadBack readXlsx(const QString &path)
{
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
    const auto workbook = xlsxEntry(zip, "xl/workbook.xml");
    const auto sheet = xlsxEntry(zip, "xl/worksheets/sheet1.xml");
    const auto shared = xlsxEntry(zip, "xl/sharedStrings.xml");
    unzClose(zip);
    if (!workbook || !sheet) {
        result.error = QStringLiteral("workbook or sheet missing");
        return result;
    }
    for (QXmlStreamReader xml(*workbook); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet"))
            result.sheetName = xml.attributes().value(QLatin1String("name")).toString();

    QStringList strings;
    if (shared) {
        QXmlStreamReader xml(*shared);
        QString current;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                current.clear();
            else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
                current += xml.readElementText();
            else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("si"))
                strings << current;
        }
    }

    QXmlStreamReader xml(*sheet);
    QString ref;
    XlsxReadCell cell;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            cell = {};
            cell.kind = type == QLatin1String("s")           ? XlsxReadCell::Kind::sharedString
                        : type == QLatin1String("inlineStr") ? XlsxReadCell::Kind::inlineString
                        : type.isEmpty() || type == QLatin1String("n") ? XlsxReadCell::Kind::number
                                                                       : XlsxReadCell::Kind::other;
        } else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("f")) {
            cell.kind = XlsxReadCell::Kind::formula;
            cell.text = xml.readElementText();
        } else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("v")
                   && cell.kind != XlsxReadCell::Kind::formula) {
            const QString value = xml.readElementText();
            cell.text = cell.kind == XlsxReadCell::Kind::sharedString ? strings.value(value.toInt()) : value;
        } else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t")) {
            cell.text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) {
            result.cells.insert(ref, cell);
        }
    }
    if (xml.hasError())
        result.error = xml.errorString();
    return result;
}

} // namespace kelvra::test
