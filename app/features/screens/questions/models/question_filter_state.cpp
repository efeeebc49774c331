/*
 * Counts, serialises and copies the olympiad filter. The cache key is built by running each of the
 * eight sets through one helper, which takes the key text function of that set's type. Copying
 * applies a partial change to a new value and leaves the source filter untouched.
 */
#include "features/screens/questions/models/question_filter_state.h"

#include <QStringList>

namespace kelvra {

namespace {
template<typename T, typename KeyText>
QString part(const OrderedSet<T> &set, KeyText keyText)
{
    QStringList texts;
    for (const T &v : set)
        texts << keyText(v);
    // Sets compare by insertion order of the user's choices; sorting the texts removes it, so
    // nivel3 then nivel1 gives "1,3", as the reverse does.
    texts.sort(Qt::CaseSensitive);
    return texts.join(QLatin1Char(','));
}
} // namespace

const QuestionFilterState &QuestionFilterState::empty()
{
    static const QuestionFilterState none;
    return none;
}

bool QuestionFilterState::isEmpty() const
{
    return activeCount() == 0;
}

int QuestionFilterState::activeCount() const
{
    // Counts sets, not members: two levels and one year make 2.
    return int(!selectedOlympiadIds.isEmpty()) + int(!selectedSubjectIds.isEmpty()) + int(!selectedLevels.isEmpty())
        + int(!selectedDifficulties.isEmpty()) + int(!selectedYears.isEmpty()) + int(!selectedQuestionTypes.isEmpty())
        + int(!selectedStages.isEmpty()) + int(!selectedStatuses.isEmpty());
}

QString QuestionFilterState::cacheKey() const
{
    const auto id = [](const QString &s) { return s; };
    // Position tells the parts apart, so an empty set still leaves its empty part. Levels 1 and 3
    // with year 2020 give "||1,3||2020|||"; the empty filter gives seven bars.
    return QStringList{part(selectedOlympiadIds, id),
                       part(selectedSubjectIds, id),
                       part(selectedLevels, OlympiadLevelExt::keyText),
                       part(selectedDifficulties, OlympiadDifficultyExt::keyText),
                       part(selectedYears, [](qint64 y) { return QString::number(y); }),
                       part(selectedQuestionTypes, QuestionTypeExt::keyText),
                       part(selectedStages, OlympiadStageExt::keyText),
                       part(selectedStatuses, QuestionStatusExt::keyText)}
        .join(QLatin1Char('|'));
}

QuestionFilterState QuestionFilterState::copyWith(const Changes &c) const
{
    // A nullopt field keeps the copied set, while a present but empty one clears it.
    QuestionFilterState f = *this;
    if (c.selectedOlympiadIds)
        f.selectedOlympiadIds = *c.selectedOlympiadIds;
    if (c.selectedSubjectIds)
        f.selectedSubjectIds = *c.selectedSubjectIds;
    if (c.selectedLevels)
        f.selectedLevels = *c.selectedLevels;
    if (c.selectedDifficulties)
        f.selectedDifficulties = *c.selectedDifficulties;
    if (c.selectedYears)
        f.selectedYears = *c.selectedYears;
    if (c.selectedQuestionTypes)
        f.selectedQuestionTypes = *c.selectedQuestionTypes;
    if (c.selectedStages)
        f.selectedStages = *c.selectedStages;
    if (c.selectedStatuses)
        f.selectedStatuses = *c.selectedStatuses;
    return f;
}

} // namespace kelvra
