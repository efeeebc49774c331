#pragma once
// Whether an SVG document from the avatar service may be drawn and kept. The service is
// outside this application, so besides its shape (it begins with "<svg" after white
// space) a document is refused when it declares a DOCTYPE or an ENTITY, holds a script or
// a foreignObject, or points anywhere but inside itself (an href not beginning with "#").
// Checked before anything reaches a cache.

#include <QString>

namespace kelvra::avatar {

inline constexpr qsizetype kMaxSvgChars = 204'800;

// Only the shape: "<svg" after leading white space (case-sensitive).
[[nodiscard]] bool looksLikeSvg(const QString &text);
// Shape, size and content together.
[[nodiscard]] bool isAcceptableSvg(const QString &text);

} // namespace kelvra::avatar
