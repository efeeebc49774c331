#pragma once
// The ENEM filter editor's content, one column in both forms: "Ano", "Área de
// Conhecimento", "Língua Estrangeira" (only while no area or Linguagens is chosen; a
// language chosen before stays in the filter, counted and returned, while hidden),
// "Dificuldade", "Conteúdo" (the tag selector) and "Status", with dividers between them.
// Every edit replaces the working filter by a new value.

#include "features/screens/questions/models/enem_filter_state.h"
#include "features/screens/questions/widgets/shared/bank_panel_content.h"
#include "platform/async/timer_source.h"

#include <QList>

namespace kelvra {

class FilterMutedText;
class SelectableChipFlow;
class StatusCheckbox;
class TagSelector;

class EnemFilterContent : public BankPanelContent {
    Q_OBJECT
public:
    EnemFilterContent(EnemFilterState filter, QList<qint64> years, TimerSource &timers = TimerSource::system(),
                      QWidget *parent = nullptr);

    [[nodiscard]] const EnemFilterState &filter() const { return m_filter; }
    [[nodiscard]] TagSelector *tagSelector() const { return m_tags; }
    [[nodiscard]] bool showsLanguage() const;
    // Whether the language section shows for these areas.
    [[nodiscard]] static bool languageOffered(const OrderedSet<EnemDiscipline> &disciplines);
    [[nodiscard]] static QColor statusAccent(EnemQuestionStatus status, bool dark);

protected:
    void clearAll() override;
    void apply() override;
    void themeChanged() override;

private:
    void build(TimerSource &timers);
    void refresh();
    void edit(EnemFilterState next);

    EnemFilterState m_filter;
    QList<qint64> m_years;
    FilterMutedText *m_yearsLoading = nullptr;
    SelectableChipFlow *m_yearFlow = nullptr;
    SelectableChipFlow *m_areaFlow = nullptr;
    QWidget *m_languageSection = nullptr;
    QWidget *m_languageDivider = nullptr;
    SelectableChipFlow *m_languageFlow = nullptr;
    SelectableChipFlow *m_difficultyFlow = nullptr;
    TagSelector *m_tags = nullptr;
    QList<StatusCheckbox *> m_statusRows;
};

} // namespace kelvra
