#pragma once
// The level page: four options, as podiums side by side on a wide page and as rungs one
// under another otherwise, and the chosen level's note under them.

#include "features/user/onboarding/steps/step_page.h"

#include <QList>

class QHBoxLayout;

namespace kelvra {

class ExperiencePodium;
class ExperienceRung;
class StepNoteSlot;

class ExperienceStep : public StepPage {
    Q_OBJECT
public:
    explicit ExperienceStep(OnboardingController *controller, QWidget *parent = nullptr);

    [[nodiscard]] const QList<ExperiencePodium *> &podiums() const { return m_podiums; }
    [[nodiscard]] const QList<ExperienceRung *> &rungs() const { return m_rungs; }
    [[nodiscard]] StepNoteSlot *note() const { return m_note; }

protected:
    void refresh() override;
    void arrange(bool wide) override;

private:
    QWidget *m_podiumRow;
    QWidget *m_rungColumn;
    QList<ExperiencePodium *> m_podiums;
    QList<ExperienceRung *> m_rungs;
    StepNoteSlot *m_note;
};

} // namespace kelvra
