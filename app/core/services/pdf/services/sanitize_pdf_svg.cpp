#include "core/services/pdf/services/sanitize_pdf_svg.h"

#include <QRegularExpression>
#include <QString>

namespace kelvra {

QByteArray sanitizePdfSvg(const QByteArray &svg)
{
    const qsizetype start = svg.indexOf("<svg");
    if (start < 0)
        return svg;
    const qsizetype end = svg.indexOf('>', start);
    if (end < 0)
        return svg;
    // A name preceded by whitespace, so stroke-width and the like do not match.
    static const QRegularExpression sizeAttribute(QStringLiteral(R"(\s+(?:width|height)\s*=\s*"[^"]*")"));
    QString tag = QString::fromUtf8(svg.mid(start, end - start + 1));
    tag.remove(sizeAttribute);
    return svg.left(start) + tag.toUtf8() + svg.mid(end + 1);
}

} // namespace kelvra
