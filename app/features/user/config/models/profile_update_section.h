#pragma once
// What the academic-profile update edits: one of the onboarding's answer pages, or all
// five (never the identity page), with the title the flow's top bar shows. It travels as
// the navigation's extra value of "/config/update-profile".

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace kelvra {

enum class ProfileUpdateSection { location, olympics, experience, goals, availability, full };

struct ProfileUpdateSectionExt {
    // The onboarding step numbers (1 state … 5 daily time) the section shows, in order.
    [[nodiscard]] static QList<int> steps(ProfileUpdateSection section);
    [[nodiscard]] static QString title(ProfileUpdateSection section);
    // The section an extra value names; full when it names none.
    [[nodiscard]] static ProfileUpdateSection fromExtra(const QVariant &extra);
    [[nodiscard]] static QVariant toExtra(ProfileUpdateSection section) { return QVariant::fromValue(section); }
};

} // namespace kelvra

Q_DECLARE_METATYPE(kelvra::ProfileUpdateSection)
