#pragma once
// Reads the two logo files the PDFs print, on the interface thread, sanitised.

#include "core/services/pdf/models/pdf_brand.h"

#include <QCoroTask>

namespace kelvra {

inline constexpr char kPdfIconAsset[] = "assets/app_icons/icon_svg/icon.svg";
inline constexpr char kPdfWordmarkAsset[] = "assets/app_icons/icon_svg/text_blue.svg";

// Fails with PdfAssetError when a logo asset cannot be read.
[[nodiscard]] QCoro::Task<PdfBrand> loadPdfBrand();

} // namespace kelvra
