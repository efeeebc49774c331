#pragma once
// The line-icon code points the sign-in area draws.

namespace kelvra::auth_glyph {

inline constexpr char32_t Mail = 0xE10F;
inline constexpr char32_t Lock = 0xE10B;
inline constexpr char32_t Eye = 0xE0BA;
inline constexpr char32_t EyeOff = 0xE0BB;
inline constexpr char32_t Key = 0xE4A3;
inline constexpr char32_t Guardian = 0xE1A4; // two people

} // namespace kelvra::auth_glyph
