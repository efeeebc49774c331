#include "core/services/pdf/models/pdf_question.h"

#include "features/screens/questions/models/question_model.h"

namespace kelvra {

namespace {
constexpr char kOlympiadLetters[] = "ABCDEFGH";
constexpr qint64 kOlympiadLetterCount = 8;

QString olympiadLetter(qint64 orderIndex)
{
    const qint64 i = ((orderIndex % kOlympiadLetterCount) + kOlympiadLetterCount) % kOlympiadLetterCount;
    return QString(QLatin1Char(kOlympiadLetters[i]));
}

bool hasText(const std::optional<QString> &value)
{
    return value && !value->trimmed().isEmpty();
}
} // namespace

PdfQuestion PdfQuestion::fromQuestionModel(const QuestionModel &question, int number)
{
    PdfQuestion out;
    out.number = number;
    out.statement = question.statement.value_or(QString());
    for (const QuestionAssetModel &asset : question.questionAssets)
        out.imageUrls << asset.assetUrl;
    for (const AlternativeModel &alternative : question.alternatives) {
        if (alternative.hasContent() && alternative.text && !alternative.text->isEmpty())
            out.alternatives.append({olympiadLetter(alternative.orderIndex), *alternative.text});
    }
    const QString name = hasText(question.olympiadShortName) ? *question.olympiadShortName
                         : hasText(question.olympiadName)    ? *question.olympiadName
                                                              : QStringLiteral("Olimpíada");
    out.sourceLabel = name + QStringLiteral(" · ") + QString::number(question.year);
    return out;
}

} // namespace kelvra
