#pragma once
// The six leagues a player climbs through, and the backdrop pattern each league's card
// shows. Every caller derives a user's league from the level with tierForLevel, so the
// bounds live in one place.

#include <QString>

namespace kelvra {

enum class LeagueTier { bronze, prata, ouro, platina, diamante, mestre };

enum class CardMotif { grade, parabolas, raios, hexagonos, facetas, orbitas };

// Below 5 bronze, 5–9 prata, 10–17 ouro, 18–29 platina, 30–49 diamante, 50 and up mestre.
[[nodiscard]] LeagueTier tierForLevel(int level);

} // namespace kelvra
