/*
 * Translates between the backend's icon names and glyphs through one constant table. Two hashes
 * are built from it on first use and kept for the life of the process: name to glyph, and glyph to
 * name. Because several names share a glyph, going from name to glyph and back may return a
 * different name, though one that draws the same icon.
 */
#include "core/services/achievements/achievement_icons.h"

#include <QHash>
#include <array>
#include <utility>

namespace kelvra {

namespace {
using ui::IconFace;
constexpr IconFace kFaS = IconFace::faSolid;
constexpr IconFace kFaR = IconFace::faRegular;

// Order matters: it decides which name the reverse map keeps. Code points are the font's;
// "cloud" exists only in the solid face of the free font.
const std::array<std::pair<const char *, ui::IconRef>, 48> kAchievementIconMap{{
    {"local_library", {0xF518, kFaS}},   {"hourglass_bottom", {0xF254, kFaR}}, {"military_tech", {0xF5A2, kFaS}},
    {"emoji_events", {0xF091, kFaS}},    {"timer", {0xF2F2, kFaS}},            {"watch_later", {0xF017, kFaR}},
    {"workspace_premium", {0xF521, kFaS}}, {"star", {0xF005, kFaR}},           {"self_improvement", {0xF6AD, kFaS}},
    {"spa", {0xF06C, kFaS}},             {"favorite", {0xF004, kFaR}},         {"lunch_dining", {0xF818, kFaS}},
    {"local_pizza", {0xF818, kFaS}},     {"whatshot", {0xF06D, kFaS}},         {"local_fire_department", {0xF06D, kFaS}},
    {"label", {0xF02B, kFaS}},           {"psychology", {0xF5DC, kFaS}},       {"school", {0xF19D, kFaS}},
    {"bolt", {0xF0E7, kFaS}},            {"trending_up", {0xE098, kFaS}},      {"leaderboard", {0xE561, kFaS}},
    {"diamond", {0xF3A5, kFaR}},         {"help_center", {0xF059, kFaR}},      {"quiz", {0xF059, kFaR}},
    {"question_answer", {0xF086, kFaR}}, {"library_books", {0xE0BB, kFaS}},    {"auto_stories", {0xF518, kFaS}},
    {"assignment", {0xF46D, kFaS}},      {"grid_view", {0xF84C, kFaS}},        {"target", {0xF140, kFaS}},
    {"route", {0xF4D7, kFaS}},           {"repeat", {0xF2F1, kFaS}},           {"calendar_month", {0xF274, kFaR}},
    {"flag", {0xF11E, kFaS}},            {"hourglass_full", {0xF253, kFaS}},   {"timer_3", {0xF625, kFaS}},
    {"auto_awesome", {0xE2CA, kFaS}},    {"bar_chart", {0xE0E3, kFaS}},        {"menu_book", {0xF5DA, kFaS}},
    {"stars", {0xF521, kFaS}},           {"local_dining", {0xF2E7, kFaS}},     {"check_circle", {0xF058, kFaR}},
    {"gps_fixed", {0xF05B, kFaS}},       {"verified", {0xF0A3, kFaS}},         {"crown", {0xF521, kFaS}},
    {"rocket_launch", {0xF135, kFaS}},   {"local_cafe", {0xF7B6, kFaS}},       {"cloud", {0xF0C2, kFaS}},
}};

// Packs the face into the upper 32 bits and the code point into the lower ones, so the same code
// point in the solid and regular faces gives two separate keys.
quint64 iconKey(ui::IconRef glyph)
{
    return (quint64(glyph.face) << 32) | glyph.codePoint;
}

const QHash<QString, ui::IconRef> &forwardIconMap()
{
    static const QHash<QString, ui::IconRef> map = [] {
        QHash<QString, ui::IconRef> m;
        // The names in the table are all different, so row order has no effect on this map, unlike
        // the reverse one.
        for (const auto &[name, glyph] : kAchievementIconMap)
            m.insert(QString::fromLatin1(name), glyph);
        return m;
    }();
    return map;
}

// Built once, on first use, walking the table in order so the last name of a glyph wins.
const QHash<quint64, QString> &reverseIconMap()
{
    static const QHash<quint64, QString> map = [] {
        QHash<quint64, QString> m;
        // Inserting an existing key replaces its value. The solid 0xF521 is listed as
        // "workspace_premium", then "stars", then "crown", so "crown" stays; moving those rows
        // would change the name that is written back.
        for (const auto &[name, glyph] : kAchievementIconMap)
            m.insert(iconKey(glyph), QString::fromLatin1(name));
        return m;
    }();
    return map;
}
} // namespace

ui::IconRef achievementIconFor(const QString &name)
{
    return forwardIconMap().value(name, kDefaultAchievementIcon);
}

// The face takes part in the lookup: 0xF059 in the regular face gives "quiz", while the same code
// point in the solid face has no row and gives the fallback.
QString achievementIconName(ui::IconRef glyph)
{
    return reverseIconMap().value(iconKey(glyph), QStringLiteral("emoji_events"));
}

} // namespace kelvra
