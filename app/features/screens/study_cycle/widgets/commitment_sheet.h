#pragma once
// A subject's fixed weekly commitments: a block guaranteed on one weekday that comes first
// in that day's queue. The sheet lists the subject's commitments as the controller holds
// them (each removable at once) and composes a new one from four choices (day, length,
// frequency, what to do); one per day, so choosing a day that has one turns the button
// into «Atualizar <day>». It follows the controller: after each save or removal the list
// and the button follow its reload, and the sheet stays open for the next one. Only the
// student closes it (drag, barrier, Escape).
//
// From a 700-wide window it is a plain dialog at most 500 wide, 24 from the window's
// edges, below a bottom sheet; both a rounded panel with a grab bar.
//
//   ╭──────────────────────────────────╮
//   │ Compromisso fixo · Física        │
//   │ 📌 Segunda · 60 min · Questões ✕ │
//   │ Dia       [Dom][Seg]…            │
//   │ Duração   [30min][45min][1h]…    │
//   │ Frequência …   O que fazer …     │
//   │ [ + Adicionar compromisso ]      │
//   ╰──────────────────────────────────╯

#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_commitment.h"
#include "features/screens/study_cycle/models/study_cycle_subject.h"

#include <QColor>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

class QLabel;
class QVBoxLayout;

namespace kelvra {

class PlanningChip;
class PlanningMainButton;
class StudyCycleController;

class CommitmentSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 500;

    static QCoro::Task<> show(QWidget *context, QColor groupColor, StudyCycleController *controller, StudyCycleSubject subject);

    CommitmentSheet(StudyCycleController *controller, StudyCycleSubject subject, QColor groupColor, bool asDialog,
                    QWidget *parent = nullptr);

    // «Segunda · 60 min · Questões», with « · » and the frequency in lower case when it is
    // not weekly.
    [[nodiscard]] static QString rowText(const StudyCommitment &commitment);
    // «Física toda segunda, 60 min.» or «Física na quarta, 90 min, a cada 2 semanas.».
    [[nodiscard]] static QString successText(const QString &subjectName, int weekday, int minutes, CommitmentFrequency frequency);
    // The day chips' choice when the sheet opens: today's local weekday (0 = Sunday).
    [[nodiscard]] static int todayWeekday();

    [[nodiscard]] int weekday() const { return m_weekday; }
    [[nodiscard]] int minutes() const { return m_minutes; }
    [[nodiscard]] BlockIntent intent() const { return m_intent; }
    [[nodiscard]] CommitmentFrequency frequency() const { return m_frequency; }
    [[nodiscard]] bool busy() const { return m_busy; }

    [[nodiscard]] QStringList rowTexts() const;
    [[nodiscard]] QWidget *removeButton(int row) const;
    // The chip of a section («Dia», «Duração», «Frequência», «O que fazer») for a value.
    [[nodiscard]] PlanningChip *dayChip(int weekday) const;
    [[nodiscard]] PlanningChip *durationChip(int minutes) const;
    [[nodiscard]] PlanningChip *frequencyChip(CommitmentFrequency frequency) const;
    [[nodiscard]] PlanningChip *intentChip(BlockIntent intent) const;
    [[nodiscard]] QList<PlanningChip *> sectionChips(const QString &section) const;
    [[nodiscard]] PlanningMainButton *mainButton() const { return m_main; }

    QCoro::Task<> add();
    QCoro::Task<> remove(QString commitmentId);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    [[nodiscard]] QList<StudyCommitment> existing() const;
    QWidget *section(const QString &title, const QList<std::pair<QString, int>> &choices, std::function<void(int)> pick);
    void rebuildList();
    void refresh();

    QPointer<StudyCycleController> m_controller;
    StudyCycleSubject m_subject;
    QColor m_color;
    int m_weekday = 0;
    int m_minutes = 60;
    BlockIntent m_intent = BlockIntent::questoes;
    CommitmentFrequency m_frequency = CommitmentFrequency::weekly;
    bool m_busy = false;

    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    struct Row {
        QWidget *box = nullptr;
        QLabel *text = nullptr;
        QWidget *remove = nullptr;
    };
    QList<Row> m_rows;
    QHash<QString, QList<PlanningChip *>> m_sections;
    PlanningMainButton *m_main = nullptr;
};

} // namespace kelvra
