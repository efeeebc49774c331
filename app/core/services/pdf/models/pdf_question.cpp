/*
 * Turns the three question models into one PdfQuestion shape. Each factory takes the printed
 * number from its caller, gathers statement, figure addresses and lettered alternatives, and
 * leaves correctLetter and chosenLetter unset. The olympiad and simulation paths share
 * printedAlternative, whose empty result means the alternative is dropped.
 */
#include "core/services/pdf/models/pdf_question.h"

#include "core/models/enem_question_model.h"
#include "core/models/question_model.h"
#include "core/models/simulation_question.h"

namespace kelvra {

namespace {
constexpr char kOlympiadLetters[] = "ABCDEFGH";
constexpr qint64 kOlympiadLetterCount = 8;

QString olympiadLetter(qint64 orderIndex)
{
    // The second remainder keeps negative indexes inside the array: -1 gives -1, then 7, so "H";
    // index 8 wraps round to "A".
    const qint64 i = ((orderIndex % kOlympiadLetterCount) + kOlympiadLetterCount) % kOlympiadLetterCount;
    return QString(QLatin1Char(kOlympiadLetters[i]));
}

bool hasPdfText(const std::optional<QString> &value)
{
    // Blank counts as absent, so a field holding only spaces never becomes a label, a figure link
    // or an ENEM paragraph.
    return value && !value->trimmed().isEmpty();
}

// An alternative as printed: its text, then its figure as an image link; empty when it has
// neither.
QString printedAlternative(const std::optional<QString> &text, const std::optional<QString> &image)
{
    QString out = text.value_or(QString());
    if (hasPdfText(image)) {
        const QString link = QStringLiteral("![](") + image->trimmed() + QLatin1Char(')');
        // The blank line puts the figure in a paragraph of its own; with blank text the link
        // stands alone, without leading line breaks.
        out = out.trimmed().isEmpty() ? link : out + QStringLiteral("\n\n") + link;
    }
    return out;
}

QString enemAreaLabel(const QString &discipline)
{
    if (discipline == QLatin1String("ciencias-humanas"))
        return QStringLiteral("C. Humanas");
    if (discipline == QLatin1String("ciencias-natureza"))
        return QStringLiteral("C. Natureza");
    if (discipline == QLatin1String("linguagens"))
        return QStringLiteral("Linguagens");
    if (discipline == QLatin1String("matematica"))
        return QStringLiteral("Matemática");
    // An area not listed here is printed under its raw name, so the label never loses its last
    // part.
    return discipline;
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
        // The letter comes from the order index, not from the position in the output: if index 1
        // is dropped, the others still print as A and C.
        if (const QString printed = printedAlternative(alternative.text, alternative.imageUrl); !printed.isEmpty())
            out.alternatives.append({olympiadLetter(alternative.orderIndex), printed});
    }
    const QString name = hasPdfText(question.olympiadShortName) ? *question.olympiadShortName
                         : hasPdfText(question.olympiadName)    ? *question.olympiadName
                                                              : QStringLiteral("Olimpíada");
    out.sourceLabel = name + QStringLiteral(" · ") + QString::number(question.year);
    return out;
}

PdfQuestion PdfQuestion::fromEnemQuestion(const EnemQuestionModel &question, int number)
{
    PdfQuestion out;
    out.number = number;
    QStringList parts;
    // Only the parts that have text are joined, so a missing context leaves no blank lines before
    // the introduction; with neither, the statement is empty.
    for (const std::optional<QString> &part : {question.context, question.alternativesIntroduction}) {
        if (hasPdfText(part))
            parts << part->trimmed();
    }
    out.statement = parts.join(QStringLiteral("\n\n"));
    out.imageUrls = question.files;
    for (const EnemAlternativeModel &alternative : question.alternatives) {
        if (!alternative.text.isEmpty())
            out.alternatives.append({alternative.letter, alternative.text});
    }
    out.sourceLabel = QStringLiteral("ENEM · ") + QString::number(question.year) + QStringLiteral(" · ") +
                      enemAreaLabel(question.discipline);
    return out;
}

PdfQuestion PdfQuestion::fromSimulationQuestion(const SimulationQuestion &question, int number)
{
    PdfQuestion out;
    out.number = number;
    out.statement = question.statement;
    for (const SimulationAsset &asset : question.assets)
        out.imageUrls << asset.url;
    // Nothing removes duplicates between the two lists: an address present in both is listed
    // twice.
    out.imageUrls << question.files;
    for (const SimulationAlternative &alternative : question.alternatives) {
        if (const QString printed = printedAlternative(alternative.text, alternative.imageUrl); !printed.isEmpty())
            out.alternatives.append({alternative.letter(), printed});
    }
    out.sourceLabel = (question.isEnem() ? QStringLiteral("ENEM · ") : QStringLiteral("Questão · ")) +
                      QString::number(question.year);
    return out;
}

} // namespace kelvra
