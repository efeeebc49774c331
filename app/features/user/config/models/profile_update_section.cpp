/*
 * Turns a section into the onboarding steps it shows and into its title, and reads a section back
 * from a navigation extra. Both switches are followed by the same result as full, so a value
 * outside the enum still gives all five steps.
 */
#include "features/user/config/models/profile_update_section.h"

namespace kelvra {

QList<int> ProfileUpdateSectionExt::steps(ProfileUpdateSection section)
{
    switch (section) {
    case ProfileUpdateSection::location: return {1};
    case ProfileUpdateSection::olympics: return {2};
    case ProfileUpdateSection::experience: return {3};
    case ProfileUpdateSection::goals: return {4};
    case ProfileUpdateSection::availability: return {5};
    case ProfileUpdateSection::full: return {1, 2, 3, 4, 5};
    }
    return {1, 2, 3, 4, 5};
}

QString ProfileUpdateSectionExt::title(ProfileUpdateSection section)
{
    switch (section) {
    case ProfileUpdateSection::location: return QStringLiteral("Estado");
    case ProfileUpdateSection::olympics: return QStringLiteral("Competições");
    case ProfileUpdateSection::experience: return QStringLiteral("Nível");
    case ProfileUpdateSection::goals: return QStringLiteral("Objetivos");
    case ProfileUpdateSection::availability: return QStringLiteral("Meta diária");
    case ProfileUpdateSection::full: return QStringLiteral("Atualizar tudo");
    }
    return QStringLiteral("Atualizar tudo");
}

ProfileUpdateSection ProfileUpdateSectionExt::fromExtra(const QVariant &extra)
{
    // The exact type is required because Qt can also convert a plain integer to an enum: an int 1
    // would otherwise read as olympics. Here it gives full, as an empty QVariant does.
    if (extra.canConvert<ProfileUpdateSection>() && extra.metaType() == QMetaType::fromType<ProfileUpdateSection>())
        return extra.value<ProfileUpdateSection>();
    return ProfileUpdateSection::full;
}

} // namespace kelvra
