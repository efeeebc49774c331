#pragma once
// Adds topics to one subject, many at once: one topic per line, typed or pasted, with list
// markers and numbering stripped; all names go out in one call with one size and one
// priority (neither in a Lista group). The count under the list follows every keystroke.
// From a 700-wide window it is a plain dialog at most 520 wide, below a bottom sheet. It
// answers true after topics were added (the sheet closes with a success toast), none when
// dismissed; a failure keeps it open with its text.
//
//   ╭──────────────────────────────╮
//   │ Conteúdos de Física          │
//   │ Um por linha. …              │
//   │ ┌──────────────────────────┐ │
//   │ │ 1. Cinemática            │ │
//   │ └──────────────────────────┘ │
//   │ Valem para todos da lista    │
//   │ 2 conteúdos       [+ Adicionar]│
//   ╰──────────────────────────────╯

#include "features/screens/study_cycle/models/study_cycle_enums.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;

namespace kelvra {

class PlanningMainButton;
class PlanningTextField;
class StudyCycleController;
class TopicSizePriorityPicker;

class BulkTopicSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 520;

    static QCoro::Task<std::optional<bool>> show(QWidget *context, StudyCycleController *controller, StudyGroupMode mode,
                                                 QString subjectId, QString subjectName);

    BulkTopicSheet(StudyCycleController *controller, StudyGroupMode mode, QString subjectId, QString subjectName,
                   QWidget *parent = nullptr);

    // The topic names of a text, in order: one per line, each trimmed, its first list
    // marker ("-", "*", "•" or digits followed by "." or ")") and the blanks after it
    // removed, trimmed again; empty lines dropped, duplicates kept.
    [[nodiscard]] static QStringList names(const QString &text);
    // "Nenhum conteúdo ainda", "1 conteúdo", "n conteúdos".
    [[nodiscard]] static QString countText(int count);
    // The success toast for a reply's "added" and "truncated".
    [[nodiscard]] static QString successText(int added, bool truncated);

    [[nodiscard]] PlanningTextField *listField() const { return m_list; }
    [[nodiscard]] TopicSizePriorityPicker *picker() const { return m_picker; }
    [[nodiscard]] PlanningMainButton *addButton() const { return m_add; }
    [[nodiscard]] QString shownCount() const;
    [[nodiscard]] bool saving() const { return m_saving; }

    QCoro::Task<> save();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    void refresh();

    QPointer<StudyCycleController> m_controller;
    StudyGroupMode m_mode;
    QString m_subjectId;
    TopicSize m_size = TopicSize::m;
    TopicPriority m_priority = TopicPriority::normal;
    bool m_saving = false;
    int m_count = 0;

    PlanningTextField *m_list = nullptr;
    TopicSizePriorityPicker *m_picker = nullptr;
    QLabel *m_countLabel = nullptr;
    PlanningMainButton *m_add = nullptr;
};

} // namespace kelvra
