#pragma once
// Test-table types of the PDF tests, declared once for every file that shares a batch.

#include "core/services/pdf/models/pdf_question.h"
#include "core/services/pdf/models/pdf_source_context.h"

#include <QMetaType>

Q_DECLARE_METATYPE(kelvra::PdfQuestion)
Q_DECLARE_METATYPE(kelvra::PdfSourceContext)
