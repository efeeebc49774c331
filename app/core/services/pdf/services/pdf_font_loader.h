#pragma once
// Reads the four Poppins weights the PDFs print with, on the interface thread.

#include "core/services/pdf/models/pdf_font_bytes.h"

#include <QCoroTask>

namespace kelvra {

// Fails with PdfAssetError when a font asset cannot be read.
[[nodiscard]] QCoro::Task<PdfFontBytes> loadPdfFontBytes();

} // namespace kelvra
