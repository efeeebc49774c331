#pragma once
// The body of the new-simulation screen: one column of panels drawn from the state of
// the screen's SimulationConfigController. Every panel the form can show is made once,
// in the column's fixed order, and a redraw only hands each its values and shows or
// hides it, so a text field keeps its text and caret and the scroll stays where it was.
// Which panels show depends on the type, the mode, the solo flag and what has loaded
// (shownPanels says it by the panels' accessible names). Choices go straight to the
// controller; the olympiad/ENEM switch goes to the screen through onSwitchType.

#include "features/screens/simulations/models/simulation_type.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class ConfigCountBadge;
class ConfigDurationPicker;
class ConfigEnemDisciplineSelector;
class ConfigEnemFilters;
class ConfigFiltersSection;
class ConfigLanguageChips;
class ConfigLoadingIndicator;
class ConfigModeSection;
class ConfigModeSwitch;
class ConfigOfficialExamPicker;
class ConfigOlympiadSelector;
class ConfigQuestionCountPicker;
class ConfigRoomSection;
class ConfigRoomStyleSection;
class ConfigRuleSwitch;
class ConfigSectionCard;
class ConfigSummaryCard;
class ConfigTitleField;
class SimulationConfigController;

class SimulationConfigForm : public QWidget {
    Q_OBJECT
public:
    SimulationConfigForm(std::optional<QString> rivalName, QWidget *parent = nullptr);

    std::function<void(SimulationType)> onSwitchType;

    // The controller the panels read and report to; the form never owns it.
    void setController(SimulationConfigController *controller);
    void refresh();

    // The accessible names of the panels on show, top to bottom.
    [[nodiscard]] QStringList shownPanels() const;
    // The card of that title (or the panel of that name), shown or not.
    [[nodiscard]] QWidget *panel(const QString &name) const { return m_panels.value(name); }
    [[nodiscard]] static bool shouldShowCommonFields(const SimulationConfigController &c);
    // The count picker's upper bound: the mode's, lowered to the questions on offer.
    [[nodiscard]] static qint64 countMaximum(const SimulationConfigController &c);

    [[nodiscard]] ConfigModeSwitch *modeSwitch() const { return m_modeSwitch; }
    [[nodiscard]] ConfigModeSection *modeSection() const { return m_modes; }
    [[nodiscard]] ConfigOlympiadSelector *olympiadSelector() const { return m_olympiads; }
    [[nodiscard]] ConfigEnemDisciplineSelector *areaSelector() const { return m_areas; }
    [[nodiscard]] ConfigOfficialExamPicker *examPicker() const { return m_exams; }
    [[nodiscard]] ConfigSummaryCard *summaryCard() const { return m_summary; }
    [[nodiscard]] ConfigFiltersSection *olympiadFilters() const { return m_olympiadFilters; }
    [[nodiscard]] ConfigEnemFilters *enemFilters() const { return m_enemFilters; }
    [[nodiscard]] ConfigLanguageChips *examLanguage() const { return m_examLanguage; }
    [[nodiscard]] ConfigTitleField *titleField() const { return m_title; }
    [[nodiscard]] ConfigQuestionCountPicker *countPicker() const { return m_count; }
    [[nodiscard]] QList<ConfigRuleSwitch *> shownRules() const;

private:
    void build();
    void add(const QString &name, QWidget *panel);
    ConfigSectionCard *card(const QString &title, char32_t icon, QWidget *content, std::optional<QColor> accent = std::nullopt);
    void show(const QString &name, bool on);
    template<typename Fn>
    auto withController(Fn fn);

    std::optional<QString> m_rivalName;
    QPointer<SimulationConfigController> m_ctrl;
    QHash<QString, QWidget *> m_panels;
    QStringList m_order;

    ConfigModeSwitch *m_modeSwitch = nullptr;
    ConfigSectionCard *m_modeCard = nullptr;
    ConfigModeSection *m_modes = nullptr;
    ConfigOlympiadSelector *m_olympiads = nullptr;
    QWidget *m_areasHost = nullptr;
    ConfigLoadingIndicator *m_areasLoading = nullptr;
    ConfigEnemDisciplineSelector *m_areas = nullptr;
    ConfigTitleField *m_title = nullptr;
    ConfigOfficialExamPicker *m_exams = nullptr;
    ConfigLanguageChips *m_examLanguage = nullptr;
    ConfigFiltersSection *m_olympiadFilters = nullptr;
    ConfigEnemFilters *m_enemFilters = nullptr;
    ConfigQuestionCountPicker *m_count = nullptr;
    ConfigCountBadge *m_badge = nullptr;
    ConfigDurationPicker *m_duration = nullptr;
    ConfigRuleSwitch *m_soloOrder = nullptr;
    ConfigRoomSection *m_room = nullptr;
    ConfigRuleSwitch *m_ruleProgress = nullptr;
    ConfigRuleSwitch *m_ruleShuffle = nullptr;
    ConfigRuleSwitch *m_ruleOrder = nullptr;
    ConfigSectionCard *m_styleCard = nullptr;
    ConfigRoomStyleSection *m_style = nullptr;
    ConfigSummaryCard *m_summary = nullptr;
};

} // namespace kelvra
