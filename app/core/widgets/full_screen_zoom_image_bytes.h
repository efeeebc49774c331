#pragma once
// The full-screen zoom page for a picture already in memory (an attached image): the same
// page, without loading, spinner or hint pill.

#include "core/widgets/full_screen_zoom_image.h"

namespace kelvra {

class FullScreenZoomImageBytes : public FullScreenZoomImage {
    Q_OBJECT
public:
    FullScreenZoomImageBytes(const QByteArray &bytes, QString heroTag, QWidget *parent = nullptr);
};

} // namespace kelvra
