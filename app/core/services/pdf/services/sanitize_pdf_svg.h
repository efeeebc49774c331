#pragma once
// An SVG file's root tag may fix its size (width and height attributes); the PDFs draw the
// logos at sizes of their own, so those two attributes go. Only the root's start tag is
// touched: inner elements and attributes that merely end in "width" stay.

#include <QByteArray>

namespace kelvra {

[[nodiscard]] QByteArray sanitizePdfSvg(const QByteArray &svg);

} // namespace kelvra
