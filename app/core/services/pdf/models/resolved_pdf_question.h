#pragma once
// A question with its statement and alternatives resolved into printable blocks and its
// figures downloaded (those that failed are left out; a URL listed twice gives the
// figure twice). Plain data, copied to the worker that builds the document.

#include "core/services/pdf/models/pdf_question.h"
#include "core/services/pdf/models/resolved_content_block.h"

#include <QByteArray>
#include <QList>

namespace kelvra {

struct ResolvedPdfAlternative {
    QString letter;
    QList<ResolvedContentBlock> blocks;

    friend bool operator==(const ResolvedPdfAlternative &, const ResolvedPdfAlternative &) = default;
};

struct ResolvedPdfQuestion {
    PdfQuestion question;
    QList<ResolvedContentBlock> blocks;  // the statement, in reading order
    QList<ResolvedPdfAlternative> alternatives;
    QList<QByteArray> figures;
};

} // namespace kelvra
