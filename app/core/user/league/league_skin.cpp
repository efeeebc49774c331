/*
 * Maps a league tier to its fixed presentation record and derives mixed colours and gradients from
 * that record. LeagueSkin::of picks a row from a table built once on first use, and both gradients
 * take their stops from the row's three colours, mixing them through blendColor.
 */
#include "core/user/league/league_skin.h"

#include <array>

namespace kelvra {

namespace {

// Glyphs of the line-icon font: shield, swords, medal, hexagon, gem, crown.
constexpr char32_t kShield = 0xE158;
constexpr char32_t kSwords = 0xE2B4;
constexpr char32_t kMedal = 0xE36F;
constexpr char32_t kHexagon = 0xE0F3;
constexpr char32_t kGem = 0xE242;
constexpr char32_t kCrown = 0xE1D6;

const std::array<LeagueSkin, 6> &skins()
{
    // Row position is the lookup key, so rows must follow the order of the LeagueTier enumerators:
    // prata has the value 1 and sits in row 1, although its order field is 2. A new tier needs a
    // row at the matching position and a larger array size.
    static const std::array<LeagueSkin, 6> all{{
        {LeagueTier::bronze, QStringLiteral("Bronze"), QStringLiteral("Aspirante"), QColor::fromRgba(0xFFCD7F32),
         QColor::fromRgba(0xFFE8A76A), QColor::fromRgba(0xFF3A2415), CardMotif::grade, kShield, 1, false},
        {LeagueTier::prata, QStringLiteral("Prata"), QStringLiteral("Desafiante"), QColor::fromRgba(0xFFC0C0C0),
         QColor::fromRgba(0xFFEAF1F8), QColor::fromRgba(0xFF232E38), CardMotif::parabolas, kSwords, 2, false},
        {LeagueTier::ouro, QStringLiteral("Ouro"), QStringLiteral("Veterano"), QColor::fromRgba(0xFFECC855),
         QColor::fromRgba(0xFFFFEFB3), QColor::fromRgba(0xFF3B2C09), CardMotif::raios, kMedal, 3, false},
        {LeagueTier::platina, QStringLiteral("Platina"), QStringLiteral("Implacável"), QColor::fromRgba(0xFFA0E9E0),
         QColor::fromRgba(0xFFE4FFFB), QColor::fromRgba(0xFF0F3230), CardMotif::hexagonos, kHexagon, 4, false},
        {LeagueTier::diamante, QStringLiteral("Diamante"), QStringLiteral("Fera"), QColor::fromRgba(0xFF4FC3E0),
         QColor::fromRgba(0xFFC3F1FF), QColor::fromRgba(0xFF0D2A3A), CardMotif::facetas, kGem, 5, true},
        {LeagueTier::mestre, QStringLiteral("Mestre"), QStringLiteral("Lenda"), QColor::fromRgba(0xFFD66BFF),
         QColor::fromRgba(0xFFF2D6FF), QColor::fromRgba(0xFF2B1038), CardMotif::orbitas, kCrown, 6, true},
    }};
    return all;
}

int channel(int a, int b, double t)
{
    // Rounds to nearest, then clamps, so a t outside 0 to 1 still gives a valid channel. From 26
    // to 58 at 0.42 the sum is 39.44, hence 39.
    return qBound(0, qRound(a + (b - a) * t), 255);
}

} // namespace

QColor blendColor(const QColor &a, const QColor &b, double t)
{
    return QColor(channel(a.red(), b.red(), t), channel(a.green(), b.green(), t), channel(a.blue(), b.blue(), t),
                  channel(a.alpha(), b.alpha(), t));
}

const LeagueSkin &LeagueSkin::of(LeagueTier tier)
{
    // The tier must be one of the six enumerators, as its value is the index. The reference stays
    // valid for the life of the program.
    return skins()[static_cast<std::size_t>(tier)];
}

QLinearGradient LeagueSkin::background(const QRectF &box) const
{
    const QColor base = QColor::fromRgba(kBackgroundBase);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0.0, blendColor(base, deep, 0.92));
    g.setColorAt(0.34, blendColor(base, deep, 0.42));
    // The deep tint ends at this stop; below it only a tenth of the primary comes in.
    g.setColorAt(0.72, base);
    g.setColorAt(1.0, blendColor(base, primary, 0.10));
    return g;
}

QLinearGradient LeagueSkin::metal(const QRectF &box) const
{
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0.0, highlight);
    g.setColorAt(0.38, primary);
    // Mixing in 0.35 of black keeps 65 % of each colour channel: 192 becomes 125.
    g.setColorAt(0.72, blendColor(primary, QColor(0, 0, 0), 0.35));
    g.setColorAt(1.0, highlight);
    return g;
}

} // namespace kelvra
