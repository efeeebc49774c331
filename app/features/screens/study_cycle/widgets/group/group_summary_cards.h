#pragma once
// The cards of the group detail's summary below the hero:
//   StagePromptBanner  whether the student passed to the exam's second phase ("Passei",
//                      "Não passei dessa vez"), saved through the cycle controller;
//   CoverageCard       how much of the syllabus the plan and the real pace cover up to the
//                      exam, with the phase line and the way to the topics left out;
//   GroupExamCard      "RUMO À PROVA": the exam-date row and the full mock-exam row.
// The text rules are static so that tests read them as tables.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/study_commitment.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class CycleButton;
class StudyCycleController;

// The phase and the weeks or days left; none unless a planned group with phases on, a
// known day count of 0 or more and a phase.
[[nodiscard]] std::optional<QString> phaseLine(const StudyCycleGroup &group);
// The value times 100, rounded half away from zero, and "%".
[[nodiscard]] QString cyclePercent(double value);

class StagePromptBanner : public QWidget {
    Q_OBJECT
public:
    StagePromptBanner(const Responsive &r, const StudyCycleGroup &group, StudyCycleController *controller,
                      std::function<QCoro::Task<>()> onNotPassed, QWidget *host = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] static QString question(const StudyCycleGroup &group);
    [[nodiscard]] static QString passedMessage(const StudyCycleGroup &group);

    QCoro::Task<> answer(bool passed);

private:
    StudyCycleGroup m_group;
    QPointer<StudyCycleController> m_controller;
    std::function<QCoro::Task<>()> m_onNotPassed;
    QPointer<QWidget> m_host;
};

class CoverageCard : public QWidget {
    Q_OBJECT
public:
    CoverageCard(const Responsive &r, const StudyCycleGroup &group, std::function<void()> onShowLeftOut, QWidget *parent = nullptr);

    [[nodiscard]] static bool behind(const StudyCycleGroup &group);
    [[nodiscard]] static bool finalStretch(const StudyCycleGroup &group);
    [[nodiscard]] static QString title(const StudyCycleGroup &group);
    [[nodiscard]] static QString explanation(const StudyCycleGroup &group);
    // The button to the topics left out; none when none is.
    [[nodiscard]] static std::optional<QString> leftOutLabel(const StudyCycleGroup &group);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border;
};

class GroupExamCard : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onEditDate;
        std::function<void()> onSwitchOn;
        std::function<void()> onAdjust;
    };
    GroupExamCard(const Responsive &r, const StudyCycleGroup &group, const std::optional<StudyCommitment> &examEvent, bool busy,
                  Actions actions, QWidget *parent = nullptr);

    // "7 set 2025", with " (estimada)" for an estimated date; "Sem data" without one.
    [[nodiscard]] static QString dateValue(const StudyCycleGroup &group);
    [[nodiscard]] static QColor dateColor(const StudyCycleGroup &group);
    [[nodiscard]] static QString dateHelp(const StudyCycleGroup &group);
    [[nodiscard]] static QString frequencyLabel(CommitmentFrequency frequency);
    // "Desligado", or "Sábado · 3h · a cada 2 semanas".
    [[nodiscard]] static QString examValue(const std::optional<StudyCommitment> &examEvent);
    [[nodiscard]] static QString switchOnLabel(const StudyCycleGroup &group);

    [[nodiscard]] CycleButton *switchOnButton() const { return m_switchOn; }

private:
    CycleButton *m_switchOn = nullptr;
};

} // namespace kelvra
