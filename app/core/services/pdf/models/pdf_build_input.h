#pragma once
// Everything the background build of a question PDF needs, all plain data: it is copied
// whole to the one-shot worker, which shares nothing with the interface thread.

#include "core/services/pdf/models/pdf_font_bytes.h"
#include "core/services/pdf/models/pdf_web_address.h"
#include "core/services/pdf/models/questions_pdf_config.h"
#include "core/services/pdf/models/resolved_pdf_question.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvra {

struct PdfBuildInput {
    PdfFontBytes fontBytes;
    QByteArray iconSvg;      // sanitised
    QByteArray wordmarkSvg;  // sanitised
    QuestionsPdfConfig config;
    QList<ResolvedPdfQuestion> questions;
    QString dateText;     // "16 de dezembro de 2026"
    QString weekdayText;  // "Quarta-feira"
    PdfWebAddress web;
};

} // namespace kelvra
