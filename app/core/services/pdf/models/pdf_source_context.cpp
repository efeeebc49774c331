/*
 * Spells a PdfSourceContext as text, toString adding its prefix to pdfSourceContextName's result.
 * A value outside the enumeration gives an empty name, so toString returns the prefix alone.
 */
#include "core/services/pdf/models/pdf_source_context.h"

namespace kelvra {

QString pdfSourceContextName(PdfSourceContext source)
{
    switch (source) {
    case PdfSourceContext::simulado:
        return QStringLiteral("simulado");
    case PdfSourceContext::olimpiadas:
        return QStringLiteral("olimpiadas");
    case PdfSourceContext::enem:
        return QStringLiteral("enem");
    }
    return {};
}

QString toString(PdfSourceContext source)
{
    return QStringLiteral("PdfSourceContext.") + pdfSourceContextName(source);
}

} // namespace kelvra
