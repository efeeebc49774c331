#pragma once
// One daily-time option: the intensity gauge and the mark (or, on the most chosen plan
// while it is not chosen, its badge), and at the foot the time large over the plan's name.

#include "core/models/onboarding_options.h"
#include "core/widgets/choice_surface.h"

class QLabel;

namespace kelvra {

class SelectMark;

class PlanCard : public ChoiceSurface {
    Q_OBJECT
public:
    static inline const QString kMostChosen = QStringLiteral("30-60");

    PlanCard(const OnboardingOption &option, int position, QWidget *parent = nullptr);

    void setMarked(bool marked);
    [[nodiscard]] QString key() const { return m_key; }
    [[nodiscard]] SelectMark *mark() const { return m_mark; }
    [[nodiscard]] QLabel *badge() const { return m_badge; }

private:
    QString m_key;
    SelectMark *m_mark;
    QLabel *m_badge = nullptr;
    QLabel *m_time;
};

} // namespace kelvra
