/*
 * Answers questions about a filter selection, derives its cache key and makes changed copies.
 * Difficulty bands are first expanded to their stored numbers, and the key is built from those
 * numbers, not from the bands.
 */
#include "features/screens/questions/models/enem_filter_state.h"

#include <QStringList>
#include <algorithm>

namespace kelvra {

namespace {
template<typename T, typename Text>
QString enemKeyPart(const OrderedSet<T> &set, Text text)
{
    QStringList texts;
    for (const T &v : set)
        texts << text(v);
    // Sorts the texts, not the values: the key needs a stable order, not a numeric one.
    texts.sort(Qt::CaseSensitive);
    return texts.join(QLatin1Char(','));
}
} // namespace

const EnemFilterState &EnemFilterState::empty()
{
    static const EnemFilterState none;
    return none;
}

int EnemFilterState::activeCount() const
{
    // Each group adds one however many choices it holds: three years and one tag give 2.
    return int(!selectedYears.isEmpty()) + int(!selectedDisciplines.isEmpty()) + int(language.has_value())
        + int(!selectedStatuses.isEmpty()) + int(!selectedDifficulties.isEmpty()) + int(!selectedTags.isEmpty());
}

QList<int> EnemFilterState::difficultyDbValues() const
{
    QList<int> out;
    for (OlympiadDifficulty band : selectedDifficulties) {
        for (int v : OlympiadDifficultyExt::dbValues(band)) {
            // Guards against bands that share a value, which would otherwise appear twice.
            if (!out.contains(v))
                out << v;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

QString EnemFilterState::cacheKey() const
{
    QStringList difficulties;
    for (int v : difficultyDbValues())
        difficulties << QString::number(v);
    // Empty groups keep their place, so a choice cannot pass for one in another group. Years 2023
    // and 2021 with ingles give "2021,2023||ingles|||".
    return QStringList{enemKeyPart(selectedYears, [](qint64 y) { return QString::number(y); }),
                       enemKeyPart(selectedDisciplines, EnemDisciplineExt::wireValue),
                       language ? EnemLanguageExt::wireValue(*language) : QString(),
                       enemKeyPart(selectedStatuses, EnemQuestionStatusExt::wireValue),
                       difficulties.join(QLatin1Char(',')),
                       enemKeyPart(selectedTags, [](const QString &t) { return t; })}
        .join(QLatin1Char('|'));
}

// An unset field keeps the current choice, while a given empty set clears its group.
EnemFilterState EnemFilterState::copyWith(const Changes &c) const
{
    EnemFilterState f = *this;
    if (c.selectedYears)
        f.selectedYears = *c.selectedYears;
    if (c.selectedDisciplines)
        f.selectedDisciplines = *c.selectedDisciplines;
    if (c.language)
        f.language = c.language;
    // An unset language already means "keep", so removing it takes this separate flag.
    if (c.clearLanguage)
        f.language.reset();
    if (c.selectedStatuses)
        f.selectedStatuses = *c.selectedStatuses;
    if (c.selectedDifficulties)
        f.selectedDifficulties = *c.selectedDifficulties;
    if (c.selectedTags)
        f.selectedTags = *c.selectedTags;
    return f;
}

} // namespace kelvra
