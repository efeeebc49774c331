#pragma once
// The olympiad tab's filter rail: one-click chips for status, olympiad, level, difficulty
// and year that apply at once. It shows the filter, options and years it is given and
// hands every tap to its owner as one whole new filter (the controller's updateFilter);
// the owner answers with setState.

#include "features/screens/questions/models/olympiad_option.h"
#include "features/screens/questions/models/question_filter_state.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class FilterRailSection;
class QuestionsDisplayNotifier;
class RailBody;

class OlympiadFilterRail : public QWidget {
    Q_OBJECT
public:
    struct Intents {
        std::function<void(const QuestionFilterState &)> updateFilter = {};
        std::function<void()> clearFilter = {};
        std::function<void()> openFullFilter = {};
    };

    OlympiadFilterRail(QuestionsDisplayNotifier *display, Intents intents, QWidget *parent = nullptr);

    // availableYears: newest first, those of the selected olympiads when any are.
    void setState(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads, const QList<qint64> &availableYears);

    [[nodiscard]] QList<FilterRailSection *> sections() const;
    [[nodiscard]] RailBody *body() const { return m_body; }

private:
    void hand(const QuestionFilterState &next) const;

    Intents m_intents;
    QuestionFilterState m_filter;
    QList<OlympiadOption> m_olympiads;
    FilterRailSection *m_status;
    FilterRailSection *m_olympiad;
    FilterRailSection *m_level;
    FilterRailSection *m_difficulty;
    FilterRailSection *m_year;
    RailBody *m_body;
};

} // namespace kelvra
