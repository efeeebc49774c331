#pragma once
// Made-up showcases for the developer panel's look at the hero: the own profile, another
// student's, one without a name, one without a bio, and one whose follow request runs.

#include "features/user/profile/models/profile_showcase.h"

#include <QList>
#include <QString>

namespace kelvra {

struct ShowcaseHeroSample {
    QString title;
    ProfileShowcase showcase;
    bool followBusy = false;
};

[[nodiscard]] QList<ShowcaseHeroSample> showcaseHeroSamples();

} // namespace kelvra
