#pragma once
// Three cards of the cycle home and the title of the round's distribution sheet.
//
// CycleCheckinsCard: today's pending mastery check-ins, each a question with three answers
// ("Não entendi", "Preciso revisar", "Dominei"), and "Agora não" to dismiss them all; every
// control is off while the actions table is busy. CycleListSection: "DA SUA LISTA", the
// next open item of each checklist group, a tap studying it and the check marking it done.
// CycleFirstUseTip: how studying feeds the wheel, shown once until "Entendi"; the tour flag
// is read before the tip takes any room, so a dismissed tip is never drawn.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include <QList>
#include <QWidget>

namespace kelvra {

// "Como a rodada se divide", with " entre seus ciclos" from two engine groups.
[[nodiscard]] QString distributionTitle(const StudyCycleState &state);

class CycleCheckinsCard : public QWidget {
    Q_OBJECT
public:
    CycleCheckinsCard(const Responsive &r, QList<StudyPendingCheckin> checkins, const CycleHomeActions &actions,
                      QWidget *parent = nullptr);

    [[nodiscard]] static QString title(qsizetype count);
    [[nodiscard]] static QString question(const StudyPendingCheckin &checkin);
};

class CycleListSection : public QWidget {
    Q_OBJECT
public:
    CycleListSection(const Responsive &r, QList<CycleListNext> items, const CycleHomeActions &actions, QWidget *parent = nullptr);
};

class CycleFirstUseTip : public QWidget {
    Q_OBJECT
public:
    CycleFirstUseTip(const Responsive &r, CycleHomeActions::Action onHowItWorks, QWidget *parent = nullptr);

    [[nodiscard]] bool tipVisible() const { return m_visible; }
    void dismiss();

private:
    bool m_visible = false;
};

} // namespace kelvra
