#pragma once
// The ENEM tab's filter rail: one-click chips for status, area, difficulty and year that
// apply at once; the foreign language and the content tags stay in the full sheet. Every
// tap goes to the owner as one whole new filter (the controller's updateFilter).

#include "features/screens/questions/models/enem_filter_state.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class FilterRailSection;
class QuestionsDisplayNotifier;
class RailBody;

class EnemFilterRail : public QWidget {
    Q_OBJECT
public:
    struct Intents {
        std::function<void(const EnemFilterState &)> updateFilter = {};
        std::function<void()> clearFilter = {};
        std::function<void()> openFullFilter = {};
    };

    EnemFilterRail(QuestionsDisplayNotifier *display, Intents intents, QWidget *parent = nullptr);

    // availableYears: newest first.
    void setState(const EnemFilterState &filter, const QList<qint64> &availableYears);

    [[nodiscard]] QList<FilterRailSection *> sections() const;
    [[nodiscard]] RailBody *body() const { return m_body; }

private:
    void hand(const EnemFilterState &next) const;

    Intents m_intents;
    EnemFilterState m_filter;
    FilterRailSection *m_status;
    FilterRailSection *m_area;
    FilterRailSection *m_difficulty;
    FilterRailSection *m_year;
    RailBody *m_body;
};

} // namespace kelvra
