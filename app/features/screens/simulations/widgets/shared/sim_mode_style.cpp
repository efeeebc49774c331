/*
 * Holds the lookup tables for mode styles and room icons. Modes are found by position in a fixed
 * array, room icons by key in a list whose order is also the order of simRoomIconKeys(). Both
 * tables draw on the same glyph constants, so changing one such as kGlyphZap alters a mode and a
 * room icon together.
 */
#include "features/screens/simulations/widgets/shared/sim_mode_style.h"

#include <QList>
#include <QPair>
#include <array>

namespace kelvra {

namespace {
// Lucide code points.
constexpr char32_t kGlyphClipboardList = 0xE086;
constexpr char32_t kGlyphZap = 0xE1B4;
constexpr char32_t kGlyphSwords = 0xE2B4;
constexpr char32_t kGlyphFileBadge = 0xE30F;
constexpr char32_t kGlyphCalendarCheck = 0xE2B7;
// The same code point as kGlyphPractice in practice_now_button.cpp, so a new practice icon has to
// be set in both places.
constexpr char32_t kGlyphTarget = 0xE180;
constexpr char32_t kModeGlyphTrophy = 0xE373;
constexpr char32_t kGlyphFlame = 0xE0D2;
constexpr char32_t kGlyphBrain = 0xE3C6;
constexpr char32_t kGlyphRocket = 0xE286;
constexpr char32_t kGlyphStar = 0xE176;
constexpr char32_t kGlyphCalculator = 0xE1BC;
constexpr char32_t kGlyphAtom = 0xE3D7;

// In the order of SimulationMode's members.
const std::array<SimModeStyle, 6> kModeStyles{{
    {QColor(0xFF8B45A3), kGlyphClipboardList}, // classic
    {QColor(0xFFECC855), kGlyphZap},           // lightning
    {QColor(0xFFEF5350), kGlyphSwords},        // duel
    {QColor(0xFF29B6F6), kGlyphFileBadge},     // official
    {QColor(0xFF4CAF50), kGlyphCalendarCheck}, // weekly
    {QColor(0xFFFFA726), kGlyphTarget},        // practice
}};
} // namespace

SimModeStyle simModeStyle(SimulationMode mode)
{
    // The index must follow the order of kModeStyles. at() throws std::out_of_range for an index
    // past the six entries instead of reading beyond them.
    return kModeStyles.at(size_t(SimulationModeExt::index(mode)));
}

namespace {
// The room icons in the order the style pickers show them.
const QList<QPair<QString, char32_t>> &roomIconTable()
{
    // Built on the first call and kept for the program's life, so returning a reference is sound.
    static const QList<QPair<QString, char32_t>> table{
        {QStringLiteral("trophy"), kModeGlyphTrophy}, {QStringLiteral("zap"), kGlyphZap},
        {QStringLiteral("flame"), kGlyphFlame},   {QStringLiteral("target"), kGlyphTarget},
        {QStringLiteral("brain"), kGlyphBrain},   {QStringLiteral("rocket"), kGlyphRocket},
        {QStringLiteral("star"), kGlyphStar},     {QStringLiteral("swords"), kGlyphSwords},
        {QStringLiteral("calculator"), kGlyphCalculator}, {QStringLiteral("atom"), kGlyphAtom}};
    return table;
}
} // namespace

std::optional<char32_t> simRoomIconGlyph(const QString &key)
{
    for (const auto &[k, glyph] : roomIconTable()) {
        if (k == key)
            return glyph;
    }
    // An unknown key gives no glyph, which lets RoomStyleBadge fall back to its mode's icon.
    return std::nullopt;
}

QStringList simRoomIconKeys()
{
    QStringList keys;
    // Reading the keys from the table itself means that each key listed here also has a glyph in
    // simRoomIconGlyph().
    for (const auto &entry : roomIconTable())
        keys << entry.first;
    return keys;
}

} // namespace kelvra
