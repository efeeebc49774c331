#pragma once
// How a run of PDF text looks: face (through the document theme), size in points, colour,
// letter spacing and underline. A run with an href is drawn with an anchor format, which
// the PDF writer turns into a link annotation over the run.

#include "platform/documents/pdf_font.h"

#include <QColor>
#include <QString>
#include <optional>

namespace kelvra::documents {

struct PdfTextStyle {
    std::optional<PdfFont> font;  // a face of its own; else the theme's by bold and italic
    bool bold = false;
    bool italic = false;
    qreal size = 12;
    QColor color = Qt::black;
    qreal letterSpacing = 0;
    bool underline = false;
};

struct PdfTextRun {
    QString text;
    PdfTextStyle style;
    QString href;
};

} // namespace kelvra::documents
