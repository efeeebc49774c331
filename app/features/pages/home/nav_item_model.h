#pragma once
// One destination of the home navigation: its glyph, its label and the tab index the
// home shell understands (not its position in the list).

#include <QList>
#include <QString>

namespace kelvra {

struct NavItemModel {
    char32_t icon = 0;
    QString label{};
    int index = 0;

    friend bool operator==(const NavItemModel &, const NavItemModel &) = default;
};

// The list position of the item carrying index; -1 when none does.
[[nodiscard]] inline int navItemPosition(const QList<NavItemModel> &items, int index)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).index == index)
            return i;
    }
    return -1;
}

} // namespace kelvra
