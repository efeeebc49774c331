#pragma once
// The olympiad filter editor's content: the eight groups over a working copy of the
// filter, in one column with dividers (sheet) or two columns split by a line (dialog).
// Every edit replaces the working filter by a new value; the caller's is never touched.
// Subjects, levels and years offer only what the chosen olympiads have; the olympiad
// toggle also prunes the chosen ones that are no longer offered.
//
//   narrow: Olimpíada | Matéria | Nível | Ano | Dificuldade | Tipo de Questão | Fase | Status
//   wide:   Olimpíada, Matéria, Ano, Status  ║  Nível, Dificuldade, Tipo de Questão, Fase

#include "features/screens/questions/models/olympiad_option.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/models/subject_option.h"
#include "features/screens/questions/widgets/shared/bank_panel_content.h"

#include <QList>

namespace kelvra {

class FilterMutedText;
class SelectableChipFlow;
class StatusCheckbox;

class FilterContent : public BankPanelContent {
    Q_OBJECT
public:
    FilterContent(QuestionFilterState filter, QList<OlympiadOption> olympiads, QList<SubjectOption> subjects, bool desktop,
                  QWidget *parent = nullptr);

    [[nodiscard]] const QuestionFilterState &filter() const { return m_filter; }
    [[nodiscard]] bool isDesktop() const { return m_desktop; }
    // The sections in display order within their column (for the layout's checks).
    [[nodiscard]] QList<QList<QString>> columns() const;

protected:
    void clearAll() override;
    void apply() override;

private:
    void build();
    void refresh();
    void edit(QuestionFilterState next);

    QuestionFilterState m_filter;
    QList<OlympiadOption> m_olympiads;
    QList<SubjectOption> m_subjects;
    bool m_desktop;
    QList<QList<QWidget *>> m_columns;
    FilterMutedText *m_loading = nullptr;
    SelectableChipFlow *m_olympiadFlow = nullptr;
    SelectableChipFlow *m_subjectFlow = nullptr;
    SelectableChipFlow *m_levelFlow = nullptr;
    QWidget *m_yearSection = nullptr;
    QWidget *m_yearDivider = nullptr;
    SelectableChipFlow *m_yearFlow = nullptr;
    SelectableChipFlow *m_difficultyFlow = nullptr;
    SelectableChipFlow *m_typeFlow = nullptr;
    SelectableChipFlow *m_stageFlow = nullptr;
    QList<StatusCheckbox *> m_statusRows;
};

} // namespace kelvra
