#pragma once
// One level option of the wide level page: a column whose height grows with the level,
// the icon and mark on top, the title and subtitle, and at its foot the rung band.

#include "core/models/onboarding_options.h"
#include "core/widgets/choice_surface.h"

class QLabel;

namespace kelvra {

class IconPlate;
class PodiumBand;
class SelectMark;

class ExperiencePodium : public ChoiceSurface {
    Q_OBJECT
public:
    ExperiencePodium(const OnboardingOption &option, int position, QWidget *parent = nullptr);

    void setMarked(bool marked);
    [[nodiscard]] QString key() const { return m_key; }
    [[nodiscard]] QString bandText() const;
    // 0 idle to 1 marked, as the band is drawn now.
    [[nodiscard]] double bandLit() const;

private:
    QString m_key;
    QColor m_tier;
    IconPlate *m_plate;
    SelectMark *m_mark;
    QLabel *m_title;
    PodiumBand *m_band;
};

} // namespace kelvra
