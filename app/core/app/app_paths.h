#pragma once
// Where the packed assets are: the data folder the host started the application from.

#include <QString>

namespace kelvra {

class AppPaths {
public:
    static void setDataFolder(const QString &folder);
    [[nodiscard]] static QString dataFolder();
    // A packed artwork file, e.g. asset("app_icons/icon_svg/text_gold.svg").
    [[nodiscard]] static QString asset(const QString &relative);
};

} // namespace kelvra
