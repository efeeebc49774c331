#pragma once
// The kit's design tokens. Primitives are the only numbers paint code may use; the
// semantic aliases say what a primitive is for, so a change of look is one edit here.
// Component styles (ToastStyle, DialogOptions…) are aggregates built from these.

#include <QColor>
#include <QFont>
#include <chrono>

namespace kelvra::ui {

using namespace std::chrono_literals;

// A colour usable in constant expressions; converts to QColor where painting needs one.
struct Rgba {
    QRgb argb = 0;

    // The same colour with its alpha replaced by opacity (0..1).
    [[nodiscard]] constexpr Rgba withAlpha(double opacity) const
    {
        const double clamped = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
        const auto alpha = static_cast<QRgb>(clamped * 255.0 + 0.5);
        return Rgba{(argb & 0x00FFFFFFu) | (alpha << 24)};
    }
    [[nodiscard]] QColor color() const { return QColor::fromRgba(argb); }
    operator QColor() const { return color(); } // NOLINT(google-explicit-constructor)
    friend constexpr bool operator==(Rgba, Rgba) = default;
};

// Colour roles of the kit. Features pick a role, never a literal.
namespace color {
inline constexpr Rgba PageBackground{0xFF1A1A1A}; // pages, rails and sheets: the darkest surface
inline constexpr Rgba Surface{0xFF242424};        // cards, dialogs, bars and toasts lying on a page
inline constexpr Rgba Hairline{0xFF2E2E2E};       // dividers, hairline borders and raised fills
inline constexpr Rgba Outline{0xFF3D3D3D};        // outlines of controls and frames
inline constexpr Rgba TextPrimary{0xFFFFFFFF};    // titles and text that must stand out
inline constexpr Rgba TextBody{0xFFB0B0B0};       // running text, secondary labels, idle icons
inline constexpr Rgba TextMuted{0xFF808080};      // hints, captions and disabled content
inline constexpr Rgba Accent{0xFF8B45A3};         // primary purple: filled buttons, focus, brand glow
inline constexpr Rgba AccentLight{0xFFAB68C4};    // light purple: the strongest step of value scales
inline constexpr Rgba Gold{0xFFECC855};           // secondary gold: selection, highlights, outlined actions
inline constexpr Rgba Success{0xFF4CAF50};        // green status: done, saved, correct
inline constexpr Rgba Danger{0xFFEF5350};         // red status: errors and destructive actions
inline constexpr Rgba Warning{0xFFFFA726};        // orange status: needs attention
inline constexpr Rgba Info{0xFF29B6F6};           // light-blue status: neutral information
inline constexpr Rgba Shadow{0xFF000000};         // base of shadows and modal barriers
} // namespace color

// Linear blend of two colours, t = 0 gives a, t = 1 gives b (alpha included).
[[nodiscard]] QColor blend(const QColor &a, const QColor &b, double t);
// The colour at the given opacity (0–1), its own alpha replaced.
[[nodiscard]] QColor withAlpha(QColor c, double alpha);

// Spacing in logical pixels.
namespace space {
inline constexpr int Px1 = 1;
inline constexpr int Px2 = 2;
inline constexpr int Px3 = 3;
inline constexpr int Px4 = 4;
inline constexpr int Px5 = 5;
inline constexpr int Px6 = 6;
inline constexpr int Px8 = 8;
inline constexpr int Px10 = 10;
inline constexpr int Px12 = 12;
inline constexpr int Px14 = 14;
inline constexpr int Px16 = 16;
inline constexpr int Px20 = 20;
inline constexpr int Px24 = 24;
inline constexpr int Px28 = 28;
inline constexpr int Px32 = 32;
inline constexpr int Px40 = 40;
inline constexpr int Px48 = 48;

inline constexpr int Hairline = Px1;     // width of borders and dividers
inline constexpr int GapText = Px3;      // between a title and the text under it
inline constexpr int GapTight = Px4;     // between items that read as one group
inline constexpr int GapSmall = Px8;     // between related controls
inline constexpr int Gap = Px12;         // between an icon and its text, between buttons
inline constexpr int GapLarge = Px16;    // between blocks of one surface
inline constexpr int GapSection = Px24;  // between sections
inline constexpr int PaddingControl = Px12; // inside buttons and small boxes
inline constexpr int PaddingCard = Px14;    // inside cards and toasts
inline constexpr int PaddingPanel = Px24;   // inside dialogs and sheets
inline constexpr int EdgeInset = Px12;      // floating surfaces keep this from the window edges
} // namespace space

// Corner radii in logical pixels.
namespace radius {
inline constexpr qreal Px2 = 2;
inline constexpr qreal Px4 = 4;
inline constexpr qreal Px8 = 8;
inline constexpr qreal Px10 = 10;
inline constexpr qreal Px12 = 12;
inline constexpr qreal Px16 = 16;
inline constexpr qreal Px24 = 24;
inline constexpr qreal Px28 = 28;
inline constexpr qreal Px32 = 32;

inline constexpr qreal Handle = Px2;   // drag handles and thin bars
inline constexpr qreal Control = Px8;  // buttons, tooltips, small boxes
inline constexpr qreal Card = Px12;    // cards, toasts, tiles
inline constexpr qreal Dialog = Px16;  // dialogs and frames
inline constexpr qreal Sheet = Px24;   // top corners of bottom sheets
inline constexpr qreal Pill = 999;     // stadium shapes: chips, capsules
} // namespace radius

// Durations of motion. Every one goes through Motion::duration before it is used.
namespace duration {
inline constexpr std::chrono::milliseconds Ms75 = 75ms;
inline constexpr std::chrono::milliseconds Ms100 = 100ms;
inline constexpr std::chrono::milliseconds Ms140 = 140ms;
inline constexpr std::chrono::milliseconds Ms150 = 150ms;
inline constexpr std::chrono::milliseconds Ms160 = 160ms;
inline constexpr std::chrono::milliseconds Ms200 = 200ms;
inline constexpr std::chrono::milliseconds Ms250 = 250ms;
inline constexpr std::chrono::milliseconds Ms300 = 300ms;
inline constexpr std::chrono::milliseconds Ms360 = 360ms;
inline constexpr std::chrono::milliseconds Ms400 = 400ms;
inline constexpr std::chrono::milliseconds Ms420 = 420ms;

inline constexpr auto Press = Ms100;        // press feedback of buttons
inline constexpr auto Hover = Ms140;        // hover fills and borders
inline constexpr auto Fade = Ms150;         // plain cross-fades, dialog route fade, tooltip in
inline constexpr auto FadeOut = Ms75;       // tooltip out
inline constexpr auto SheetEnter = Ms250;   // bottom sheet rising
inline constexpr auto SheetExit = Ms200;    // bottom sheet leaving
inline constexpr auto DialogCard = Ms300;   // dialog card fade-and-grow
inline constexpr auto ToastSlide = Ms360;   // toast sliding in or out
inline constexpr auto Entrance = Ms420;     // list and card entrance
inline constexpr auto TooltipDelay = Ms400; // hover time before a tooltip shows
} // namespace duration

// A drop shadow: colour, offset and blur radius in logical pixels, spread grows or
// shrinks the shape before blurring.
struct ShadowSpec {
    Rgba color{};
    qreal dx = 0;
    qreal dy = 0;
    qreal blur = 0;
    qreal spread = 0;
};

// Elevation levels as shadows.
namespace elevation {
inline constexpr ShadowSpec Level0{color::Shadow.withAlpha(0), 0, 0, 0};
inline constexpr ShadowSpec Level2{color::Shadow.withAlpha(0.30), 0, 2, 6};
inline constexpr ShadowSpec Level4{color::Shadow.withAlpha(0.30), 0, 4, 10};
inline constexpr ShadowSpec Level8{color::Shadow.withAlpha(0.35), 0, 6, 16};
inline constexpr ShadowSpec Level16{color::Shadow.withAlpha(0.40), 0, 8, 24};

inline constexpr auto Card = Level2;      // cards resting on a page
inline constexpr auto Floating = Level8;  // toasts, capsules, menus
inline constexpr auto Modal = Level16;    // dialogs and sheets
} // namespace elevation

// Font weights of the Poppins family that the build packs.
enum class FontWeight { Regular = 400, Medium = 500, SemiBold = 600, Bold = 700, ExtraBold = 800, Black = 900 };

inline constexpr const char *FontFamily = "Poppins";
inline constexpr const char *IconFontFamily = "lucide";
inline constexpr const char *EmojiFontFamily = "Noto Color Emoji"; // fallback for emoji in any text

// A text style: size in logical pixels, weight, letter spacing in pixels and the line
// height as a multiple of the size (0 = the font's own line box).
struct TextStyle {
    qreal px = 14;
    FontWeight weight = FontWeight::Regular;
    qreal letterSpacing = 0;
    qreal lineHeight = 0;
};

// The kit's type scale.
enum class FontRole {
    DisplayLarge,
    DisplayMedium,
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
    LabelMedium,
    LabelSmall,
};

[[nodiscard]] constexpr TextStyle textStyle(FontRole role)
{
    switch (role) {
    case FontRole::DisplayLarge: return {40, FontWeight::Bold, -0.5};
    case FontRole::DisplayMedium: return {32, FontWeight::Bold};
    case FontRole::DisplaySmall: return {28, FontWeight::Bold};
    case FontRole::HeadlineLarge: return {24, FontWeight::SemiBold};
    case FontRole::HeadlineMedium: return {20, FontWeight::SemiBold};
    case FontRole::HeadlineSmall: return {18, FontWeight::SemiBold};
    case FontRole::TitleLarge: return {18, FontWeight::Medium};
    case FontRole::TitleMedium: return {16, FontWeight::Medium};
    case FontRole::TitleSmall: return {14, FontWeight::Medium};
    case FontRole::BodyLarge: return {16, FontWeight::Regular};
    case FontRole::BodyMedium: return {14, FontWeight::Regular};
    case FontRole::BodySmall: return {12, FontWeight::Regular};
    case FontRole::LabelLarge: return {14, FontWeight::Medium, 0.5};
    case FontRole::LabelMedium: return {12, FontWeight::Medium, 0.5};
    case FontRole::LabelSmall: return {10, FontWeight::Medium, 0.5};
    }
    return {};
}

// The Poppins font of a style. Sizes are logical pixels; fractional sizes (13.5) are kept.
[[nodiscard]] QFont font(const TextStyle &style);
[[nodiscard]] QFont font(FontRole role);
// The system's monospace face at a style's whole pixel size, weight and letter spacing: for
// clocks and codes whose figures must not shift as they change.
[[nodiscard]] QFont monoFont(const TextStyle &style);
// The icon font at a pixel size, without fallback to other fonts for missing glyphs.
[[nodiscard]] QFont iconFont(qreal px);

} // namespace kelvra::ui
