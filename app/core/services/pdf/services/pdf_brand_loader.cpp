/*
 * Reads and sanitises the icon, then the word-mark, without suspending in between; a PdfAssetError
 * from either read ends the task with no brand.
 */
#include "core/services/pdf/services/pdf_brand_loader.h"

#include "core/services/pdf/services/pdf_asset_bundle.h"
#include "core/services/pdf/services/sanitize_pdf_svg.h"

namespace kelvra {

QCoro::Task<PdfBrand> loadPdfBrand()
{
    PdfBrand brand;
    brand.iconSvg = sanitizePdfSvg(PdfAssetBundle::read(QString::fromLatin1(kPdfIconAsset)));
    brand.wordmarkSvg = sanitizePdfSvg(PdfAssetBundle::read(QString::fromLatin1(kPdfWordmarkAsset)));
    co_return brand;
}

} // namespace kelvra
