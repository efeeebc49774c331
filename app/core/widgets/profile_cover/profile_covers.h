#pragma once
// The cover catalogue: 23 entries in the order of the picker grid, each with its stable key,
// the title and description shown to the user and its painter's build. resolve() never
// fails: an absent, empty or unknown key gives the default cover, "malha".

#include "core/widgets/profile_cover/profile_cover_painter.h"

#include <QString>
#include <optional>
#include <vector>

namespace kelvra {

struct ProfileCover {
    QString key;
    QString title;
    QString description;
    ProfileCoverBuilder builder = nullptr;
};

class ProfileCovers {
public:
    [[nodiscard]] static const std::vector<ProfileCover> &all();
    // Exact, case-sensitive, in list order.
    [[nodiscard]] static const ProfileCover &resolve(const std::optional<QString> &key);
};

} // namespace kelvra
