/*
 * Supplies a one-pixel image per thread whose only purpose is to carry the resolution for
 * measuring text.
 */
#include "platform/documents/pdf_metrics.h"

#include <QImage>
#include <cmath>

namespace kelvra::documents {

QPaintDevice *pdfMetricsDevice()
{
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // Qt stores whole dots per metre: 72 / 0.0254 is about 2834.6, rounded to 2835.
        const int dotsPerMeter = int(std::lround(kPdfDotsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

} // namespace kelvra::documents
