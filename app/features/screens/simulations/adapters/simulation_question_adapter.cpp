/*
 * Rebuilds a simulation question as the bank's QuestionModel, field by field. The type is reduced
 * to one of two spellings, alternatives keep their order index, and assets and files are merged
 * into one questionAssets list. ENEM questions also get the exam's short name and markdown
 * content.
 */
#include "features/screens/simulations/adapters/simulation_question_adapter.h"

#include "features/screens/simulations/models/enem_areas.h"
#include "platform/async/clock.h"

namespace kelvra {

namespace {

// The bank knows two types; the backend spells them in Portuguese or English, and
// anything it does not know is answered as an objective question.
QString normalizeType(const QString &raw)
{
    // Case and outer spaces do not count: " Dissertativa " becomes "discursive".
    const QString key = raw.toLower().trimmed();
    if (key == QLatin1String("dissertativa") || key == QLatin1String("discursive"))
        return QStringLiteral("discursive");
    return QStringLiteral("objective");
}

} // namespace

QuestionModel SimulationQuestionAdapter::toQuestionModel(const SimulationQuestion &q)
{
    QuestionModel m;
    m.id = q.id;
    m.olympiadId = q.olympiadId;
    m.year = q.year;
    m.level = QString::number(q.level);
    m.questionType = normalizeType(q.questionType);
    m.statement = q.statement;
    m.difficulty = int(q.difficulty);
    // An order below 1 leaves questionNumber at the model's default.
    if (q.order >= 1)
        m.questionNumber = q.order;
    m.createdAt = Clock::now().toLocalTime();
    for (const SimulationAlternative &a : q.alternatives) {
        AlternativeModel alt;
        alt.id = a.id;
        alt.text = a.text;
        alt.imageUrl = a.imageUrl;
        alt.orderIndex = a.orderIndex;
        m.alternatives << alt;
    }
    for (const SimulationAsset &a : q.assets)
        m.questionAssets << QuestionAssetModel{q.id + QLatin1Char('_') + QString::number(a.orderIndex), q.id, a.url,
                                               a.orderIndex};
    // Files have no order index, so they are numbered on from the asset count: with two assets the
    // first file gets order 2. The "_file_" part keeps its id, such as q7_file_0, apart from an
    // asset's q7_0.
    for (qsizetype i = 0; i < q.files.size(); ++i)
        m.questionAssets << QuestionAssetModel{q.id + QStringLiteral("_file_") + QString::number(i), q.id,
                                               q.files.at(i), qint64(q.assets.size() + i)};
    if (q.isEnem()) {
        if (q.discipline)
            m.olympiadName = enem_areas::label(*q.discipline);
        m.olympiadShortName = QStringLiteral("ENEM");
    }
    m.isReview = false;
    m.markdownContent = q.isEnem();
    m.myAttemptCount = 0;
    return m;
}

} // namespace kelvra
