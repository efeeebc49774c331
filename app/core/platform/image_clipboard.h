#pragma once
// Putting a PNG image on the system clipboard, as an image other programs paste.

#include <QByteArray>
#include <QCoroTask>

namespace kelvra {

class ImageClipboard {
public:
    // Whether the session has a clipboard; asked once, then kept.
    [[nodiscard]] static QCoro::Task<bool> isSupported();
    // True once the image is on the clipboard; false when unsupported, when the bytes
    // are no image, or on any failure.
    static QCoro::Task<bool> copyPng(QByteArray bytes);
};

} // namespace kelvra
