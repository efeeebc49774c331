#pragma once
// The icon-font glyphs of the result blocks. Places that the design ties together share
// one constant: the winner's headline and the duel winner's mark, the rematch headline
// and the rematch tile, the "No caminho" headline and the rising points fact.

namespace kelvra::result_glyph {

inline constexpr char32_t Winner = 0xE1D6;      // crown
inline constexpr char32_t Rank = 0xE36F;        // medal: medal and rank headlines
inline constexpr char32_t Rematch = 0xE2B4;     // swords
inline constexpr char32_t Rising = 0xE191;      // trending up
inline constexpr char32_t Falling = 0xE190;     // trending down
inline constexpr char32_t Stellar = 0xE412;     // sparkles: "Mandou muito bem"
inline constexpr char32_t Good = 0xE18A;        // thumbs up: "Bom resultado"
inline constexpr char32_t Review = 0xE05F;      // open book: "Bora revisar"
inline constexpr char32_t Xp = 0xE1B4;          // zap
inline constexpr char32_t Time = 0xE1E0;        // timer
inline constexpr char32_t Accuracy = 0xE180;    // target
inline constexpr char32_t Users = 0xE1A4;       // other-rank pill
inline constexpr char32_t More = 0xE0B6;        // the gap before the student's own podium row
inline constexpr char32_t Areas = 0xE06B;       // "Por área"
inline constexpr char32_t Strip = 0xE0FF;       // "Questão a questão"
inline constexpr char32_t NextSteps = 0xE286;   // "E agora?"
inline constexpr char32_t Practice = 0xE3A1;    // dumbbell
inline constexpr char32_t Share = 0xE156;
inline constexpr char32_t Arrow = 0xE049;
inline constexpr char32_t Chevron = 0xE06F;
inline constexpr char32_t AnswerKey = 0xE1D0;   // list with checks
inline constexpr char32_t Stats = 0xE2A3;       // column chart
inline constexpr char32_t History = 0xE1F5;
inline constexpr char32_t Pending = 0xE296;     // hourglass: results still processing
inline constexpr char32_t Timeout = 0xE62a;     // clock with alert
inline constexpr char32_t Failure = 0xE1AF;     // any other load failure
inline constexpr char32_t Feature = 0xE373;     // trophy: the desktop bar's feature icon

} // namespace kelvra::result_glyph
