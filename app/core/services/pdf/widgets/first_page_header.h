#pragma once
// The full header of a question PDF's first page: the brand bar (gold logo, weekday and
// date), the title in capitals, the student panel ("ALUNO", "QUESTÕES", "FONTE") and the
// instructions for the document's source.

#include "core/services/pdf/models/pdf_brand.h"
#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/pdf_web_address.h"
#include "core/services/pdf/models/questions_pdf_config.h"
#include "platform/documents/pdf_unit.h"

#include <QStringList>

namespace kelvra::questions_pdf {

class FirstPageHeader {
public:
    [[nodiscard]] static documents::PdfUnitPtr build(const QuestionsPdfConfig &config, const PdfBrand &brand,
                                                     const PdfFonts &fonts, const QString &dateText,
                                                     const QString &weekdayText, const PdfWebAddress &web);
    // Three common lines, then one naming where the questions come from.
    [[nodiscard]] static QStringList buildInstructions(const QuestionsPdfConfig &config, const PdfWebAddress &web);
    // "Simulado" for a simulation, else "Banco de Questões".
    [[nodiscard]] static QString sourceText(PdfSourceContext source);
};

} // namespace kelvra::questions_pdf
