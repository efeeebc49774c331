#pragma once
// The daily-time page: four plans, in four columns on a wide page and two otherwise, and
// the chosen plan's note; as the last page of the first-run onboarding the note also
// invites the student to finish.

#include "features/user/onboarding/steps/step_page.h"

#include <QList>

class QGridLayout;

namespace kelvra {

class PlanCard;
class StepNoteSlot;

class DailyTimeStep : public StepPage {
    Q_OBJECT
public:
    DailyTimeStep(OnboardingController *controller, bool closing, QWidget *parent = nullptr);

    [[nodiscard]] const QList<PlanCard *> &cards() const { return m_cards; }
    [[nodiscard]] StepNoteSlot *note() const { return m_note; }
    [[nodiscard]] int columnCount() const { return m_columns; }

protected:
    void refresh() override;
    void arrange(bool wide) override;

private:
    bool m_closing;
    QGridLayout *m_grid;
    QList<PlanCard *> m_cards;
    StepNoteSlot *m_note;
    int m_columns = 0;
};

} // namespace kelvra
