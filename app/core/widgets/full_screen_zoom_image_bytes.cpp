/*
 * Decodes the picture during construction and sets it at once, so the base class never enters its
 * loading state or starts a coroutine.
 */
#include "core/widgets/full_screen_zoom_image_bytes.h"

#include "core/widgets/figure_image.h"

namespace kelvra {

FullScreenZoomImageBytes::FullScreenZoomImageBytes(const QByteArray &bytes, QString heroTag, QWidget *parent)
    : FullScreenZoomImage(std::move(heroTag), Options{.showsHint = false, .clearsOverlayFocus = false}, parent)
{
    setPicture(FigureImage::decode(bytes, 0));
}

} // namespace kelvra

#include "moc_full_screen_zoom_image_bytes.cpp"
