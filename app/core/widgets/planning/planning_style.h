#pragma once
// The planning sheets' dark look: the surfaces, outlines and texts of the sheets and the
// shares of an accent that tint selected choices, as named values. Paint code of the
// planning kit reads these instead of bare numbers; a sheet that edits a group passes the
// group's colour as the accent.

#include "platform/ui/tokens.h"

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

namespace kelvra::planning {

inline constexpr ui::Rgba SheetSurface = ui::color::Surface;   // the sheet's card
inline constexpr ui::Rgba ControlFill = ui::color::Hairline;   // chips, boxes and idle tracks
inline constexpr ui::Rgba ControlOutline = ui::color::Outline; // borders of fields and frames
inline constexpr ui::Rgba SecondaryText = ui::color::TextBody; // labels under titles
inline constexpr ui::Rgba MutedText = ui::color::TextMuted;    // hints, expand icons, idle numbers
inline constexpr ui::Rgba DefaultAccent = ui::color::Accent;   // the purple of a sheet without a group
inline constexpr ui::Rgba Orange = ui::color::Warning;         // difficulty and priority choices

// Shares of the accent in the fills of selected parts.
namespace tint {
inline constexpr qreal Faint = 0.14;    // a filled-but-not-selected chip, icon tiles
inline constexpr qreal Selected = 0.16; // selected tiles, rows and options
inline constexpr qreal Chip = 0.18;     // selected choice chips
inline constexpr qreal IconTile = 0.20; // the selected icon of the group form
inline constexpr qreal Strong = 0.26;   // the selected chip of a weight row
inline constexpr qreal Border = 0.35;   // borders of filled chips
} // namespace tint

// Border widths of selectable parts.
inline constexpr qreal BorderIdle = 1.0;
inline constexpr qreal BorderSelected = 1.6;

// The sizes of the sheets' texts (logical pixels, before the Responsive scale).
namespace text {
inline constexpr qreal Title = 16;
inline constexpr qreal Section = 13;
inline constexpr qreal Body = 13;
inline constexpr qreal Hint = 12;
inline constexpr qreal Chip = 13;
inline constexpr qreal ChipSmall = 11;
} // namespace text

[[nodiscard]] inline QColor withShare(const QColor &accent, qreal share)
{
    QColor c = accent;
    c.setAlphaF(share);
    return c;
}

// A plain-text label of the sheets (word-wrapped), in a colour and a weight.
[[nodiscard]] QLabel *label(const QString &text, qreal px, const QColor &color,
                            ui::FontWeight weight = ui::FontWeight::Regular, QWidget *parent = nullptr);
void setLabelColor(QLabel *label, const QColor &color);

} // namespace kelvra::planning
