#pragma once
// The pixel size of a PNG, GIF, JPEG or WebP image read from its first bytes, without
// decoding it. None for anything else, for zero sizes and for data cut short.

#include <QByteArray>
#include <QSize>
#include <optional>

namespace kelvra {

[[nodiscard]] std::optional<QSize> imageSizeFromHeader(const QByteArray &bytes);

} // namespace kelvra
