#pragma once
// Turns the picture a view shows into PNG bytes at a pixel ratio. The view is rendered
// on the interface thread (a few milliseconds); the PNG is encoded on a worker.

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <optional>

class QWidget;

namespace kelvra {

class StoryCaptureService {
public:
    // The image is the boundary's logical size times pixelRatio (a CaptureBoundary's exact
    // size, fractions included, rounded at the end). Nothing when the capture fails;
    // never raises.
    static QCoro::Task<std::optional<QByteArray>> captureBytes(QWidget *boundary, double pixelRatio = 3);
    // The interface-thread half: the boundary's picture at the ratio; null on failure.
    [[nodiscard]] static QImage renderImage(QWidget *boundary, double pixelRatio);
    // The worker half: PNG bytes of an image; empty on failure.
    [[nodiscard]] static QByteArray encodePng(const QImage &image);
};

} // namespace kelvra
