#pragma once
// Where the questions of a question PDF come from; it picks the instructions and the
// source line the document prints.

#include <QString>

namespace kelvra {

enum class PdfSourceContext { simulado, olimpiadas, enem };

// The member's name ("enem").
[[nodiscard]] QString pdfSourceContextName(PdfSourceContext source);
// "PdfSourceContext." followed by the member's name.
[[nodiscard]] QString toString(PdfSourceContext source);

} // namespace kelvra
