/*
 * Builds the AI tutor chat's attachment from either question model; both converters take the
 * preview from questionPreviewOf, so either kind of question is shortened by the same rules.
 */
#include "core/widgets/questions/attach/question_attachment.h"

#include "core/models/enem_question_model.h"
#include "core/models/question_model.h"

#include <QRegularExpression>

namespace kelvra {

QString olympiadDisplayName(const QuestionModel &question)
{
    if (question.olympiadShortName)
        return *question.olympiadShortName;
    if (question.olympiadName)
        return *question.olympiadName;
    return QStringLiteral("Olimpíada");
}

QString questionPreviewOf(const std::optional<QString> &text)
{
    if (!text)
        return {};
    static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"));
    static const QRegularExpression formula(QStringLiteral(R"(\$\$?[^$]*\$\$?)"));
    static const QRegularExpression marks(QStringLiteral(R"([#*_`>\\])"));
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    QString s = *text;
    // Images go first, so a $ in an alt text cannot pair with one in the prose; spaces go last, to
    // close the gaps the other steps leave. "Seja $x_1$ > 0" comes out as "Seja … 0".
    s.remove(image);
    s.replace(formula, QStringLiteral(" \u2026 "));
    s.remove(marks);
    s.replace(spaces, QStringLiteral(" "));
    s = s.trimmed();
    if (s.size() <= kPreviewLimit)
        return s;
    // 63 units become at most 61: 60 kept, less any trailing space, plus the ellipsis.
    QString cut = s.left(kPreviewCut);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + QChar(0x2026);
}

AiQuestionAttachment attachmentFromQuestion(const QuestionModel &question)
{
    const QString name = olympiadDisplayName(question);
    // The name is filled in last, so a percent sign in it is not read as a placeholder; without a
    // number the label is the name alone.
    const QString label = question.questionNumber
                              ? QStringLiteral("Q%1 \u2022 %2").arg(*question.questionNumber).arg(name)
                              : name;
    return {QStringLiteral("olympiad"), question.id, label, questionPreviewOf(question.statement)};
}

AiQuestionAttachment attachmentFromEnemQuestion(const EnemQuestionModel &question)
{
    return {QStringLiteral("enem"), QString::number(question.id),
            QStringLiteral("Q%1 \u2022 ENEM %2").arg(question.index).arg(question.year), questionPreviewOf(question.context)};
}

} // namespace kelvra
