#pragma once
// The invented students of the stages: the room's leader is the student of the player
// card, the third place another.

namespace kelvra::sample_student {

inline constexpr char kName[] = "Marina Tavares";
inline constexpr char kUsername[] = "marina.tavares";
inline constexpr char kRivalUsername[] = "rafa.lins";

} // namespace kelvra::sample_student
