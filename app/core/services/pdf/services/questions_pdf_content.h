#pragma once
// Turns the texts of the questions to print into printable blocks, on the interface
// thread (the formula images are drawn there): runs of text and formulas between two
// figures become one formula image, or one cleaned text when they hold no formula or
// the image cannot be drawn; a figure downloaded becomes a centred image block and one
// that failed leaves no trace.

#include "core/services/pdf/models/questions_pdf_config.h"
#include "core/services/pdf/models/resolved_pdf_question.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QStringList>

namespace kelvra {

using PdfFigureMap = QHash<QString, QByteArray>;

class QuestionsPdfContent {
public:
    // Every figure address the questions name, in order, each once (blank ones left out):
    // the figures, the statement's images and the images inside alternatives.
    [[nodiscard]] static QStringList imageUrls(const QList<PdfQuestion> &questions);

    [[nodiscard]] static QCoro::Task<QList<ResolvedContentBlock>> prepareContentBlocks(
        QString text, PdfFigureMap figures, qreal fontSize, qreal captureWidth, qreal bodyWidth);
    [[nodiscard]] static QCoro::Task<ResolvedPdfQuestion> prepareQuestion(PdfQuestion question, PdfFigureMap figures);
    // One question after another, in list order.
    [[nodiscard]] static QCoro::Task<QList<ResolvedPdfQuestion>> prepareQuestions(QList<PdfQuestion> questions,
                                                                                PdfFigureMap figures);
};

} // namespace kelvra
