#pragma once
// Everything a question PDF is made from, fixed at creation and copied whole to the worker
// that builds the document.

#include "core/services/pdf/models/pdf_question.h"
#include "core/services/pdf/models/pdf_source_context.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kelvra {

struct QuestionsPdfConfig {
    QString title;        // first-page title, compact header, metadata, document name
    QString studentName;  // under "ALUNO", and the document's author
    QString username;     // shown after "@"
    QDateTime generatedAt;  // local; gives the header's date and weekday
    PdfSourceContext source = PdfSourceContext::olimpiadas;
    QList<PdfQuestion> questions;  // in printing order
};

} // namespace kelvra
