/*
 * Maps each export format to its identifier string and to the label, description, colours and
 * glyph the chooser shows. Both lookups are plain switches that fall through to the image entry,
 * which gives integers cast to a format a defined answer.
 */
#include "core/export/export_format.h"

#include "core/export/export_glyphs.h"

namespace kelvra {

QString exportFormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::image: return QStringLiteral("ExportFormat.image");
    case ExportFormat::excel: return QStringLiteral("ExportFormat.excel");
    case ExportFormat::text: return QStringLiteral("ExportFormat.text");
    case ExportFormat::json: return QStringLiteral("ExportFormat.json");
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new enumerator is not handled.
    return QStringLiteral("ExportFormat.image");
}

QList<ExportFormat> allExportFormats()
{
    // The chooser shows the formats in this order when its caller names none.
    return {ExportFormat::image, ExportFormat::excel, ExportFormat::text, ExportFormat::json};
}

ExportFormatLook exportFormatLook(ExportFormat format)
{
    switch (format) {
    case ExportFormat::excel:
        return {QStringLiteral("Excel (XLSX)"), QStringLiteral("Planilha com resumo, gráficos e sessões detalhadas"),
                QColor(0xFF4CAF50), QColor(0xFF4CAF50), QColor(0xFF4CAF50), glyph::Spreadsheet};
    case ExportFormat::text:
        return {QStringLiteral("Texto (TXT)"), QStringLiteral("Texto formatado pronto para copiar e colar"),
                QColor(0xFF29B6F6), QColor(0xFF29B6F6), QColor(0xFF0F5BA8), glyph::TextFile};
    case ExportFormat::json:
        return {QStringLiteral("JSON"), QStringLiteral("Dados estruturados com metadados completos"),
                QColor(0xFFECC855), QColor(0xFFECC855), QColor(0xFFD4A017), glyph::Braces};
    case ExportFormat::image:
        // Leaves the switch to share the return below with values outside the enumeration.
        break;
    }
    return {QStringLiteral("Imagem"), QStringLiteral("Story visual com gráficos e estatísticas"), QColor(0xFF8B45A3),
            QColor(0xFF8B45A3), QColor(0xFFAB68C4), glyph::Image};
}

} // namespace kelvra
