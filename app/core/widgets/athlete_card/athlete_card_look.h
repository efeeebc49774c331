#pragma once
// The athlete card's colours and the gradients its parts share: the gold of a ready rim
// and of the medallion, the face, the brand disc inside the medallion.

#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QRectF>

namespace kelvra::athlete_card_look {

inline constexpr ui::Rgba Gold = ui::color::Gold;
inline constexpr ui::Rgba GoldLight{0xFFE9C46A};
inline constexpr ui::Rgba GoldDeep{0xFF8B6A1F};
inline constexpr ui::Rgba GoldWarm{0xFFF4A261};
inline constexpr ui::Rgba FaceTop{0xFF3A1A4C};
inline constexpr ui::Rgba FaceMiddle{0xFF241530};
inline constexpr ui::Rgba FaceBottom{0xFF1B1420};
inline constexpr double FaceMiddleStop = 0.55;
inline constexpr ui::Rgba Purple = ui::color::Accent;
inline constexpr ui::Rgba PurpleLight = ui::color::AccentLight;
inline constexpr ui::Rgba Muted = ui::color::TextMuted;
inline constexpr ui::Rgba Body = ui::color::TextBody;
inline constexpr ui::Rgba Hairline = ui::color::Outline;
inline constexpr ui::Rgba DotOff{0xFF3A3540};

// Top left to bottom right across box.
[[nodiscard]] inline QLinearGradient goldGradient(const QRectF &box)
{
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, GoldLight);
    g.setColorAt(FaceMiddleStop, GoldDeep);
    g.setColorAt(1, GoldWarm);
    return g;
}

[[nodiscard]] inline QLinearGradient faceGradient(const QRectF &box)
{
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, FaceTop);
    g.setColorAt(FaceMiddleStop, FaceMiddle);
    g.setColorAt(1, FaceBottom);
    return g;
}

[[nodiscard]] inline QLinearGradient brandGradient(const QRectF &box)
{
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, Purple);
    g.setColorAt(1, PurpleLight);
    return g;
}

} // namespace kelvra::athlete_card_look
