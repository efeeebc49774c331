#pragma once
// The avatar editor's sizes and timings, shared by its pickers and panels.

#include "platform/ui/tokens.h"

#include <chrono>

namespace kelvra::avatar_editor::look {

using namespace std::chrono_literals;

inline constexpr auto kHighlight = 120ms;  // chips, swatches and style pills
inline constexpr auto kKnob = 150ms;       // the toggle's knob
inline constexpr int kChipHeight = 34;
inline constexpr int kChipPadding = ui::space::Px14;
inline constexpr qreal kChipBorder = 1;
inline constexpr qreal kChipSelectedBorder = 1.5;
inline constexpr double kChipTint = 0.18;  // accent fill of a selected chip
inline constexpr int kSwatch = 36;
inline constexpr int kSwatchLarge = 44;
inline constexpr qreal kSwatchBorder = 3;
inline constexpr double kCheckScale = 0.45; // of the swatch
inline constexpr int kSwitchWidth = 36;
inline constexpr int kSwitchHeight = 20;
inline constexpr int kKnobSize = 16;
inline constexpr int kToggleRowHeight = 44;
inline constexpr int kSliderHeight = 36;
inline constexpr int kSliderTrack = 4;
inline constexpr int kSliderThumb = 18;
inline constexpr int kValueBoxWidth = 44;
inline constexpr int kValueBoxHeight = 28;
inline constexpr int kTabBarHeight = 48;
inline constexpr int kTabUnderline = 3;
inline constexpr int kPillHeight = 36;
inline constexpr int kWideColumn = 300;
inline constexpr int kWidePreview = 160;
inline constexpr int kPhonePreview = 120;
inline constexpr int kHaloExtra = 24;
inline constexpr qreal kPreviewRing = 3;
inline constexpr int kWideFrom = 1024;
inline constexpr char32_t kCheckGlyph = 0xE06C;   // check
inline constexpr char32_t kShuffleGlyph = 0xE15E; // shuffle
inline constexpr char32_t kTrashGlyph = 0xE18E;   // trash-2
inline constexpr char32_t kSaveGlyph = 0xE14D;    // save
inline constexpr char32_t kAvatarGlyph = 0xE5FD;  // user-round-pen

} // namespace kelvra::avatar_editor::look
