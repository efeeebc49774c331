/*
 * Turns a question filter into the list of chips for the active-filter row. chipsFor does the
 * conversion without touching a widget, and setFilter hands its result to the base row, which also
 * holds the clear and remove callbacks. Each chip carries a group key and the typed value, so the
 * remover can find the value without parsing the label.
 */
#include "features/screens/questions/widgets/filter/active_filters_bar.h"

#include "features/screens/questions/models/question_filter_enums.h"

namespace kelvra {

namespace {
// Ext supplies the label for T. The value is stored as T itself, so whoever reads the QVariant
// must ask for the same enum type.
template <class Ext, class T>
void addEnumChips(QList<ActiveFilterChipData> &out, const QString &group, const OrderedSet<T> &values)
{
    for (const T &v : values)
        out.append({Ext::label(v), group, QVariant::fromValue(v)});
}
} // namespace

ActiveFiltersBar::ActiveFiltersBar(std::function<void()> clearAll, RemoveFilterValue onRemove, QWidget *parent)
    : ActiveFiltersRow(std::move(clearAll), std::move(onRemove), parent)
{
    setChips({}, false);
}

// Chips come out grouped in the fixed order of the blocks below, and within a group in the order
// the filter's own set yields.
QList<ActiveFilterChipData> ActiveFiltersBar::chipsFor(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads,
                                                       const QList<SubjectOption> &subjects)
{
    QList<ActiveFilterChipData> out;
    for (const QString &id : filter.selectedOlympiadIds) {
        // Falls back to the raw id if no option matches, so a chosen value still gets a chip that
        // can be removed, even with an empty option list.
        QString label = id;
        for (const OlympiadOption &o : olympiads)
            if (o.id == id) {
                label = o.shortName;
                break;
            }
        out.append({label, QStringLiteral("olympiad"), id});
    }
    for (const QString &id : filter.selectedSubjectIds) {
        QString label = id;
        for (const SubjectOption &s : subjects)
            if (s.id == id) {
                label = s.name;
                break;
            }
        out.append({label, QStringLiteral("subject"), id});
    }
    addEnumChips<OlympiadLevelExt>(out, QStringLiteral("level"), filter.selectedLevels);
    addEnumChips<OlympiadDifficultyExt>(out, QStringLiteral("difficulty"), filter.selectedDifficulties);
    // Stored as qint64, although the label is text.
    for (const qint64 year : filter.selectedYears)
        out.append({QString::number(year), QStringLiteral("year"), QVariant::fromValue(year)});
    addEnumChips<QuestionTypeExt>(out, QStringLiteral("question_type"), filter.selectedQuestionTypes);
    addEnumChips<OlympiadStageExt>(out, QStringLiteral("stage"), filter.selectedStages);
    addEnumChips<QuestionStatusExt>(out, QStringLiteral("status"), filter.selectedStatuses);
    return out;
}

void ActiveFiltersBar::setFilter(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads,
                                 const QList<SubjectOption> &subjects)
{
    // The flag comes from the filter itself, not from the number of chips.
    setChips(chipsFor(filter, olympiads, subjects), !filter.isEmpty());
}

} // namespace kelvra

#include "moc_active_filters_bar.cpp"
