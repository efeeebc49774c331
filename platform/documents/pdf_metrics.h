#pragma once
// The layout measures text against a device of 72 dots per inch, the resolution the PDF
// writer is set to, so a font of n points is n units high both when measured and when drawn.

class QPaintDevice;

namespace kelvra::documents {

inline constexpr int kPdfDotsPerInch = 72;

// A device of that resolution for measuring, one per thread.
[[nodiscard]] QPaintDevice *pdfMetricsDevice();

} // namespace kelvra::documents
