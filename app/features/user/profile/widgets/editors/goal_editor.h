#pragma once
// The goal editor: an olympiad goal (a target result in an olympiad, this study-day year
// or the next 3) or a number goal (focus hours, XP or questions in this year or the next,
// a streak, a level), from the preset values only. Switching the metric resets the value
// to its second preset; the year is always sent, also for streak and level goals, which
// show no year chips. Writes, toasts and closing as the medal editor's.

#include "features/user/profile/models/profile_goal.h"
#include "platform/json/json.h"

#include "features/user/profile/widgets/editors/showcase_editor_kit.h"
#include "features/user/profile/widgets/editors/showcase_editor_shell.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kelvra {

class EditorYearChips;
class OlympiadPickList;

QCoro::Task<std::optional<bool>> showGoalEditor(QWidget *context, std::optional<ProfileGoal> existing = std::nullopt);

class GoalEditor : public ShowcaseEditor {
    Q_OBJECT
public:
    explicit GoalEditor(std::optional<ProfileGoal> existing, QWidget *parent = nullptr);

    [[nodiscard]] static QWidget *build(bool desktop, std::optional<ProfileGoal> existing);
    // The four preset values of a metric; the second is the default after a switch.
    [[nodiscard]] static QList<qint64> presets(GoalMetric metric);
    // Whether the metric counts within a year (focus hours, XP, questions).
    [[nodiscard]] static bool yearly(GoalMetric metric);
    // This study-day year and the next 3.
    [[nodiscard]] static QList<int> olympiadYears();
    // This study-day year and the next.
    [[nodiscard]] static QList<int> metricYears();

    // The goal object the save sends.
    [[nodiscard]] Json goalMap() const;
    [[nodiscard]] bool canSave() const;
    [[nodiscard]] bool olympiadKind() const { return m_olympiadKind; }
    [[nodiscard]] GoalMetric metric() const { return m_metric; }
    [[nodiscard]] qint64 value() const { return m_value; }
    [[nodiscard]] int year() const { return m_year; }
    [[nodiscard]] OlympiadPickList *pickList() const { return m_pick; }
    // The metric's year chips while shown (null for streak and level, and on the olympiad side).
    [[nodiscard]] EditorYearChips *metricYearChips() const;

private:
    void buildOlympiadSide(QVBoxLayout *column);
    void buildMetricSide(QVBoxLayout *column);
    void rebuildPresets();
    void refresh() override;
    QCoro::Task<> save() override;
    [[nodiscard]] std::optional<QString> existingId() const override;

    std::optional<ProfileGoal> m_existing;
    bool m_olympiadKind = true;
    std::optional<OlympiadRef> m_olympiad;
    GoalTarget m_target = GoalTarget::bronze;
    GoalMetric m_metric = GoalMetric::focusHours;
    qint64 m_value = 100;
    int m_year;
    QList<EditorChoiceChip *> m_kindChips;
    QList<EditorChoiceChip *> m_targetChips;
    QList<EditorChoiceChip *> m_metricChips;
    QList<EditorChoiceChip *> m_presetChips;
    QWidget *m_olympiadSide = nullptr;
    QWidget *m_metricSide = nullptr;
    QWidget *m_presetBox = nullptr;
    QWidget *m_metricYearBlock = nullptr;
    EditorYearChips *m_olympiadYearChips = nullptr;
    EditorYearChips *m_metricYearChips = nullptr;
    OlympiadPickList *m_pick = nullptr;
};

} // namespace kelvra
