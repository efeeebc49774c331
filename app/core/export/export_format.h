#pragma once
// The forms an export can take, and how each one is presented in the chooser.

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

namespace kelvra {

enum class ExportFormat { image, excel, text, json };

// "ExportFormat." and the member name.
[[nodiscard]] QString exportFormatName(ExportFormat format);
[[nodiscard]] QList<ExportFormat> allExportFormats();

struct ExportFormatLook {
    QString label;
    QString description;
    QColor accent;
    QColor gradientStart; // of the icon tile
    QColor gradientEnd;
    char32_t glyph = 0;
};

// A value outside the enumeration gets the image format's colours.
[[nodiscard]] ExportFormatLook exportFormatLook(ExportFormat format);

} // namespace kelvra

// Carried by signals and test rows.
Q_DECLARE_METATYPE(kelvra::ExportFormat)
