/*
 * Reads the four weights one after another through PdfAssetBundle, without suspending in between;
 * the first one that cannot be read ends the task, so a partly filled PdfFontBytes is never
 * returned.
 */
#include "core/services/pdf/services/pdf_font_loader.h"

#include "core/services/pdf/services/pdf_asset_bundle.h"

namespace kelvra {

QCoro::Task<PdfFontBytes> loadPdfFontBytes()
{
    PdfFontBytes bytes;
    bytes.regular = PdfAssetBundle::read(QStringLiteral("assets/fonts/Poppins-Regular.ttf"));
    bytes.medium = PdfAssetBundle::read(QStringLiteral("assets/fonts/Poppins-Medium.ttf"));
    bytes.semiBold = PdfAssetBundle::read(QStringLiteral("assets/fonts/Poppins-SemiBold.ttf"));
    bytes.bold = PdfAssetBundle::read(QStringLiteral("assets/fonts/Poppins-Bold.ttf"));
    co_return bytes;
}

} // namespace kelvra
