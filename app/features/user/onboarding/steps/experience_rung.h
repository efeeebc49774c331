#pragma once
// One level option of the narrow level page: a row with the icon, the title over the
// subtitle, and a small ladder whose bars up to the option's level are lit.

#include "core/models/onboarding_options.h"
#include "core/widgets/choice_surface.h"

class QLabel;

namespace kelvra {

class IconPlate;
class RungLadder;

class ExperienceRung : public ChoiceSurface {
    Q_OBJECT
public:
    ExperienceRung(const OnboardingOption &option, int position, QWidget *parent = nullptr);

    void setMarked(bool marked);
    [[nodiscard]] QString key() const { return m_key; }
    // The colour bar i (0 to 3) of the ladder is drawn in.
    [[nodiscard]] QColor ladderColor(int i) const;

private:
    QString m_key;
    QColor m_tier;
    IconPlate *m_plate;
    QLabel *m_title;
    RungLadder *m_ladder;
};

} // namespace kelvra
